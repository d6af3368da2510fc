# Shared build rules for every travo target.

set(TRAVO_WARNINGS -Wall -Wextra)
if(TRAVO_WARNINGS_AS_ERRORS)
  list(APPEND TRAVO_WARNINGS -Werror)
endif()

if(TRAVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # With the sanitizers g++ 12 follows a value cast past a tag test it cannot fold (two
  # type tags are distinct objects) and warns of a read outside the object on that dead
  # path; the sanitizers themselves check the real accesses.
  add_compile_options(-Wno-array-bounds)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TRAVO_SANITIZE_THREAD)
  if(TRAVO_SANITIZE)
    message(FATAL_ERROR "TRAVO_SANITIZE_THREAD and TRAVO_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # The instrumentation misleads g++ 12's bounds warnings on the standard library's
  # copies the same way; after -Wall, so that they stay off.
  list(APPEND TRAVO_WARNINGS -Wno-array-bounds -Wno-stringop-overread)
  add_link_options(-fsanitize=thread)
endif()

# A position-independent program's vtables and tables of pointers need a relocation each
# at load; packed, the relocations are a few kilobytes instead of a megabyte the loader
# reads (and keeps resident) at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TRAVO_LINKER_PACKS_RELOCATIONS)
if(TRAVO_LINKER_PACKS_RELOCATIONS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()

# A program links whole objects out of the SDK's libraries, most of whose functions and
# vtables it never uses; each in a section of its own, the linker drops what nothing
# reaches, and the code and relocated vtables left are fewer pages to map and to touch.
# Not for the fuzz build, which is never shipped: its coverage instrumentation stays as the
# fuzzer expects it.
if(NOT TRAVO_FUZZ)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()

# An SDK library: no exceptions (every result is a status). RTTI stays on, though the SDK
# asks no typeinfo of its values (they carry their own type tags): a program compiled
# with the compiler's defaults that derives from an SDK class or instantiates one of its
# templates needs the typeinfo of the SDK's classes, which only their own sources emit.
# Installed, a library is travo::<name without travo_>; its headers are found from the
# source tree while it builds and under include/travo once installed.
function(travo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${TRAVO_WARNINGS} -fno-exceptions)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  string(REGEX REPLACE "^travo_" "" export_name ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export_name})
endfunction()

# A unit-test binary of one subsystem, registered with CTest.
function(travo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TRAVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} travo_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# The sources of a folder, found again whenever files come or go.
function(travo_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One test binary per folder under tests/<subsystem>/, when the folder has sources.
function(travo_test_folder name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  travo_sources(sources ${dir})
  if(sources)
    travo_test(${name} SOURCES ${sources} DEPENDS ${ARG_DEPENDS})
  endif()
endfunction()

# The example server's code in the order its start, idle and request path run it, ahead of
# the rest (cmake/example_code_order.ld, written by tools/code-order/generate.py). The kernel
# maps code in blocks of pages around each page a process touches: spread over the whole
# binary, the few functions a server runs keep nearly all of its code resident. A name the
# list has and the program lacks is skipped; a function the list lacks goes after it.
function(travo_ordered_code target)
  set(order ${PROJECT_SOURCE_DIR}/cmake/example_code_order.ld)
  target_link_options(${target} PRIVATE -Wl,-T,${order})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
endfunction()

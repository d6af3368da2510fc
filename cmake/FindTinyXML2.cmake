# TinyXML-2, the system's package (Debian libtinyxml2-dev), as the imported target
# TinyXML2::TinyXML2: as pkg-config describes it, else its library and header wherever
# CMake finds them. The SDK's build and its installed package (travoConfig.cmake) find it
# with this same file.
include(FindPackageHandleStandardArgs)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(TINYXML2 QUIET IMPORTED_TARGET tinyxml2)
endif()

if(TARGET PkgConfig::TINYXML2)
  find_package_handle_standard_args(TinyXML2 REQUIRED_VARS TINYXML2_LINK_LIBRARIES VERSION_VAR TINYXML2_VERSION)
  if(NOT TARGET TinyXML2::TinyXML2)
    add_library(TinyXML2::TinyXML2 INTERFACE IMPORTED)
    target_link_libraries(TinyXML2::TinyXML2 INTERFACE PkgConfig::TINYXML2)
  endif()
else()
  find_library(TINYXML2_LIBRARY tinyxml2)
  find_path(TINYXML2_INCLUDE_DIR tinyxml2.h)
  find_package_handle_standard_args(TinyXML2 REQUIRED_VARS TINYXML2_LIBRARY TINYXML2_INCLUDE_DIR)
  if(TinyXML2_FOUND AND NOT TARGET TinyXML2::TinyXML2)
    add_library(TinyXML2::TinyXML2 UNKNOWN IMPORTED)
    set_target_properties(TinyXML2::TinyXML2 PROPERTIES IMPORTED_LOCATION ${TINYXML2_LIBRARY}
                          INTERFACE_INCLUDE_DIRECTORIES ${TINYXML2_INCLUDE_DIR})
  endif()
endif()

# travo::sdk, what a server of one's own links: the host, the address-space helpers and
# the NodeSet import with everything they stand on, and the memory hooks over the C heap
# (an application that brings its own defines the hooks itself, and the linker then takes
# nothing from travo_malloc_hooks). The same target after add_subdirectory of the source
# tree and, installed, after find_package(travo).
add_library(travo_sdk INTERFACE)
target_link_libraries(travo_sdk INTERFACE travo_host travo_helpers travo_nodeset travo_malloc_hooks)
target_compile_features(travo_sdk INTERFACE cxx_std_17)
set_target_properties(travo_sdk PROPERTIES EXPORT_NAME sdk)
add_library(travo::sdk ALIAS travo_sdk)

# cmake --install: every SDK library, the headers of each subsystem under
# include/travo/<subsystem>/ (so that "host/ua_server.h" is found as in the source
# tree), the CMake package, and the standard nodes file under share/travo/NodesetFiles/.
# Nothing of the examples, tests or benchmarks.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(travo_include_destination ${CMAKE_INSTALL_INCLUDEDIR}/travo)
set(travo_package_destination ${CMAKE_INSTALL_LIBDIR}/cmake/travo)

set(travo_sdk_libraries travo_sdk)
foreach(subsystem ${TRAVO_SDK_SUBSYSTEMS})
  get_property(libraries DIRECTORY ${PROJECT_SOURCE_DIR}/${subsystem} PROPERTY BUILDSYSTEM_TARGETS)
  list(APPEND travo_sdk_libraries ${libraries})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${subsystem}/ DESTINATION ${travo_include_destination}/${subsystem}
          FILES_MATCHING PATTERN "*.h")
endforeach()
install(TARGETS ${travo_sdk_libraries} EXPORT travoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${travo_include_destination})
install(EXPORT travoTargets NAMESPACE travo:: DESTINATION ${travo_package_destination})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/travoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/travoConfig.cmake
                              INSTALL_DESTINATION ${travo_package_destination})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/travoConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/travoConfig.cmake ${PROJECT_BINARY_DIR}/travoConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/FindTinyXML2.cmake
        DESTINATION ${travo_package_destination})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/NodesetFiles DESTINATION ${CMAKE_INSTALL_DATADIR}/travo)

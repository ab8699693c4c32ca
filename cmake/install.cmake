# Installation: the library, its headers, a CMake package (find_package(zyl))
# and a pkg-config file (pkg-config --cflags --libs zyl).
include(CMakePackageConfigHelpers)

install(TARGETS zyluc41 EXPORT zylTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/zyl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT zylTargets NAMESPACE zyl:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zyl)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/zylConfig.cmake.in
  ${CMAKE_BINARY_DIR}/zylConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zyl)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zylConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/zylConfig.cmake ${CMAKE_BINARY_DIR}/zylConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zyl)

configure_file(${CMAKE_SOURCE_DIR}/cmake/zyl.pc.in ${CMAKE_BINARY_DIR}/zyl.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zyl.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

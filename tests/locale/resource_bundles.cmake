# Builds zyltestres.dat from bundles/*.txt (see CMakeLists.txt).
file(GLOB ZYL_TEST_RES_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bundles/*.txt)
set(ZYL_TEST_RES_DIR ${CMAKE_CURRENT_BINARY_DIR}/res)
set(ZYL_TEST_RES_PACKAGE ${CMAKE_CURRENT_BINARY_DIR}/zyltestres)
set(res_files)
set(res_items)
foreach(src ${ZYL_TEST_RES_SOURCES})
  get_filename_component(name ${src} NAME_WLE)
  set(out ${ZYL_TEST_RES_DIR}/${name}.res)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZYL_TEST_RES_DIR}
    COMMAND zylmakeres -o ${out} ${src}
    DEPENDS zylmakeres ${src}
    COMMENT "Test bundle ${name}.res" VERBATIM)
  list(APPEND res_files ${out})
  list(APPEND res_items "${name}.res=${out}")
endforeach()
add_custom_command(OUTPUT ${ZYL_TEST_RES_PACKAGE}.dat
  COMMAND zylpkg build ${ZYL_TEST_RES_PACKAGE}.dat --name zyltestres ${res_items}
  DEPENDS zylpkg ${res_files}
  COMMENT "Test bundle package zyltestres.dat" VERBATIM)
add_custom_target(zyltest_res_package DEPENDS ${ZYL_TEST_RES_PACKAGE}.dat)
if(TARGET locale_tests)
  add_dependencies(locale_tests zyltest_res_package zylmakeres zyl)
  target_compile_definitions(locale_tests PRIVATE
    ZYL_MAKERES="$<TARGET_FILE:zylmakeres>"
    ZYL_TEST_RES_DIR="${ZYL_TEST_RES_DIR}"
    ZYL_TEST_RES_PACKAGE="${ZYL_TEST_RES_PACKAGE}")
endif()

# The malformed-bundle and compiler tests build bundles with the compiler's
# own model; the data tests regenerate a locale when CLDR is installed.
set(ZYL_CLDR_DIR "/usr/share/unicode/cldr/common" CACHE PATH
    "CLDR's common/ folder (Debian unicode-cldr-core), read only by zylgenlocales")
if(TARGET locale_tests)
  target_link_libraries(locale_tests PRIVATE zylbundlesource)
  add_dependencies(locale_tests zylgenlocales)
  target_compile_definitions(locale_tests PRIVATE
    ZYL_GENLOCALES="$<TARGET_FILE:zylgenlocales>"
    ZYL_CLDR_DIR="${ZYL_CLDR_DIR}")
endif()

# The browser's build of the system-free tests, run under node: the number rule (the browser's
# C++ library reads doubles its own way), the Shift-JIS conversions through the code page's
# table baked from the Linux build, the save file, the kvz file's bytes both ways and the
# script reader, each against the literal expectations the Linux and Windows builds meet.
#
# GoogleTest is built here from the sources that the googletest package installs.
set(KIV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${KIV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Where scripts/build-web.sh baked the code page (tools/glyph_baker).
set(KIV_WEB_BAKED "" CACHE PATH "The folder of the baked code_page.bin")
if(NOT EXISTS "${KIV_WEB_BAKED}/code_page.bin")
  message(FATAL_ERROR "KIV_WEB_BAKED must name the folder of the baked code_page.bin")
endif()

set(web_unit_sources kvz_file_bytes_test.cpp number_rule_test.cpp save_format_test.cpp
                     script_reader_test.cpp shift_jis_test.cpp temp_folder.cpp)
list(TRANSFORM web_unit_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/unit/)
add_executable(kiv_web_tests ${web_unit_sources})
target_include_directories(kiv_web_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kiv_web_tests PRIVATE kiv_scenario kiv_encoder GTest::gtest GTest::gtest_main)
target_link_options(kiv_web_tests PRIVATE -sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1
                    -sSINGLE_FILE=1 --embed-file ${KIV_WEB_BAKED}/code_page.bin@/kiv/code_page.bin)
add_test(NAME WebUnitTests COMMAND node $<TARGET_FILE:kiv_web_tests>)
set_tests_properties(WebUnitTests PROPERTIES LABELS unit)

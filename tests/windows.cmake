# The Windows tests, cross-built and run under wine: the unit and scenario tests that run on
# the headless backend (all but those of the SDL backend, of the Linux programs, and the golden
# screens, whose text is FreeType's), the Win32 desktop, the real txt2kvz.exe and kiv_moni.exe
# on a virtual display, and the author tools from a console.
#
# Debian has no GoogleTest built for Windows, so it is built here from the sources that the
# googletest package installs.
set(KIV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${KIV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

set(windows_unit_sources
  app_folder_test.cpp
  bmp_loader_test.cpp
  bmp_writer_test.cpp
  command_loop_test.cpp
  command_table_test.cpp
  common_test.cpp
  encoder_test.cpp
  error_screen_test.cpp
  file_read_test.cpp
  file_replace_test.cpp
  file_stamp_test.cpp
  glyph_font_test.cpp
  grey_picture.cpp
  headless_call_observer_test.cpp
  headless_pump_limit_test.cpp
  inspector_test.cpp
  journal_reload_test.cpp
  key_press_queue_test.cpp
  label_suggestion_test.cpp
  kvz_file_bytes_test.cpp
  message_text_test.cpp
  message_window_test.cpp
  messages_test.cpp
  monitor_arguments_test.cpp
  number_rule_test.cpp
  pace_limits_test.cpp
  pad_clock_music_test.cpp
  pictures_test.cpp
  program_command_lines_test.cpp
  publish_test.cpp
  reload_on_save_test.cpp
  reference_screen.cpp
  run_observer_test.cpp
  save_data_test.cpp
  save_format_test.cpp
  scenario_checker_test.cpp
  scenario_harness.cpp
  screen_test.cpp
  script_reader_differential_test.cpp
  script_reader_test.cpp
  script_walk_fields_test.cpp
  selection_menu_test.cpp
  shift_jis_characters_test.cpp
  shift_jis_test.cpp
  switches_test.cpp
  temp_folder.cpp
  window_icon_test.cpp)
list(TRANSFORM windows_unit_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/unit/)
add_executable(kiv_tests ${windows_unit_sources})
target_include_directories(kiv_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(kiv_tests PRIVATE KIV_INSPECTOR_DIR="${CMAKE_CURRENT_SOURCE_DIR}/inspector")
target_link_libraries(kiv_tests PRIVATE kiv_author kiv_scenario kiv_encoder kiv_publish_page
                      kiv_platform_headless kiv_tools GTest::gtest GTest::gtest_main)
# Listed when ctest starts, not when the build ends: listing runs the program under wine.
# The tests read the programs' English texts: wine takes the language from the locale.
gtest_discover_tests(kiv_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     PROPERTIES LABELS unit
                     ENVIRONMENT "LANG=C.UTF-8;LC_ALL=;LC_MESSAGES=;LANGUAGE=")

# The Win32 desktop: what needs no display (the clock, and sound on its error paths: there is
# no sound device here), then the window on a private display of its own.
add_executable(kiv_win32_tests win32/win32_keys_test.cpp win32/win32_platform_test.cpp
                               unit/temp_folder.cpp)
target_include_directories(kiv_win32_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kiv_win32_tests PRIVATE kiv_desktop GTest::gtest GTest::gtest_main)
gtest_discover_tests(kiv_win32_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     NO_PRETTY_VALUES PROPERTIES LABELS unit)

add_executable(kiv_win32_window_tests win32/win32_window_test.cpp)
target_link_libraries(kiv_win32_window_tests PRIVATE kiv_desktop GTest::gtest
                      GTest::gtest_main)

# The real program. The runner and the prefix are the ones the tests run under.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 kiv_wine_run)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 kiv_wine_prefix)
add_test(NAME WindowsEncoderProgram.BoxFromTheDesktopReportInAConsoleAndTheExactFile
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_encoder_e2e.sh $<TARGET_FILE:txt2kvz>
                 ${kiv_wine_run} ${kiv_wine_prefix})
# Alone: it ends the shared wine server, whose desktop process is tied to its display.
set_tests_properties(WindowsEncoderProgram.BoxFromTheDesktopReportInAConsoleAndTheExactFile
                     PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300)

# The window's tests, each program on a display of its own. Alone, as the encoder's: each ends
# the shared wine server, whose desktop process is tied to its display.
add_test(NAME Win32Window.OnAPrivateDisplay
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/on_display.sh ${kiv_wine_run}
                 ${kiv_wine_prefix} $<TARGET_FILE:kiv_win32_window_tests>)
set_tests_properties(Win32Window.OnAPrivateDisplay
                     PROPERTIES LABELS unit RUN_SERIAL TRUE TIMEOUT 300)

# The real monitor, its window's pixels read on the display's side by two small programs of
# the build machine: one reads a window's pixels, one writes the golden screens' pictures.
find_program(KIV_HOST_CXX NAMES c++ g++ REQUIRED)
set(kiv_x_window_grey ${CMAKE_CURRENT_BINARY_DIR}/x_window_grey)
set(kiv_pixels_to_bmp ${CMAKE_CURRENT_BINARY_DIR}/pixels_to_bmp)
add_custom_command(
  OUTPUT ${kiv_x_window_grey}
  COMMAND ${KIV_HOST_CXX} -std=c++20 -O1 -Wall -Wextra
          ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/x_window_grey.cpp -lX11 -o ${kiv_x_window_grey}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/x_window_grey.cpp
  COMMENT "Building x_window_grey for the build machine")
add_custom_command(
  OUTPUT ${kiv_pixels_to_bmp}
  COMMAND ${KIV_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -I${CMAKE_SOURCE_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/pixels_to_bmp.cpp
          ${CMAKE_SOURCE_DIR}/tools/bmp_writer.cpp ${CMAKE_SOURCE_DIR}/common/utf8_path.cpp
          -o ${kiv_pixels_to_bmp}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/pixels_to_bmp.cpp
          ${CMAKE_SOURCE_DIR}/tools/bmp_writer.cpp ${CMAKE_SOURCE_DIR}/tools/bmp_writer.h
          ${CMAKE_SOURCE_DIR}/common/utf8_path.cpp ${CMAKE_SOURCE_DIR}/common/utf8_path.h
  COMMENT "Building pixels_to_bmp for the build machine")
# And two for the pictures the monitor writes: one decodes a PNG with stb_image, not with the
# monitor's own code, one zooms a golden screen as the window should.
set(kiv_png_to_pgm ${CMAKE_CURRENT_BINARY_DIR}/png_to_pgm)
set(kiv_pgm_zoom ${CMAKE_CURRENT_BINARY_DIR}/pgm_zoom)
add_custom_command(
  OUTPUT ${kiv_png_to_pgm}
  COMMAND ${KIV_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -isystem ${STB_INCLUDE_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/png_to_pgm.cpp -o ${kiv_png_to_pgm}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/png_to_pgm.cpp
  COMMENT "Building png_to_pgm for the build machine")
add_custom_command(
  OUTPUT ${kiv_pgm_zoom}
  COMMAND ${KIV_HOST_CXX} -std=c++20 -O1 -Wall -Wextra
          ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/pgm_zoom.cpp -o ${kiv_pgm_zoom}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/pgm_zoom.cpp
  COMMENT "Building pgm_zoom for the build machine")
add_custom_target(kiv_wine_e2e_tools ALL DEPENDS ${kiv_x_window_grey} ${kiv_pixels_to_bmp}
                                                 ${kiv_png_to_pgm} ${kiv_pgm_zoom})
add_test(NAME WindowsMonitorProgram.ShowsTheHeadlessPixelsAndTakesThePadAndAuthorKeys
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_monitor_e2e.sh
                 $<TARGET_FILE:kiv_moni> ${kiv_wine_run} ${kiv_wine_prefix} ${kiv_x_window_grey}
                 ${kiv_pixels_to_bmp} ${kiv_png_to_pgm} ${kiv_pgm_zoom}
                 ${CMAKE_CURRENT_SOURCE_DIR}/screens)
set_tests_properties(WindowsMonitorProgram.ShowsTheHeadlessPixelsAndTakesThePadAndAuthorKeys
                     PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300)

# The author's loop in kiv_moni.exe: F5 back to where the author stood, F8, Shift+F5, the
# command line and its usage box.
add_test(NAME WindowsMonitorProgram.ComesBackToWhereTheAuthorStoodAndTakesItsCommandLine
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_author_loop_e2e.sh
                 $<TARGET_FILE:kiv_moni> ${kiv_wine_run} ${kiv_wine_prefix} ${kiv_x_window_grey})
set_tests_properties(WindowsMonitorProgram.ComesBackToWhereTheAuthorStoodAndTakesItsCommandLine
                     PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300)

# The author tools from a console, on a folder named in Japanese, and the checker's box from the
# desktop. Alone, as the encoder's: it ends the shared wine server, whose desktop process is
# tied to its display.
add_test(NAME WindowsAuthorTools.CheckAndReplayAJapaneseFolderAndTheCheckersBox
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_author_tools.sh
                 $<TARGET_FILE:kiv_check> $<TARGET_FILE:kiv_replay> ${kiv_wine_run} ${kiv_wine_prefix})
set_tests_properties(WindowsAuthorTools.CheckAndReplayAJapaneseFolderAndTheCheckersBox
                     PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300)

add_test(NAME WindowsPrograms.SpeakJapaneseToAJapaneseUser
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_japanese.sh $<TARGET_FILE:kiv_check>
                 $<TARGET_FILE:kiv_replay> $<TARGET_FILE:txt2kvz> ${kiv_wine_run} ${kiv_wine_prefix})
set_tests_properties(WindowsPrograms.SpeakJapaneseToAJapaneseUser
                     PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300)

# A user copies each .exe alone: it may name no DLL but the system's own.
foreach(program kiv_moni txt2kvz kiv_check kiv_replay)
  add_test(NAME WindowsPrograms.NeedsNoDllBeside.${program}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_dlls.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:${program}>)
  set_tests_properties(WindowsPrograms.NeedsNoDllBeside.${program} PROPERTIES LABELS unit)
endforeach()

# Windows: what this folder gives each layer, and the libraries it needs. Included by the root
# CMakeLists.txt for the cross-build of cmake/mingw-w64-x86_64.cmake; Windows has all it needs
# in the system itself.
#
# - common: the command line in UTF-16, the running program's file, the Japanese code page
#   (932) and UTF-16 text;
# - platform: files (what stands under a name, reading, the crash-safe replace, the system's
#   words for a failure) and glyphs (GDI);
# - kiv_desktop: the Win32 window, its keys, clock, message boxes, MCI music and waves;
# - the programs: the monitor's desktop, and how the encoder and the checker report (a box
#   from the desktop, the console or the redirected streams otherwise).

set(here ${CMAKE_CURRENT_LIST_DIR})

target_sources(kiv_common PRIVATE ${here}/command_line_win32.cpp ${here}/running_program_win32.cpp
               ${here}/shift_jis_win32.cpp
               ${here}/wide_text_win32.cpp
               ${here}/user_language_win32.cpp)
target_link_libraries(kiv_common PRIVATE shell32)

target_sources(kiv_platform PRIVATE ${here}/file_kind_win32.cpp ${here}/file_read_win32.cpp
               ${here}/file_stamp_win32.cpp
               ${here}/file_replace_win32.cpp ${here}/glyph_rasteriser_win32.cpp
               ${here}/system_reason_win32.cpp)
target_link_libraries(kiv_platform PRIVATE gdi32)

# The console report: the monitor's line for a script error goes where the encoder's goes.
add_library(kiv_desktop STATIC ${here}/console_report_win32.cpp ${here}/mci_music.cpp
            ${here}/win32_keys.cpp ${here}/win32_platform.cpp ${here}/win32_window.cpp)
target_link_libraries(kiv_desktop PUBLIC kiv_platform winmm gdi32 user32)

# The monitor and the encoder are programs of the desktop: no console window opens with them.
set(KIV_DESKTOP_PROGRAM WIN32)
set(KIV_MONITOR_SOURCES ${here}/desktop_platform_win32.cpp ${here}/program_text_win32.cpp)
set(KIV_ENCODER_SOURCES ${here}/txt2kvz_report_win32.cpp ${here}/console_report_win32.cpp
                        ${here}/program_text_win32.cpp)
set(KIV_CHECKER_SOURCES ${here}/kiv_check_report_win32.cpp ${here}/console_report_win32.cpp
                        ${here}/console_interrupt_win32.cpp)
set(KIV_CHECKER_LIBRARIES "")

function(kiv_system_programs)
  # Left where a user picks them up: build-windows/kiv_moni.exe and the others (kiv_publish.exe
  # with the player's folder, build-windows/player, beside it).
  set_target_properties(kiv_moni txt2kvz kiv_check kiv_replay kiv_publish PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                                          ${CMAKE_BINARY_DIR})
endfunction()

# Linux: what this folder gives each layer, and the libraries it needs. Included by the root
# CMakeLists.txt when the programs are built for Linux; nothing of another system is looked up.
#
# - common: the command line as UTF-8, the running program's file, and the Japanese code page
#   through iconv;
# - platform: files (what stands under a name, reading, the crash-safe replace) and glyphs
#   (FreeType over the face fontconfig finds);
# - kiv_desktop: the window, keyboard, clock, message boxes, music and waves, through SDL2,
#   SDL2_mixer and FluidSynth;
# - the programs: the monitor's desktop, and how the encoder and the checker report.

set(here ${CMAKE_CURRENT_LIST_DIR})
find_package(PkgConfig REQUIRED)

target_sources(kiv_common PRIVATE ${here}/command_line_posix.cpp ${here}/running_program_posix.cpp
               ${here}/shift_jis_posix.cpp
               ${here}/user_language_posix.cpp)

pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_sources(kiv_platform PRIVATE ${here}/file_kind_posix.cpp ${here}/file_read_posix.cpp
               ${here}/file_stamp_posix.cpp
               ${here}/file_replace_posix.cpp ${here}/glyph_rasteriser_posix.cpp)
target_link_libraries(kiv_platform PRIVATE PkgConfig::FONTCONFIG PkgConfig::FREETYPE)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(XLIB REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
add_library(kiv_desktop STATIC
            ${here}/alsa_messages.cpp ${here}/desktop_connection.cpp ${here}/fluid_sequencer.cpp
            ${here}/mixer_audio.cpp ${here}/sdl_keyboard.cpp ${here}/sdl_platform.cpp
            ${here}/sdl_window.cpp ${here}/soundfont.cpp)
target_link_libraries(kiv_desktop PUBLIC kiv_platform PkgConfig::SDL2 PkgConfig::SDL2_MIXER
                      PkgConfig::FLUIDSYNTH PkgConfig::XLIB PkgConfig::ALSA)

# The programs of the desktop are plain executables here.
set(KIV_DESKTOP_PROGRAM "")
set(KIV_MONITOR_SOURCES ${here}/desktop_platform_posix.cpp ${here}/program_text_posix.cpp)
set(KIV_ENCODER_SOURCES ${here}/txt2kvz_report_sdl.cpp ${here}/started_from_desktop_posix.cpp
                        ${here}/program_text_posix.cpp)
set(KIV_CHECKER_SOURCES ${here}/kiv_check_report_sdl.cpp ${here}/started_from_desktop_posix.cpp
                        ${here}/console_interrupt_posix.cpp)
# The checker's box, from a desktop start, is SDL's.
set(KIV_CHECKER_LIBRARIES kiv_desktop)

# What the programs need beyond their sources on this system.
function(kiv_system_programs)
  # The encoder's box library is opened at run time, only for a box (txt2kvz_report_sdl.cpp):
  # its headers, not a link.
  target_include_directories(txt2kvz PRIVATE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(txt2kvz PRIVATE ${CMAKE_DL_LIBS})
  # The C++ runtime linked in: loading and relocating it was a large part of a run on a
  # typical script. The sanitizers bring runtimes of their own that expect it shared.
  if(NOT KIV_SANITIZE AND NOT KIV_FUZZ)
    target_link_options(txt2kvz PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# The browser: what this folder gives each layer, for the emscripten build of the player
# (scripts/build-web.sh). Included by the root CMakeLists.txt when the compiler is
# emscripten's; no library is looked up, as the page brings everything else.
#
# - common: the Japanese code page through the table baked from the Linux conversion;
# - platform: glyphs baked by the Linux rasteriser; files as on Linux, the browser's C library
#   being a POSIX one over its in-memory file system;
# - kiv_desktop: the canvas, the keys of the page, its clock, dialogs and music (web_platform);
# - the programs: the player alone (apps/kiv_player.cpp).

set(here ${CMAKE_CURRENT_LIST_DIR})
set(posix ${CMAKE_CURRENT_LIST_DIR}/../posix)

# The interpreter ends a run by unwinding (Shutdown): exceptions are caught in every library.
string(APPEND CMAKE_CXX_FLAGS " -sDISABLE_EXCEPTION_CATCHING=0")

target_sources(kiv_common PRIVATE ${posix}/command_line_posix.cpp
               ${posix}/running_program_posix.cpp ${here}/shift_jis_web.cpp
               ${here}/user_language_web.cpp)
target_sources(kiv_platform PRIVATE ${posix}/file_kind_posix.cpp ${posix}/file_read_posix.cpp
               ${posix}/file_stamp_posix.cpp ${posix}/file_replace_posix.cpp
               ${here}/glyph_rasteriser_web.cpp)

add_library(kiv_desktop STATIC ${here}/web_platform.cpp ${here}/web_music.cpp)
target_link_libraries(kiv_desktop PUBLIC kiv_platform)

set(KIV_DESKTOP_PROGRAM "")

function(kiv_system_programs)
  # The page makes the player with createKivPlayer(options) once it has written the scenario's
  # files into the player's file system (FS); every pace unwinds to the browser (ASYNCIFY).
  target_link_options(kiv_player PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sDISABLE_EXCEPTION_CATCHING=0
    -sMODULARIZE=1 -sEXPORT_NAME=createKivPlayer
    -sEXPORTED_RUNTIME_METHODS=FS -sFORCE_FILESYSTEM=1
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sMINIFY_HTML=0)
  set_target_properties(kiv_player PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/player)
endfunction()

# The Debian package of the five programs (cpack -G DEB in the build folder; scripts/package.sh
# makes it): the programs in /usr/bin, a manual page for each, the README, the licence and the
# changelog in /usr/share/doc/kiv, the demo scenario in /usr/share/kiv/demo and the browser's player in /usr/share/kiv/player. Its libraries
# are found in the programs themselves (dpkg-shlibdeps); only what they read at run time
# rather than link is named here.

# The package needs the programs, the demo and the pages (scripts/package.sh builds those),
# not the tests and benchmarks that a build of everything would make first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KIV_MAINTAINER "the kiv developers <kiv@example.org>")

install(TARGETS kiv_moni txt2kvz kiv_check kiv_replay kiv_publish RUNTIME DESTINATION bin)

# The browser's player that kiv_publish puts into its pages (scripts/build-web.sh lays it beside
# build/apps/kiv_publish), in the package's shared data where the installed kiv_publish finds
# it. The soundfont is the one the General MIDI soundfont package installs, linked rather than
# copied; without it the pages are silent, as the monitor is.
install(DIRECTORY ${CMAKE_BINARY_DIR}/apps/player/ DESTINATION share/kiv/player
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN soundfont.sf2 EXCLUDE)
# Relative, as a link within /usr is (from share/kiv/player to share/sounds/sf2).
install(CODE "file(CREATE_LINK ../../sounds/sf2/TimGM6mb.sf2
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/kiv/player/soundfont.sf2\" SYMBOLIC)")

# The demo's own files as make_demo writes them: not the monitor's copy beside them (the
# installed monitor plays the folder it is started in), nor a save or a picture of the screen
# left by a play of it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION share/kiv/demo FILES_MATCHING
        PATTERN kiv_sce.txt PATTERN *.bmp PATTERN *.mid PATTERN replay EXCLUDE)

set(doc_folder share/doc/kiv)
set(package_folder ${CMAKE_BINARY_DIR}/package)
# A native package's changelog, dated by the release build (or SOURCE_DATE_EPOCH, for a build
# that is to give the same bytes again).
string(TIMESTAMP KIV_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${package_folder}/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
# -n: no name and no time stamp in the gzip header, so that the same text gives the same bytes.
add_custom_command(OUTPUT ${package_folder}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${package_folder}/changelog > ${package_folder}/changelog.gz
  DEPENDS ${package_folder}/changelog VERBATIM)
# The README compressed too, as Debian keeps documentation of more than a few kilobytes.
add_custom_command(OUTPUT ${package_folder}/README.md.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/README.md > ${package_folder}/README.md.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md VERBATIM)
install(FILES ${package_folder}/README.md.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${package_folder}/changelog.gz
        DESTINATION ${doc_folder})

# A manual page for each program, made by help2man from its --help and --version.
find_program(HELP2MAN_PROGRAM help2man)
set(made_for_package ${package_folder}/changelog.gz ${package_folder}/README.md.gz)
if(HELP2MAN_PROGRAM)
  set(kiv_moni_summary "play a handheld text adventure's scenario in a window")
  set(txt2kvz_summary "encode a scenario's script for the handheld")
  set(kiv_check_summary "report the mistakes of a scenario's script")
  set(kiv_replay_summary "play a scenario without a window and picture every screen")
  set(kiv_publish_summary "turn a scenario into one web page that plays it")
  foreach(program kiv_moni txt2kvz kiv_check kiv_replay kiv_publish)
    set(page ${package_folder}/man/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${package_folder}/man
      COMMAND ${HELP2MAN_PROGRAM} --no-info --section=1 --source=kiv
              --version-string=${PROJECT_VERSION} "--name=${${program}_summary}"
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP_PROGRAM} -9nf ${page}
      DEPENDS ${program} VERBATIM)
    list(APPEND made_for_package ${page}.gz)
    install(FILES ${page}.gz DESTINATION share/man/man1)
  endforeach()
else()
  message(STATUS "help2man is missing: the package is made without manual pages "
                 "(bash scripts/setup.sh installs it)")
endif()
add_custom_target(package_files ALL DEPENDS ${made_for_package})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the kiv developers")
set(CPACK_PACKAGE_CONTACT ${KIV_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop tools for handheld text adventures")
# Lines of at most 80 characters, as the package's control file wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tools for authors of text adventures for a small monochrome handheld:\n"
    "kiv_moni plays a scenario's Shift-JIS script with its BMP pictures and MIDI\n"
    "music in a window that imitates the handheld, txt2kvz encodes the script for\n"
    "the handheld, kiv_check reports the script's mistakes, kiv_replay pictures\n"
    "every screen of every branch and kiv_publish turns a scenario into one web\n"
    "page that plays it. A demo scenario is in /usr/share/kiv/demo.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KIV_MAINTAINER})
# Tools for making a handheld's games, not a game: the section of development tools.
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the Japanese face the text is drawn in, and the General MIDI
# soundfont the music is played with (without one the music is silent).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

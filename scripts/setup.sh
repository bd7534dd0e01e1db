#!/usr/bin/env bash
# Installs the Debian packages the tools need to build, run and be tested, when any is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake make pkg-config
  # the catalog of Japanese texts: msgfmt compiles po/ja.po into the programs, xgettext lets
  # a test find the texts that the code shows and the catalog lacks
  gettext
  # the locale data from which the Windows programs' test makes a Japanese locale of its own
  # for wine, which takes its user interface language from the locale a program starts in
  locales
  # window, keyboard and audio; MIDI synthesis; its General MIDI soundfont
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
  # alsa-lib, only to keep its own error lines off the terminal
  libasound2-dev
  # the Japanese gothic face and the libraries that find and rasterise it
  fonts-ipafont-gothic libfontconfig-dev libfreetype-dev
  # PNG pictures of kiv_replay and of the monitor's screen (header-only)
  libstb-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # bench/bounded_memory.sh: peak memory by GNU time, its scripts written by Python
  time python3
  # kiv_check --graph's map rendered with dot (a test renders it)
  graphviz
  # bench/checker_speed.sh: instructions counted by callgrind, the same whatever else runs
  valgrind
  # kiv_replay's index opened from the disk in a headless browser (a test opens it)
  chromium
  # end-to-end tests of the real window
  xvfb xdotool x11-utils libx11-dev
  # the X core fonts that message boxes are drawn with
  xfonts-base
  # fuzz targets: clang, its libFuzzer and sanitizer runtimes, and the symbolizer that puts
  # file names and lines into their crash reports
  clang libclang-rt-14-dev llvm-14
  # the Windows programs: cross-compiled with mingw-w64 (the -posix compilers, whose C++
  # library has std::thread), tested under wine; GoogleTest is built from the googletest
  # package's sources. Wine's own faces, which stand in for those of Windows in captions and
  # message boxes (cmake/wine-run.sh puts them in the wine prefix)
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
  # zlib, which compresses the PNG pictures, for Linux and linked into the Windows programs;
  # optipng, the yardstick of bench/png_size.sh
  zlib1g-dev libz-mingw-w64-dev optipng
  # the releases (scripts/package.sh): the Debian package's libraries found by dpkg-shlibdeps
  # (which CPack finds the programs with `file` for), its manual pages made from --help by
  # help2man, and lintian, which checks the package
  dpkg-dev file help2man lintian
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

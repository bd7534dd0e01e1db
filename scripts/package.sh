#!/usr/bin/env bash
# Makes the releases in dist/, from the builds in build/ (Linux) and build-windows/ (Windows),
# which it configures and brings up to date, building only what the releases hold:
#   dist/kiv_VERSION_amd64.deb           the Debian package (cpack -G DEB; install it with
#                                        sudo apt install ./dist/kiv_VERSION_amd64.deb)
#   dist/kiv-VERSION-windows-x64.zip     the five .exe, the browser's player/ beside
#                                        kiv_publish.exe, README.txt, LICENSE.txt and demo/ with
#                                        the demo scenario and a kiv_moni.exe to double-click
# VERSION is the one of project() in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
root=$PWD
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
programs=(kiv_moni txt2kvz kiv_check kiv_replay kiv_publish)

# The browser's player that kiv_publish puts into its pages, built with emscripten
# (build-web/player, and a copy beside build/apps/kiv_publish).
KIV_JOBS="$jobs" bash scripts/build-web.sh

# The Linux build, as scripts/test.sh configures it; the demo and the manual pages with it.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target "${programs[@]}" demo package_files
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
[ -n "$version" ] || { echo "package.sh: no version in build/CMakeCache.txt" >&2; exit 1; }

mkdir -p dist
rm -f dist/kiv_*_amd64.deb dist/kiv-*-windows-x64.zip
rm -rf build/cpack
(cd build && cpack -G DEB -B "$root/build/cpack" >/dev/null)
mv "build/cpack/kiv_${version}_amd64.deb" dist/

# The Windows build, as scripts/build-windows.sh configures it.
cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DKIV_BUILD_BENCH=OFF >/dev/null
cmake --build build-windows -j"$jobs" --target "${programs[@]}"

name="kiv-${version}-windows-x64"
stage="build-windows/release"
rm -rf "$stage"
mkdir -p "$stage/$name/demo"
for program in "${programs[@]}"; do
  x86_64-w64-mingw32-strip -o "$stage/$name/$program.exe" "build-windows/$program.exe"
done
# Texts for Notepad: lines that end in CR LF.
sed 's/$/\r/' packaging/windows/README.txt >"$stage/$name/README.txt"
sed 's/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"
# The demo's own files as make_demo writes them (not a save or a picture of the screen left by
# a play of it), with the monitor for Windows in place of the one for Linux.
cp build/demo/kiv_sce.txt build/demo/*.bmp build/demo/*.mid "$stage/$name/demo/"
cp "$stage/$name/kiv_moni.exe" "$stage/$name/demo/"
cp -r build-web/player "$stage/$name/player"
chmod -x "$stage/$name/player/"*
(cd "$stage" && cmake -E tar cf "$root/dist/$name.zip" --format=zip "$name")

echo "Made in $root/dist:"
ls -l "dist/kiv_${version}_amd64.deb" "dist/$name.zip"

#!/usr/bin/env bash
# Builds the browser's player with Debian's emscripten and kiv_publish, which puts it into a
# page: build-web/player/ holds the player's files (the player, the glyphs and code page baked
# by the Linux build, the page, the music's synthesizer and soundfont), copied beside
# build/apps/kiv_publish (and build-windows/kiv_publish.exe when that build exists). Installs
# what is missing first; the npm packages (tests/web/package-lock.json) come with `npm ci`.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KIV_JOBS:-$(nproc)}"

# Debian's tools, by the command each gives; nodejs brings npm with it on some machines.
missing=()
for tool in emcc:emscripten wasm-opt:binaryen node:nodejs npm:npm chromium:chromium; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten runs its own JavaScript tools with Debian's node modules.
export NODE_PATH=/usr/share/nodejs

# The Linux build: the glyph baker and kiv_publish.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target kiv_bake_glyphs kiv_publish

player=build-web/player
mkdir -p "$player"
./build/tools/glyph_baker/kiv_bake_glyphs "$player"

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_TESTS=ON -DKIV_BUILD_BENCH=OFF \
  -DKIV_WEB_BAKED="$PWD/$player" >/dev/null
cmake --build build-web -j"$jobs" --target kiv_player kiv_web_tests

cp platform/web/page/page.html platform/web/page/host.js "$player/"

# The music: FluidSynth built for the browser, and the General MIDI soundfont of the Linux
# build (scripts/setup.sh installs it).
# Every package is pinned by its sha512 in the lockfile, and npm checks each against it. A
# machine whose connection to the registry passes a proxy that signs with its own certificate
# authority, one this machine's certificates do not hold, gets the same packages by those
# checksums alone: a substituted package fails its check all the same.
npm_log=$(mktemp)
if ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) 2>"$npm_log"; then
  if grep -q "SELF_SIGNED_CERT_IN_CHAIN\|UNABLE_TO_GET_ISSUER_CERT\|UNABLE_TO_VERIFY_LEAF_SIGNATURE" "$npm_log"; then
    echo "build-web.sh: the registry's certificate is signed by an authority this machine does not hold;"
    echo "  installing the npm packages checked by the lockfile's sha512 of each"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error --strict-ssl=false)
  else
    cat "$npm_log" >&2
    rm -f "$npm_log"
    exit 1
  fi
fi
rm -f "$npm_log"
synth=tests/web/node_modules/js-synthesizer
cp "$synth/externals/libfluidsynth-2.4.6.js" "$player/libfluidsynth.js"
cp "$synth/dist/js-synthesizer.min.js" "$player/js-synthesizer.js"
cp /usr/share/sounds/sf2/TimGM6mb.sf2 "$player/soundfont.sf2"

for beside in build/apps build-windows; do
  if [ -d "$beside" ]; then
    rm -rf "$beside/player"
    cp -r "$player" "$beside/player"
  fi
done
echo "Built the player in $PWD/$player ($(du -sh "$player" | cut -f1)), beside build/apps/kiv_publish"

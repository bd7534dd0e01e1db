#!/usr/bin/env bash
# The real Windows programs under wine speak the user's language: Japanese when wine's user
# interface language is Japanese, English otherwise.
#   windows_japanese.sh kiv_check.exe kiv_replay.exe txt2kvz.exe path/to/wine-run.sh PREFIX
#
# Wine takes a program's user interface language (what GetUserDefaultUILanguage answers) from
# the locale the program is started in, and only from a locale the machine has: the Japanese
# one is made here, in a folder of its own, so that the machine's own locales stay as they are
# (on Windows the language is the user's display language, set in the system's settings).
# Each kind of text is seen: a finding and the summary, a usage line, a console line of the
# replay and its comparison with an earlier one, and a failure of the encoder, all written into
# a pipe as UTF-8.
set -euo pipefail

check=$(realpath "$1")
replay=$(realpath "$2")
encoder=$(realpath "$3")
wine_run=$(realpath "$4")
prefix=$(realpath -m "$5")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>/dev/null || true
[ -d "$work/locale/ja_JP.UTF-8" ] || { echo "cannot make the ja_JP.UTF-8 locale (package locales)" >&2; exit 1; }

# Runs a program in LANGUAGE_NAME's locale: in_language LANG FOLDER PROGRAM ARGUMENTS...
in_language() {
  local lang=$1 folder=$2
  shift 2
  (cd "$folder" && LOCPATH="$work/locale" LANG="$lang" LC_ALL= LC_MESSAGES= LANGUAGE= \
    "$wine_run" "$prefix" "$@" 2>&1 | tr -d '\r') || true
}

# Expects the output of a run to start with the text: expect WHAT OUTPUT TEXT
expect() {
  case "$2" in
    "$3"*) ;;
    *) fail "$1: said
$2
expected
$3" ;;
  esac
}

script() {
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932
}

mkdir -p "$work/story"
script '*init' '/fill' '7' '/go' 'forset' >"$work/story/kiv_sce.txt"
expect "kiv_check.exe, English" "$(in_language C.UTF-8 "$work/story" "$check")" \
'kiv_sce.txt:3: warning: colour 7 is outside 0-3 and is taken as 0, white (/fill)
kiv_sce.txt:5: error: label "*forset" is missing (the jump of /go)
1 error, 1 warning'
expect "kiv_check.exe, Japanese" "$(in_language ja_JP.UTF-8 "$work/story" "$check")" \
'kiv_sce.txt:3: warning: 色 7 は 0〜3 の範囲外なので 0（白）として扱われます（/fill）
kiv_sce.txt:5: error: ラベル "*forset" がありません（/go のジャンプ先）
エラー 1 件、警告 1 件'

expect "kiv_check.exe's usage, English" "$(in_language C.UTF-8 "$work" "$check" --bogus)" \
'kiv_check: unknown argument "--bogus"
Usage: kiv_check [FOLDER] [--graph FILE.dot] [--watch]'
expect "kiv_check.exe's usage, Japanese" "$(in_language ja_JP.UTF-8 "$work" "$check" --bogus)" \
'kiv_check: 不明な引数「--bogus」
使い方: kiv_check [フォルダ] [--graph ファイル.dot] [--watch]'

script '*init' '/msg' 'Hello\n' '//' >"$work/story/kiv_sce.txt"
expect "kiv_replay.exe, English" "$(in_language C.UTF-8 "$work/story" "$replay" --out out)" \
'wrote out/init_w1.png ... out/init_w2.png, out/index.html, out/sheet.png (1 path, 2 screens)'
expect "kiv_replay.exe, Japanese" "$(in_language ja_JP.UTF-8 "$work/story" "$replay" --out out)" \
'書き出しました: out/init_w1.png ... out/init_w2.png, out/index.html, out/sheet.png（1 経路、画面 2 枚）'
grep -q '<h2>一度も到達しないラベル</h2>' "$work/story/out/index.html" ||
  fail "the Japanese index.html has no Japanese heading"

# A page added since that replay: the compare lines and their summary.
script '*init' '/msg' 'Hello\n' '\c' 'Bye\n' '//' >"$work/story/kiv_sce.txt"
expect "kiv_replay.exe --compare, Japanese" \
  "$(in_language ja_JP.UTF-8 "$work/story" "$replay" --out new --compare out)" \
'追加: new/init_w3.png
変更: new/init_w2.png: '
case "$(in_language ja_JP.UTF-8 "$work/story" "$replay" --out new --compare out)" in
  *'
追加 1、削除 0、変更 1
'*) ;;
  *) fail "kiv_replay.exe's Japanese summary of the comparison is not there" ;;
esac

# The encoder's failure: a folder where its new file is written first. Its output is a pipe,
# so it reports there and shows no box.
mkdir -p "$work/encode/kiv_sce.kvz.tmp"
cp "$encoder" "$work/encode/txt2kvz.exe"
script '*init' '/exit' >"$work/encode/kiv_sce.txt"
expect "txt2kvz.exe, English" "$(in_language C.UTF-8 "$work/encode" "$work/encode/txt2kvz.exe")" \
'Cannot remove the leftover'
expect "txt2kvz.exe, Japanese" "$(in_language ja_JP.UTF-8 "$work/encode" "$work/encode/txt2kvz.exe")" \
'残っていた '
case "$(in_language ja_JP.UTF-8 "$work/encode" "$work/encode/txt2kvz.exe")" in
  *'kiv_sce.kvz.tmp を削除できません: フォルダです
kiv_sce.kvz は元のままです。'*) ;;
  *) fail "txt2kvz.exe's Japanese failure does not give the cause in the programs' words" ;;
esac

[ "$failures" -eq 0 ]

// Each kind of text the tools show a person, in Japanese for a Japanese user and in English
// otherwise: a finding and the summary of kiv_check, a console line and the index of
// kiv_replay, a usage line, and a message box of the monitor. The handheld's own texts and the
// "FILE:LINE: error:" prefix of a finding are the same in both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/messages.h"
#include "program_run.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

// Under the sanitizers the replay, like this test program, needs full allocation stacks for
// tests/lsan.supp to forgive fontconfig's start-up allocations (unit/sanitizer_options.cpp).
const std::string kReplay =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
    "fast_unwind_on_malloc=0:malloc_context_size=64\" "
    "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" " +
    ShellQuoted(KIV_REPLAY_PATH);

// The language is the environment's: LANG alone decides once the other variables are empty,
// for every program the command line runs.
std::string InLanguage(const std::string& lang, const std::string& command) {
  // The command goes to an inner sh as one quoted word, because variables set in front of a
  // command hold for that command alone: with "a && b" they would miss b. The quoting also leaves
  // expansions such as ${ASAN_OPTIONS...} in kReplay to the inner shell. lang is put in unquoted,
  // so it must be a plain locale name.
  return "LANG=" + lang + " LC_ALL= LC_MESSAGES= LANGUAGE= sh -c " + ShellQuoted(command);
}

// One command line, run once in each language, with the text its output must begin with.
struct ProgramCase {
  const char* kind;
  // When empty, no script file is written at all.
  std::vector<std::string> script;  // UTF-8 lines of kiv_sce.txt
  // A shell line run inside the case's folder, so its relative paths land there. Program paths in
  // it must already be quoted.
  std::string command;
  // Only the start of the output is compared, so this may stop early, as the --help case does
  // after its first words. It must not be empty, since an empty text would match any output.
  std::string english;
  std::string japanese;
  // The command itself copies this over kiv_sce.txt between two replays. The first replay's
  // console output is discarded, so the compared text starts with that of the second.
  std::vector<std::string> next_script = {};  // next.txt, for a command that edits the script
};

TEST(JapaneseMessages, TheAuthorToolsSpeakTheUsersLanguage) {
  const std::string check = ShellQuoted(KIV_CHECK_PATH);
  const std::string& replay = kReplay;
  const std::vector<ProgramCase> cases = {
      {"a finding and the summary",
       {"*init", "/fill", "7", "/go", "forset"},
       check,
       "kiv_sce.txt:3: warning: colour 7 is outside 0-3 and is taken as 0, white (/fill)\n"
       "kiv_sce.txt:5: error: label \"*forset\" is missing (the jump of /go)\n"
       "1 error, 1 warning\n",
       "kiv_sce.txt:3: warning: 色 7 は 0〜3 の範囲外なので 0（白）として扱われます（/fill）\n"
       "kiv_sce.txt:5: error: ラベル \"*forset\" がありません（/go のジャンプ先）\n"
       "エラー 1 件、警告 1 件\n"},
      {"a finding with values in another order",
       {"*init", "/msg", "\\n", "//", "*init", "/exit"},
       check,
       "kiv_sce.txt:5: warning: label \"*init\" is also defined on line 1; jumps always reach "
       "line 1\n0 errors, 1 warning\n",
       "kiv_sce.txt:5: warning: ラベル \"*init\" は 1 行目でも定義されています。ジャンプは常に 1 "
       "行目に飛びます\nエラー 0 件、警告 1 件\n"},
      {"a script that cannot be read",
       {},
       check + " nowhere",
       "nowhere/kiv_sce.txt: error: the script cannot be read: The script "
       "nowhere/kiv_sce.txt cannot be opened: there is no such file or folder\n",
       "nowhere/kiv_sce.txt: error: スクリプトを読み込めません: スクリプト nowhere/kiv_sce.txt "
       "を開けません: そのようなファイルやフォルダはありません\n"},
      {"a usage line and the help after it",
       {"*init"},
       check + " --bogus",
       "kiv_check: unknown argument \"--bogus\"\n"
       "Usage: kiv_check [FOLDER] [--graph FILE.dot] [--watch]\n"
       "Checks the scenario in FOLDER (the current folder when none is given).\n"
       "  --graph FILE.dot  also write the map of the scenario's labels and jumps\n"
       "  --watch           check again each time the script is saved, until Ctrl+C\n"
       "  --help            show this help\n"
       "  --version         show the version\n",
       "kiv_check: 不明な引数「--bogus」\n"
       "使い方: kiv_check [フォルダ] [--graph ファイル.dot] [--watch]\n"
       "フォルダのシナリオを検査します（省略時は現在のフォルダ）。\n"
       "  --graph ファイル.dot  シナリオのラベルとジャンプの地図も書き出します\n"
       "  --watch               Ctrl+C を押すまで、スクリプトの保存のたびに検査し直します\n"
       "  --help                この説明を表示します\n"
       "  --version             バージョンを表示します\n"},
      {"kiv_publish's usage line",
       {},
       ShellQuoted(KIV_PUBLISH_PATH) + " --out",
       "kiv_publish: --out takes one folder; usage: kiv_publish [FOLDER] [--out DIR]\n",
       "kiv_publish: --out にはフォルダを一つ指定してください; 使い方: kiv_publish [フォルダ] "
       "[--out 出力先]\n"},
      {"the usage line that --help starts with",
       {},
       replay + " --help",
       "Usage: kiv_replay [FOLDER] [--keys \"A A Down A\"] [--explore] [--max-states N] [--zoom N] "
       "[--compare OLD_DIR] [--out DIR]\nPlays the scenario in FOLDER",
       "使い方: kiv_replay [フォルダ] [--keys \"A A Down A\"] [--explore] [--max-states N] "
       "[--zoom N] [--compare 前回のフォルダ] [--out 出力先]\nフォルダ（省略時は現在のフォルダ）の"
       "シナリオをウィンドウなしで再生し"},
      {"the replay's console line",
       {"*init", "/msg", "Hello\\n", "//"},
       replay + " --out out",
       "wrote out/init_w1.png ... out/init_w2.png, out/index.html, out/sheet.png (1 path, 2 "
       "screens)\n",
       "書き出しました: out/init_w1.png ... out/init_w2.png, out/index.html, "
       "out/sheet.png（1 経路、画面 2 枚）\n"},
      {"the screens added and changed since the previous replay, and the summary",
       {"*init", "/msg", "Hello\\n", "//"},
       replay + " --out old >/dev/null && cp next.txt kiv_sce.txt && " + replay +
           " --out new --compare old",
       "added: new/init_w3.png\nchanged: new/init_w2.png: 148 pixels differ\n"
       "1 added, 0 removed, 1 changed\n",
       "追加: new/init_w3.png\n変更: new/init_w2.png: 148 ピクセル違います\n"
       "追加 1、削除 0、変更 1\n",
       {"*init", "/msg", "Hello\\n", "\\c", "Bye\\n", "//"}},
      {"a screen gone since the previous replay",
       {"*init", "/msg", "Hello\\n", "\\c", "Bye\\n", "//"},
       replay + " --out old >/dev/null && cp next.txt kiv_sce.txt && " + replay +
           " --out new --compare old",
       "removed: old/init_w3.png\nchanged: new/init_w2.png: 148 pixels differ\n"
       "0 added, 1 removed, 1 changed\n",
       "削除: old/init_w3.png\n変更: new/init_w2.png: 148 ピクセル違います\n"
       "追加 0、削除 1、変更 1\n",
       {"*init", "/msg", "Hello\\n", "//"}},
      {"the replay's failure line",
       {"*init", "/pic", "gone"},
       replay + " --out out",
       "path 1: uncaught failure at kiv_sce.txt:3 (*init): Orvane Duvix Monitor: The picture "
       "\"gone.bmp\" cannot be loaded: there is no such file (looked for ./gone.bmp).  "
       "kiv_sce.txt, line 3 (label *init)\n",
       "経路 1: 処理されない失敗（kiv_sce.txt:3、*init）: Orvane Duvix Monitor: 画像 "
       "\"gone.bmp\" を読み込めません: そのようなファイルはありません（./gone.bmp を探しました）。"
       "  kiv_sce.txt の 3 行目（ラベル *init）\n"},
  };
  for (const ProgramCase& c : cases) {
    for (const bool japanese : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + (japanese ? ", Japanese" : ", English"));
      // A new folder for each language as well as each case: the replays leave out, old and new
      // behind, and the second language must not find those of the first.
      TempFolder folder;
      if (!c.script.empty()) folder.Write("kiv_sce.txt", ScriptLines(c.script));
      if (!c.next_script.empty()) folder.Write("next.txt", ScriptLines(c.next_script));
      // Both locales are UTF-8, so the two runs differ in language but not in encoding.
      const ProgramRun run =
          RunIn(folder.path(), InLanguage(japanese ? "ja_JP.UTF-8" : "C.UTF-8", c.command));
      // Output shorter than the expected text is left whole by substr and therefore fails the
      // comparison.
      const std::string& expected = japanese ? c.japanese : c.english;
      // The failure line comes first; the line of what was written follows it.
      EXPECT_EQ(run.output.substr(0, expected.size()), expected);
    }
  }
}

// The index is the map of the screens: its headings, the kind and place of each screen, the
// ways in and out of it, the endings and the labels never reached.
TEST(JapaneseMessages, TheReplaysIndexIsInTheUsersLanguage) {
  TempFolder folder;
  folder.Write("kiv_sce.txt",
               ScriptLines({"*init", "/msg", "Hello\\n", "//", "/sel", "Go left", "left", "//",
                            "*left", "/on", "3", "/exit", "*nowhere", "/exit"}));
  const std::string replay = kReplay + " --out out";
  ASSERT_EQ(RunIn(folder.path(), InLanguage("ja_JP.UTF-8", replay)).status, 0);
  // Read before the next replay, which writes its index to the same path.
  const std::string japanese = folder.Read("out/index.html");
  // A failure has to stop the test here, or the Japanese index still in the folder could be read
  // as the English one.
  ASSERT_EQ(RunIn(folder.path(), InLanguage("C.UTF-8", replay)).status, 0);
  const std::string english = folder.Read("out/index.html");
  // The page's title holds the name of the temporary folder, so the expected title is built from
  // it.
  const std::string name = folder.path().filename().string();
  for (
      const auto& [html, fragments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
          {japanese,
           {"<title>" + name + " の kiv_replay</title>", "<p>1 経路、画面 3 枚</p>",
            "<h2>エンディング</h2>\n<ul class=\"endings\">\n<li><a "
            "href=\"#left_w1_c1\">left_w1_c1</a>: "
            "終了（kiv_sce.txt:12、*left）<br>最短の行き方: <code>--keys \"A A\"</code></li>",
            "<h2>画面</h2>",
            "ページ · *init · 3 行目<br>オンのスイッチ: なし<br>最初から: キーなし",
            "<b>init_w2</b><br>メニュー · *init · 9 行目<br>オンのスイッチ: なし<br><a "
            "href=\"#init_w1\">init_w1</a> から: キー A<br><a href=\"#left_w1_c1\">left_w1_c1</a> "
            "へ: 1 番目の選択肢 “Go left”、キー A</figcaption>",
            "終了 · *left · 12 行目<br>オンのスイッチ: 3",
            "<h2>一度も到達しないラベル</h2>\n<ul>\n<li>*nowhere</li>",
            "note.textContent = 'index.html の横に画像が ' + missing + ' 枚ありません';"}},
          {english,
           {"<title>kiv_replay of " + name + "</title>", "<p>1 path, 3 screens</p>",
            "<h2>Endings</h2>\n<ul class=\"endings\">\n<li><a href=\"#left_w1_c1\">left_w1_c1</a>: "
            "ended at kiv_sce.txt:12 (*left)<br>the shortest way there: <code>--keys \"A "
            "A\"</code></li>",
            "<h2>Screens</h2>",
            "page · *init · line 3<br>switches on: none<br>from the start: no key",
            "<b>init_w2</b><br>menu · *init · line 9<br>switches on: none<br>from <a "
            "href=\"#init_w1\">init_w1</a>: keys A<br>to <a href=\"#left_w1_c1\">left_w1_c1</a>: "
            "row 1 “Go left”, keys A</figcaption>",
            "end · *left · line 12<br>switches on: 3",
            "<h2>Labels never reached</h2>\n<ul>\n<li>*nowhere</li>",
            "note.textContent = '' + missing + ' of the pictures are missing beside index.html';"}},
      }) {
    // Each fragment is looked for on its own, so neither their order nor the markup between them
    // is checked.
    for (const std::string& fragment : fragments) {
      EXPECT_NE(html.find(fragment), std::string::npos) << fragment << "\n" << html;
    }
  }
}

// The scenario's map names a branch in the user's language, in the map's UTF-8.
TEST(JapaneseMessages, TheMapsBranchesAreInTheUsersLanguage) {
  // The /if has a single row, switch 1 leading to "yes", which gives the map an edge from *init to
  // *yes. That edge's label is the text that changes with the language.
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/on", "1", "/if", "1", "yes", "//", "/exit",
                                           "*yes", "/exit"}));
  const std::string check = ShellQuoted(KIV_CHECK_PATH) + " --graph map.dot";
  for (const auto& [lang, edge] : std::vector<std::pair<std::string, std::string>>{
           {"C.UTF-8", "\"*init\" -> \"*yes\" [label=\"switch 1 on\"];\n"},
           {"ja_JP.UTF-8", "\"*init\" -> \"*yes\" [label=\"スイッチ 1 オン\"];\n"}}) {
    // Both languages write the same map.dot, so a failed second run must not go on to read the map
    // of the first.
    ASSERT_EQ(RunIn(folder.path(), InLanguage(lang, check)).status, 0) << lang;
    const std::string map = folder.Read("map.dot");
    // The edge is matched as a whole line with its newline, so anything added after the label
    // would fail too.
    EXPECT_NE(map.find(edge), std::string::npos) << lang << "\n" << map;
  }
}

// The box of a failure no procedure handles, as the headless desktop records it: the monitor's
// words in the user's language, broken into lines between full-width characters, under the
// handheld's own caption.
TEST(JapaneseMessages, TheMonitorsFailureBoxIsInTheUsersLanguage) {
  const struct {
    Language language;
    // The line breaks are part of what is checked. The first lines take 59 columns in English and
    // 60 in Japanese, counting a full-width character as two. A blank line then separates the
    // message from the place in the script.
    std::string text;
  } cases[] = {
      {Language::English,
       "Overflow: the number \"99999999999999999999\" does not fit in\n"
       "a 16-bit number (-32768 to 32767).\n\nkiv_sce.txt, line 3 (label *init)"},
      {Language::Japanese,
       "オーバーフロー: 数値 \"99999999999999999999\" は 16 ビットの数\n"
       "（-32768〜32767）に収まりません。\n\nkiv_sce.txt の 3 行目（ラベル *init）"},
  };
  for (const auto& c : cases) {
    // The monitor runs inside this test program, not as a program started with its own LANG, so
    // the language is set in the process. The object lives to the end of the iteration and so
    // spans the whole run.
    const ScopedLanguage language(c.language);
    ScenarioRun run;
    run.WriteScript(ScriptLines({"*init", "/fill", "99999999999999999999"}));
    EXPECT_EQ(run.Run(), 1);
    // Stops the test when there is no box, since the next lines read the first one.
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(run.platform.MessageBoxes()[0].title, "Orvane Duvix Monitor");
    EXPECT_EQ(run.platform.MessageBoxes()[0].text, c.text);
  }
}

}  // namespace
}  // namespace kiv::testing

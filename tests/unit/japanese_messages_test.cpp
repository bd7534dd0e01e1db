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

// The language is the environment's: LANG alone decides once the other variables are empty.
std::string InLanguage(const std::string& lang, const std::string& command) {
  return "LANG=" + lang + " LC_ALL= LC_MESSAGES= LANGUAGE= " + command;
}

struct ProgramCase {
  const char* kind;
  std::vector<std::string> script;  // UTF-8 lines of kiv_sce.txt
  std::string command;
  std::string english;
  std::string japanese;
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
      {"a usage line",
       {"*init"},
       check + " --bogus",
       "kiv_check: unknown argument \"--bogus\"\n"
       "usage: kiv_check [FOLDER] [--graph FILE.dot] [--watch]\n"
       "Checks the scenario in FOLDER (the current folder when none is given).\n"
       "--watch checks again each time the script is saved, until Ctrl+C.\n",
       "kiv_check: 不明な引数「--bogus」\n"
       "使い方: kiv_check [フォルダ] [--graph ファイル.dot] [--watch]\n"
       "フォルダのシナリオを検査します（省略時は現在のフォルダ）。\n"
       "--watch を付けると、Ctrl+C を押すまでスクリプトの保存のたびに検査し直します。\n"},
      {"the usage that --help prints",
       {},
       replay + " --help",
       "usage: kiv_replay [FOLDER] [--keys \"A A Down A\"] [--explore] [--max-states N]\n",
       "使い方: kiv_replay [フォルダ] [--keys \"A A Down A\"] [--explore] [--max-states N]\n"},
      {"the replay's console line",
       {"*init", "/msg", "Hello\\n", "//"},
       replay + " --out out",
       "wrote out/0001-init.png ... out/0002-init.png, out/index.html, out/sheet.png (1 path, 2 "
       "screens)\n",
       "書き出しました: out/0001-init.png ... out/0002-init.png, out/index.html, "
       "out/sheet.png（1 経路、画面 2 枚）\n"},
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
      TempFolder folder;
      if (!c.script.empty()) folder.Write("kiv_sce.txt", ScriptLines(c.script));
      const ProgramRun run =
          RunIn(folder.path(), InLanguage(japanese ? "ja_JP.UTF-8" : "C.UTF-8", c.command));
      const std::string& expected = japanese ? c.japanese : c.english;
      // The failure line comes first; the line of what was written follows it.
      EXPECT_EQ(run.output.substr(0, expected.size()), expected);
    }
  }
}

TEST(JapaneseMessages, TheReplaysIndexIsInTheUsersLanguage) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "Hello\\n", "//"}));
  const std::string replay = kReplay + " --out out";
  ASSERT_EQ(RunIn(folder.path(), InLanguage("ja_JP.UTF-8", replay)).status, 0);
  const std::string japanese = folder.Read("out/index.html");
  ASSERT_EQ(RunIn(folder.path(), InLanguage("C.UTF-8", replay)).status, 0);
  const std::string english = folder.Read("out/index.html");
  const std::string name = folder.path().filename().string();
  for (const auto& [html, fragments] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{
           {japanese,
            {"<title>" + name + " の kiv_replay</title>", "<p>1 経路、画面 2 枚</p>",
             "<h2>経路 1</h2>", "<p>終了（kiv_sce.txt:4、*init）</p>", "ページ · *init · 3 行目",
             "<h2>一度も到達しないラベル</h2>\n<p>なし</p>"}},
           {english,
            {"<title>kiv_replay of " + name + "</title>", "<p>1 path, 2 screens</p>",
             "<h2>Path 1</h2>", "<p>ended at kiv_sce.txt:4 (*init)</p>", "page · *init · line 3",
             "<h2>Labels never reached</h2>\n<p>none</p>"}},
       }) {
    for (const std::string& fragment : fragments) {
      EXPECT_NE(html.find(fragment), std::string::npos) << fragment << "\n" << html;
    }
  }
}

// The scenario's map names a branch in the user's language, in the map's UTF-8.
TEST(JapaneseMessages, TheMapsBranchesAreInTheUsersLanguage) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/on", "1", "/if", "1", "yes", "//", "/exit",
                                           "*yes", "/exit"}));
  const std::string check = ShellQuoted(KIV_CHECK_PATH) + " --graph map.dot";
  for (const auto& [lang, edge] : std::vector<std::pair<std::string, std::string>>{
           {"C.UTF-8", "\"*init\" -> \"*yes\" [label=\"switch 1 on\"];\n"},
           {"ja_JP.UTF-8", "\"*init\" -> \"*yes\" [label=\"スイッチ 1 オン\"];\n"}}) {
    ASSERT_EQ(RunIn(folder.path(), InLanguage(lang, check)).status, 0) << lang;
    const std::string map = folder.Read("map.dot");
    EXPECT_NE(map.find(edge), std::string::npos) << lang << "\n" << map;
  }
}

// The box of a failure no procedure handles, as the headless desktop records it: the monitor's
// words in the user's language, broken into lines between full-width characters, under the
// handheld's own caption.
TEST(JapaneseMessages, TheMonitorsFailureBoxIsInTheUsersLanguage) {
  const struct {
    Language language;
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
    const ScopedLanguage language(c.language);
    ScenarioRun run;
    run.WriteScript(ScriptLines({"*init", "/fill", "99999999999999999999"}));
    EXPECT_EQ(run.Run(), 1);
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(run.platform.MessageBoxes()[0].title, "Orvane Duvix Monitor");
    EXPECT_EQ(run.platform.MessageBoxes()[0].text, c.text);
  }
}

}  // namespace
}  // namespace kiv::testing

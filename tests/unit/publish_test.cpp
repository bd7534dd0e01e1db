// kiv_publish's page: what it carries of the scenario and of the player, how names are written
// into it, and its failures. That the page plays is the browser's test (tests/web).

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/html_text.h"
#include "common/utf8_path.h"
#include "publish/base64.h"
#include "publish/page_text.h"
#include "publish/player_folder.h"
#include "publish/publish_scenario.h"
#include "temp_folder.h"

namespace kiv::testing {
namespace {

// Publishes small scenarios from temporary folders and searches the written index.html for what
// must and must not be in it. The text helpers are checked on their own first, since the page's
// safety from stray markup rests on them. The publishing tests share WritePlayer, which fills a
// player folder, and kScript, a short script; the folders have to be complete before
// PublishScenario runs, except where a failure is wanted. The last test covers the choice between
// two places for the player folder.
TEST(PublishText, Base64OfTheStandardVectors) {
  struct Case {
    std::string_view bytes, base64;
  };
  // One byte left over pads with two signs, two bytes with one. The last case needs its explicit
  // length 3, or the view would end at the zero byte; its bits split into 63, 63, 56 and 0, which
  // are "/", "/", "4" and "A".
  for (const Case& c :
       {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
        Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
        Case{std::string_view("\xFF\xFE\x00", 3), "//4A"}}) {
    EXPECT_EQ(publish::Base64(std::string(c.bytes)), c.base64) << c.bytes;
  }
}

TEST(PublishText, NamesCannotEndTheElementTheyStandIn) {
  EXPECT_EQ(publish::JsonString("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(publish::JsonString("</script>&\n"), R"("\u003c/script\u003e\u0026\u000a")");
  EXPECT_EQ(publish::JsonString("表"), "\"表\"");
  EXPECT_EQ(HtmlText("<b>&\"x\""), "&lt;b&gt;&amp;&quot;x&quot;");
  // Only the "</" pair is broken up, which leaves the string's value the same in JavaScript; the
  // lone "<" has to stay, as it is the comparison operator.
  EXPECT_EQ(publish::ScriptText("s = '</script>'; a < b"), "s = '<\\/script>'; a < b");
  EXPECT_EQ(publish::ReplaceMarker("a<!--m-->b", "<!--m-->", "X"), "aXb");
  // An absent marker throws, so a template without its place for the payload cannot yield a page
  // silently lacking it.
  EXPECT_THROW(publish::ReplaceMarker("ab", "<!--m-->", "X"), std::runtime_error);
}

// A player folder of stand-ins: the page template with its markers, and files named as the
// web build names them.
void WritePlayer(const TempFolder& player, bool with_music) {
  player.Write("page.html", "<title><!--kiv:title--></title><body><!--kiv:payload--></body>");
  player.Write("host.js", "host();");
  for (const char* name : {"kiv_player.js", "kiv_player.wasm", "glyphs.bin", "code_page.bin"}) {
    player.Write(name, name);
  }
  if (with_music) {
    // The music files are the optional part of a player: without them publishing still succeeds,
    // with has_music false.
    for (const char* name : publish::kMusicFiles) player.Write(name, name);
  }
}

// The word SECRET is there to be searched for: finding it in a page would mean that the script
// went in as plain text.
constexpr std::string_view kScript = "*init\r\n/msg\r\nSECRET PLAIN TEXT\\n\r\n//\r\n/exit\r\n";

TEST(PublishScenario, ThePageCarriesTheEncodedScriptItsMediaAndThePlayer) {
  TempFolder player, scenario;
  WritePlayer(player, true);
  scenario.Write("kiv_sce.txt", kScript);
  std::filesystem::create_directories(scenario.path() / PathFromUtf8("音楽"));
  std::filesystem::create_directories(scenario.path() / "web");
  // The upper-case extension checks that media are recognised whatever the case of their ending,
  // and that the name keeps its own spelling.
  scenario.Write("Title.BMP", "BM");
  scenario.Write("音楽/theme.mid", "MThd");
  scenario.Write("hit.wav", "RIFF");
  scenario.Write("notes.txt", "not a medium");
  scenario.Write("web/old.bmp", "BM");  // the page's own folder
  const auto published =
      publish::PublishScenario(scenario.path(), scenario.path() / "web", player.path());

  EXPECT_EQ(published.page, scenario.path() / "web" / "index.html");
  // The order expected is that of the names' bytes: "T" is 0x54, "h" is 0x68, and the UTF-8 of the
  // folder's name begins with 0xE9. The script is not counted among these files, though it leads
  // the page's own list below.
  EXPECT_EQ(published.scenario_files,
            (std::vector<std::string>{"Title.BMP", "hit.wav", "音楽/theme.mid"}));
  EXPECT_TRUE(published.has_music);
  const std::string page = scenario.Read("web/index.html");
  // The size reported is that of the whole page in bytes, not of the media put into it.
  EXPECT_EQ(page.size(), published.size);
  EXPECT_NE(page.find(R"("files":["kiv_sce.kvz","Title.BMP","hit.wav","音楽/theme.mid"])"),
            std::string::npos)
      << page.substr(0, 400);
  // Each entry is looked for with its colon and the opening quote of its value, so a name that
  // merely stands in the file list does not pass.
  for (const char* entry : {"\"scenario/kiv_sce.kvz\":\"", "\"kiv_player.wasm\":\"",
                            "\"glyphs.bin\":\"", "\"soundfont.sf2\":\""}) {
    EXPECT_NE(page.find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(page.find("scenario/notes.txt"), std::string::npos);
  EXPECT_EQ(page.find("old.bmp"), std::string::npos);
  EXPECT_NE(page.find("<script>\nhost();</script>"), std::string::npos);
  // No marker may be left over, neither the title's nor the payload's.
  EXPECT_EQ(page.find("<!--kiv:"), std::string::npos);
  // The script travels encoded and compressed, never as its text, and the author's own
  // kiv_sce.kvz is neither made nor touched.
  EXPECT_EQ(page.find("SECRET"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(scenario.path() / "kiv_sce.kvz"));
}

TEST(PublishScenario, AFolderNameIsTheTitleEscaped) {
  TempFolder player, parent;
  WritePlayer(player, false);
  const auto folder = parent.path() / "Tom & Jerry";
  std::filesystem::create_directories(folder);
  parent.Write("Tom & Jerry/kiv_sce.txt", kScript);
  // Here the output folder lies beside the scenario rather than inside it, and is not created
  // beforehand.
  const auto published = publish::PublishScenario(folder, parent.path() / "out", player.path());
  EXPECT_FALSE(published.has_music);
  const std::string page = parent.Read("out/index.html");
  EXPECT_NE(page.find("<title>Tom &amp; Jerry</title>"), std::string::npos) << page.substr(0, 200);
  EXPECT_NE(page.find(R"("title":"Tom \u0026 Jerry")"), std::string::npos);
  EXPECT_EQ(page.find("soundfont"), std::string::npos);
}

#if !defined(_WIN32)
// Where names are bytes: a picture named in raw Shift-JIS (表.bmp) is carried under its UTF-8
// name, the one the player's file-name mapping looks for first.
TEST(PublishScenario, ANameKeptAsShiftJisBytesIsCarriedInUtf8) {
  TempFolder player, scenario;
  WritePlayer(player, false);
  scenario.Write("kiv_sce.txt", kScript);
  {
    // The second byte, 0x5C, is the backslash in ASCII. It is an ordinary character of a name
    // here, so the file must not be taken for one in a folder. The block closes the stream, which
    // flushes the file before publishing reads the folder.
    std::ofstream raw(scenario.path() / std::string("\x95\x5C.bmp"), std::ios::binary);
    raw << "BM";
  }
  const auto published =
      publish::PublishScenario(scenario.path(), scenario.path() / "web", player.path());
  EXPECT_EQ(published.scenario_files, std::vector<std::string>{"表.bmp"});
  EXPECT_NE(scenario.Read("web/index.html").find("\"scenario/表.bmp\""), std::string::npos);
}
#endif

TEST(PublishScenario, FailuresSayWhatIsMissingAndLeaveTheOldPage) {
  TempFolder player, scenario;
  WritePlayer(player, false);
  std::filesystem::create_directories(scenario.path() / "web");
  scenario.Write("web/index.html", "old page");
  const auto publish_it = [&] {
    publish::PublishScenario(scenario.path(), scenario.path() / "web", player.path());
  };
  // Each call publishes again and so reports the state of the folders at that moment. Only a
  // PublishError is turned into text; another exception would leave the lambda and fail the test.
  const auto message_of = [&]() -> std::string {
    try {
      publish_it();
    } catch (const publish::PublishError& failure) {
      return failure.what();
    }
    return "no failure";
  };
  EXPECT_NE(message_of().find("kiv_sce.txt"), std::string::npos) << message_of();
  scenario.Write("kiv_sce.txt", kScript);
  // The script exists by now, so the removed player file is the one thing left to fail on.
  std::filesystem::remove(player.path() / "glyphs.bin");
  EXPECT_NE(message_of().find("glyphs.bin"), std::string::npos) << message_of();
  EXPECT_NE(message_of().find("build-web.sh"), std::string::npos) << message_of();
  // Checked after both kinds of failure: neither a missing script nor an incomplete player may
  // cost the author the page published before.
  EXPECT_EQ(scenario.Read("web/index.html"), "old page");
}

TEST(PublishScenario, ThePlayerIsBesideTheProgramOrInTheInstalledSharedData) {
  const TempFolder root;
  const std::filesystem::path bin = root.path() / "usr" / "bin";
  std::filesystem::create_directories(bin);
  // Neither: player/ beside the program, where a build puts it, for the failure to name.
  EXPECT_EQ(publish::PlayerFolder(bin), bin / "player");
  std::filesystem::create_directories(root.path() / "usr" / "share" / "kiv" / "player");
  root.Write("usr/share/kiv/player/page.html", "<html>");
  // The installed place is reached from the program's folder: usr/bin leads to
  // usr/share/kiv/player. Here bin/player does not exist yet, so the installed one is chosen.
  EXPECT_EQ(publish::PlayerFolder(bin), root.path() / "usr" / "share" / "kiv" / "player");
  // A player beside the program wins over an installed one.
  std::filesystem::create_directories(bin / "player");
  root.Write("usr/bin/player/page.html", "<html>");
  // Both places now hold a page.html, so this result shows the precedence and not just the lack of
  // an alternative.
  EXPECT_EQ(publish::PlayerFolder(bin), bin / "player");
}

}  // namespace
}  // namespace kiv::testing

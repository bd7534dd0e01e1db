// How the real monitor starts where something it needs is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

TEST(MonitorStartup, WithoutAJapaneseFontItNamesThePackageAndFails) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  // A font configuration that knows no fonts at all.
  folder.Write("fonts.conf",
               "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig><cachedir>" +
                   (folder.path() / "cache").string() + "</cachedir></fontconfig>\n");
  const CommandResult result =
      RunCommand({(folder.path() / "kiv_moni").string()},
                 {{"FONTCONFIG_FILE", (folder.path() / "fonts.conf").string()},
                  {"SDL_VIDEODRIVER", "dummy"},
                  {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("fonts-ipafont-gothic"), std::string::npos) << result.output;
}

TEST(MonitorStartup, WithoutADisplayItSaysWhichAndFails) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  const std::string display = XvfbDisplay::UnusedName();
  const CommandResult result = RunCommand({(folder.path() / "kiv_moni").string()},
                                          {{"DISPLAY", display}, {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(testing::OnOneLine(result.output).find("the display " + display + " does not answer"),
            std::string::npos)
      << result.output;
}

// A display that does not answer the first attempt (still starting, or too busy) is tried
// again for a few seconds before the monitor calls it absent.
TEST(MonitorStartup, ADisplayThatAnswersAMomentLateGetsTheWindow) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/fill", "1", "/delay", "600000"}));
  const std::string name = XvfbDisplay::UnusedName();
  Process monitor({(folder.path() / "kiv_moni").string()},
                  {{"DISPLAY", name}, {"SDL_AUDIODRIVER", "dummy"}}, folder.path(),
                  folder.path() / "output.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(monitor.Running()) << folder.Read("output.txt");
  XvfbDisplay display(name);
  const auto window = display.FindWindow("Orvane Duvix Monitor", std::chrono::seconds(10));
  ASSERT_TRUE(window.has_value()) << "the monitor said: " << folder.Read("output.txt");
  display.RequestClose(*window);
  EXPECT_EQ(monitor.WaitFor(std::chrono::seconds(3)), std::optional<int>(0));
}

TEST(MonitorStartup, WithoutAnAudioDeviceItSaysSoInOneLineAndRuns) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  // SDL's ALSA driver on a sound card no machine has: alsa-lib fails to open it, as it does
  // on a machine without sound.
  const CommandResult result = RunCommand(
      {(folder.path() / "kiv_moni").string()},
      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:77"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output.rfind("kiv_moni: no audio device (", 0), 0u) << result.output;
  EXPECT_TRUE(result.output.ends_with("): music is silent\n")) << result.output;
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
}

// An installed monitor (in /usr/bin, with no script beside it) plays the folder it is started
// in; a copy beside a script plays that one, wherever it is started. The folder played ends at
// once; the other would wait ten minutes.
TEST(MonitorStartup, WithoutAScriptBesideItItPlaysTheFolderItIsStartedIn) {
  const std::string ends = testing::ScriptLines({"*init", "/exit"});
  const std::string waits = testing::ScriptLines({"*init", "/fill", "1", "/delay", "600000"});
  struct Case {
    const char* what;
    std::optional<std::string> beside;  // the script beside the program, if any
  };
  for (const Case& each : {Case{"no script beside the program", std::nullopt},
                           Case{"a script beside the program", ends}}) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "bin");
    std::filesystem::create_directories(folder.path() / "story");
    std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "bin" / "kiv_moni");
    if (each.beside) folder.Write("bin/kiv_sce.txt", *each.beside);
    folder.Write("story/kiv_sce.txt", each.beside ? waits : ends);
    Process monitor({(folder.path() / "bin" / "kiv_moni").string()},
                    {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                    folder.path() / "story", folder.path() / "output.txt");
    EXPECT_EQ(monitor.WaitFor(std::chrono::seconds(10)), std::optional<int>(0))
        << each.what << ": " << folder.Read("output.txt");
  }
}

}  // namespace
}  // namespace kiv::e2e

// How the real monitor starts where something it needs is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

TEST(MonitorStartup, WithoutADisplayItSaysSoAndFails) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  const CommandResult result = RunCommand({(folder.path() / "kiv_moni").string()},
                                          {{"DISPLAY", ":9999"}, {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_NE(result.status, 0);
  EXPECT_FALSE(result.output.empty());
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

}  // namespace
}  // namespace kiv::e2e

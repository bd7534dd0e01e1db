// kiv_publish: turns a scenario folder into one page that plays it in a browser
// (publish/publish_scenario.h). The player's files are carried in the folder player/ beside
// the program, or installed in share/kiv/player (publish/player_folder.h).

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/app_folder.h"
#include "common/command_line.h"
#include "common/utf8_path.h"
#include "publish/player_folder.h"
#include "publish/publish_scenario.h"

namespace {

constexpr std::string_view kUsage = "usage: kiv_publish [FOLDER] [--out DIR]";

}  // namespace

int main(int argc, char** argv) {
  kiv::PrintUtf8ToConsole();
  const std::vector<std::string> arguments = kiv::Utf8Arguments(argc, argv);
  std::optional<std::filesystem::path> folder;
  std::optional<std::filesystem::path> out;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage << '\n';
      return 0;
    }
    if (argument == "--out") {
      if (i + 1 >= arguments.size() || out) {
        std::cerr << "kiv_publish: --out takes one folder; " << kUsage << '\n';
        return 2;
      }
      out = kiv::PathFromUtf8(arguments[++i]);
    } else if (!argument.empty() && argument[0] == '-') {
      std::cerr << "kiv_publish: unknown option " << argument << "; " << kUsage << '\n';
      return 2;
    } else if (folder) {
      std::cerr << "kiv_publish: one scenario folder at most; " << kUsage << '\n';
      return 2;
    } else {
      folder = kiv::PathFromUtf8(argument);
    }
  }
  // As for the other author tools: the current folder unless a folder is given.
  const std::filesystem::path scenario = folder.value_or(std::filesystem::path("."));
  const std::filesystem::path out_folder = out.value_or(scenario / "web");
  try {
    const auto published = kiv::publish::PublishScenario(
        scenario, out_folder, kiv::publish::PlayerFolder(kiv::AppFolder()));
    std::cout << "kiv_publish: wrote " << kiv::Utf8FromPath(published.page) << " ("
              << published.size << " bytes, " << published.scenario_files.size()
              << " files beside the script"
              << (published.has_music ? "" : "; no soundfont in the player: the page is silent")
              << ")\n";
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "kiv_publish: " << failure.what() << '\n';
    return 1;
  }
}

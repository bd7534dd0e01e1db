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
#include "common/messages.h"
#include "common/program_version.h"
#include "common/utf8_path.h"
#include "publish/player_folder.h"
#include "publish/publish_scenario.h"

namespace {

// The one line after what is wrong in a command line; shown through Tr.
constexpr std::string_view kUsage = kiv::TrMark("usage: kiv_publish [FOLDER] [--out DIR]");

// --help: shown through Tr.
constexpr std::string_view kHelp = kiv::TrMark(
    "Usage: kiv_publish [FOLDER] [--out DIR]\n"
    "Writes one page, index.html, that plays the scenario in FOLDER (the current folder when\n"
    "none is given) in a browser, with its pictures, music and sounds inside it.\n"
    "  --out DIR  write the page to DIR instead of FOLDER/web\n"
    "  --help     show this help\n"
    "  --version  show the version\n");

// "1 file", "2 files": the English for one and for more; the catalog may say both alike.
std::string Plural(std::uintmax_t count, std::string_view one, std::string_view more) {
  return kiv::TrFormat(count == 1 ? one : more, count);
}

int WrongArguments(std::string_view problem) {
  std::cerr << "kiv_publish: " << problem << "; " << kiv::Tr(kUsage) << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kiv::PrintUtf8ToConsole();
  const std::vector<std::string> arguments = kiv::Utf8Arguments(argc, argv);
  std::optional<std::filesystem::path> folder;
  std::optional<std::filesystem::path> out;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kiv::Tr(kHelp);
      return 0;
    }
    if (argument == "--version") {
      std::cout << kiv::VersionLine("kiv_publish");
      return 0;
    }
    if (argument == "--out") {
      if (i + 1 >= arguments.size() || out)
        return WrongArguments(kiv::Tr("--out takes one folder"));
      out = kiv::PathFromUtf8(arguments[++i]);
    } else if (!argument.empty() && argument[0] == '-') {
      return WrongArguments(kiv::TrFormat("unknown option \"{1}\"", argument));
    } else if (folder) {
      return WrongArguments(kiv::Tr("one scenario folder at most"));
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
    std::string details = kiv::TrFormat(
        "{1}, {2}", Plural(published.size, kiv::TrMark("{1} byte"), kiv::TrMark("{1} bytes")),
        Plural(published.scenario_files.size(), kiv::TrMark("{1} file beside the script"),
               kiv::TrMark("{1} files beside the script")));
    if (!published.has_music) {
      details = kiv::TrFormat("{1}; no soundfont in the player: the page is silent", details);
    }
    std::cout << "kiv_publish: "
              << kiv::TrFormat("wrote {1} ({2})", kiv::Utf8FromPath(published.page), details)
              << '\n';
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "kiv_publish: " << failure.what() << '\n';
    return 1;
  }
}

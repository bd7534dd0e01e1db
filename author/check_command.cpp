#include "author/check_command.h"

#include <filesystem>
#include <new>
#include <optional>
#include <utility>

#include "author/scenario_map.h"
#include "common/program_version.h"
#include "common/utf8_path.h"
#include "platform/file_replace.h"
#include "scenario/module1.h"

namespace kiv::author {

namespace {

constexpr std::string_view kUsage =
    "Usage: kiv_check [FOLDER] [--graph FILE.dot] [--watch]\n"
    "Checks the scenario in FOLDER (the current folder when none is given).\n"
    "  --graph FILE.dot  also write the map of the scenario's labels and jumps\n"
    "  --watch           check again each time the script is saved, until Ctrl+C\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

std::string Count(int count, std::string_view one) {
  return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

}  // namespace

std::string FormatReport(const CheckResult& result, std::string_view script_name) {
  std::string report;
  const std::string file(script_name);
  if (result.unreadable) {
    return file + ": error: the script cannot be read: " + *result.unreadable + "\n";
  }
  for (const Diagnostic& d : result.diagnostics) {
    report += file + ":" + std::to_string(d.line) + ": " +
              (d.severity == Severity::Error ? "error" : "warning") + ": " + d.text + "\n";
  }
  return report + Count(result.Errors(), "error") + ", " + Count(result.Warnings(), "warning") +
         "\n";
}

std::variant<CheckOptions, CheckRun> ParseCheckArguments(
    std::span<const std::string_view> arguments) {
  CheckOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--graph") {
      if (i + 1 == arguments.size()) {
        return CheckRun{
            2, "kiv_check: --graph needs the name of the file to write\n" + std::string(kUsage)};
      }
      options.graph = std::string(arguments[++i]);
    } else if (argument == "--watch") {
      options.watch = true;
    } else if (argument == "--help" || argument == "-h") {
      return CheckRun{0, std::string(kUsage)};
    } else if (argument == "--version") {
      return CheckRun{0, VersionLine("kiv_check")};
    } else if (!argument.empty() && argument.front() != '-' && !options.folder) {
      options.folder = std::string(argument);
    } else {
      return CheckRun{2, "kiv_check: unknown argument \"" + std::string(argument) + "\"\n" +
                             std::string(kUsage)};
    }
  }
  return options;
}

std::filesystem::path FolderOf(const CheckOptions& options) {
  return PathFromUtf8(options.folder.value_or("."));
}

std::string ScriptNameOf(const CheckOptions& options) {
  // Named as the user would open it from here, so editors turn the lines into links.
  return options.folder ? GenericUtf8FromPath(FolderOf(options) / scenario::kScriptFileName)
                        : std::string(scenario::kScriptFileName);
}

namespace {

CheckRun RunCheck(const CheckOptions& options, const MidiReader& midi) {
  const CheckResult result = CheckScenario(FolderOf(options), midi);
  CheckRun run{result.unreadable     ? 2
               : result.Errors() > 0 ? 1
                                     : 0,
               FormatReport(result, ScriptNameOf(options))};
  if (options.graph && !result.unreadable) {
    try {
      platform::ReplaceFileContents(PathFromUtf8(*options.graph), ScenarioMapDot(result.walk));
    } catch (const platform::FileReplaceError& failure) {
      run.report += "kiv_check: the map cannot be written to " + *options.graph + ": " +
                    failure.what() + "\n";
      run.exit_status = 2;
    }
  }
  return run;
}

}  // namespace

CheckRun CheckOnce(const CheckOptions& options, const MidiReader& midi) {
  try {
    return RunCheck(options, midi);
  } catch (const std::bad_alloc&) {
    // What the check held is let go of by now, so there is room for the message.
    return {2, "kiv_check: not enough memory to check " + ScriptNameOf(options) + "\n"};
  }
}

CheckRun RunCheckCommand(std::span<const std::string_view> arguments, const MidiReader& midi) {
  std::variant<CheckOptions, CheckRun> parsed = ParseCheckArguments(arguments);
  if (CheckRun* run = std::get_if<CheckRun>(&parsed)) return std::move(*run);
  return CheckOnce(std::get<CheckOptions>(parsed), midi);
}

}  // namespace kiv::author

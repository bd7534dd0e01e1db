#include "author/check_command.h"

#include <filesystem>
#include <new>
#include <optional>

#include "author/scenario_map.h"
#include "common/utf8_path.h"
#include "platform/file_replace.h"
#include "scenario/module1.h"

namespace kiv::author {

namespace {

constexpr std::string_view kUsage =
    "usage: kiv_check [FOLDER] [--graph FILE.dot]\n"
    "Checks the scenario in FOLDER (the current folder when none is given).\n";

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

namespace {

// The check itself; `script_name` is set once the script is known.
CheckRun RunCheck(std::span<const std::string_view> arguments, const MidiReader& midi,
                  std::string& script_name_out) {
  std::optional<std::string> folder;
  std::optional<std::string> graph;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--graph") {
      if (i + 1 == arguments.size()) {
        return {2,
                "kiv_check: --graph needs the name of the file to write\n" + std::string(kUsage)};
      }
      graph = std::string(arguments[++i]);
    } else if (argument == "--help" || argument == "-h") {
      return {0, std::string(kUsage)};
    } else if (!argument.empty() && argument.front() != '-' && !folder) {
      folder = std::string(argument);
    } else {
      return {2, "kiv_check: unknown argument \"" + std::string(argument) + "\"\n" +
                     std::string(kUsage)};
    }
  }

  const std::filesystem::path where = PathFromUtf8(folder.value_or("."));
  // Named as the user would open it from here, so editors turn the lines into links.
  const std::string script_name = folder ? GenericUtf8FromPath(where / scenario::kScriptFileName)
                                         : std::string(scenario::kScriptFileName);
  script_name_out = script_name;
  const CheckResult result = CheckScenario(where, midi);
  CheckRun run{result.unreadable     ? 2
               : result.Errors() > 0 ? 1
                                     : 0,
               FormatReport(result, script_name)};
  if (graph && !result.unreadable) {
    try {
      platform::ReplaceFileContents(PathFromUtf8(*graph), ScenarioMapDot(result.walk));
    } catch (const platform::FileReplaceError& failure) {
      run.report +=
          "kiv_check: the map cannot be written to " + *graph + ": " + failure.what() + "\n";
      run.exit_status = 2;
    }
  }
  return run;
}

}  // namespace

CheckRun RunCheckCommand(std::span<const std::string_view> arguments, const MidiReader& midi) {
  std::string script_name;
  try {
    return RunCheck(arguments, midi, script_name);
  } catch (const std::bad_alloc&) {
    // What the check held is let go of by now, so there is room for the message.
    if (script_name.empty()) script_name = scenario::kScriptFileName;
    return {2, "kiv_check: not enough memory to check " + script_name + "\n"};
  }
}

}  // namespace kiv::author

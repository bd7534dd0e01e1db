/*
 * Turns command-line arguments into options, runs a check and words the outcome as a report with
 * an exit status. Parsing gives either options or a finished run, and a finished run goes straight
 * back to the caller without a check. CheckOnce puts the check, its formatting and the map writing
 * under one out-of-memory guard. Nothing here prints: the caller delivers the text.
 */
#include "author/check_command.h"

#include <filesystem>
#include <new>
#include <optional>
#include <utility>

#include "author/scenario_map.h"
#include "common/messages.h"
#include "common/program_version.h"
#include "common/utf8_path.h"
#include "platform/file_replace.h"
#include "scenario/module1.h"

namespace kiv::author {

namespace {

std::string Usage() {
  return std::string(
      Tr("Usage: kiv_check [FOLDER] [--graph FILE.dot] [--watch]\n"
         "Checks the scenario in FOLDER (the current folder when none is given).\n"
         "  --graph FILE.dot  also write the map of the scenario's labels and jumps\n"
         "  --watch           check again each time the script is saved, until Ctrl+C\n"
         "  --help            show this help\n"
         "  --version         show the version\n"));
}

// Only exactly 1 takes the singular: 0 and 1 give "0 errors, 1 warning".
std::string Summary(int errors, int warnings) {
  const std::string error_count =
      errors == 1 ? TrFormat("{1} error", errors) : TrFormat("{1} errors", errors);
  const std::string warning_count =
      warnings == 1 ? TrFormat("{1} warning", warnings) : TrFormat("{1} warnings", warnings);
  return TrFormat("{1}, {2}", error_count, warning_count);
}

}  // namespace

std::string FormatReport(const CheckResult& result, std::string_view script_name) {
  std::string report;
  const std::string file(script_name);
  // An unreadable script has no findings to count, so this one line, without a line number or
  // summary, is the whole report.
  if (result.unreadable) {
    return file + ": error: " + TrFormat("the script cannot be read: {1}", *result.unreadable) +
           "\n";
  }
  for (const Diagnostic& d : result.diagnostics) {
    report += file + ":" + std::to_string(d.line) + ": " +
              (d.severity == Severity::Error ? "error" : "warning") + ": " + d.text + "\n";
  }
  return report + Summary(result.Errors(), result.Warnings()) + "\n";
}

std::variant<CheckOptions, CheckRun> ParseCheckArguments(
    std::span<const std::string_view> arguments) {
  CheckOptions options;
  // Arguments are taken left to right and the first one that settles the run wins: `--help
  // --bogus` shows the help with status 0, `--bogus --help` ends with status 2.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--graph") {
      if (i + 1 == arguments.size()) {
        return CheckRun{
            2, "kiv_check: " + std::string(Tr("--graph needs the name of the file to write")) +
                   "\n" + Usage()};
      }
      // The next argument is taken as the name whatever it looks like, and the increment keeps the
      // loop from reading it again as a folder. A repeated --graph replaces the earlier name.
      options.graph = std::string(arguments[++i]);
    } else if (argument == "--watch") {
      options.watch = true;
    } else if (argument == "--help" || argument == "-h") {
      return CheckRun{0, Usage()};
    } else if (argument == "--version") {
      return CheckRun{0, VersionLine("kiv_check")};
    } else if (!argument.empty() && argument.front() != '-' && !options.folder) {
      options.folder = std::string(argument);
    } else {
      // An unlisted option, an empty argument and a second folder all end here: `kiv_check a b`
      // stops at b.
      return CheckRun{
          2, "kiv_check: " + TrFormat("unknown argument \"{1}\"", argument) + "\n" + Usage()};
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
  // Warnings alone leave the status at 0; unreadable is asked first, so it gives 2 whatever the
  // error count.
  CheckRun run{result.unreadable     ? 2
               : result.Errors() > 0 ? 1
                                     : 0,
               FormatReport(result, ScriptNameOf(options))};
  // A script with errors still gets its map; an unreadable one leaves the map file untouched.
  if (options.graph && !result.unreadable) {
    try {
      platform::ReplaceFileContents(PathFromUtf8(*options.graph), ScenarioMapDot(result.walk));
    } catch (const platform::FileReplaceError& failure) {
      run.report += "kiv_check: " +
                    TrFormat("the map cannot be written to {1}: {2}", *options.graph,
                             std::string_view(failure.what())) +
                    "\n";
      // The findings stay in the report, but the failed map overrides a status of 0 or 1.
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
    return {2, "kiv_check: " + TrFormat("not enough memory to check {1}", ScriptNameOf(options)) +
                   "\n"};
  }
}

CheckRun RunCheckCommand(std::span<const std::string_view> arguments, const MidiReader& midi) {
  std::variant<CheckOptions, CheckRun> parsed = ParseCheckArguments(arguments);
  // The pointer refers into the local variant, so the run is moved out rather than copied.
  if (CheckRun* run = std::get_if<CheckRun>(&parsed)) return std::move(*run);
  return CheckOnce(std::get<CheckOptions>(parsed), midi);
}

}  // namespace kiv::author

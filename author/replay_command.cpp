/*
 * Reads the command line, plays the script's paths and turns what happened into an exit status and
 * a text for the terminal. Options, script and comparison folder are checked before the output
 * folder is prepared, and each such failure returns status 2 at once. While PlayPaths runs, its
 * two callbacks hand stops and paths to one ReplayOutput and gather the labels reached and the
 * paths that ended badly. Finish comes after the playing, and the differences, summary and file
 * names are asked for only once it has succeeded.
 */
#include "author/replay_command.h"

#include <charconv>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <vector>

#include "author/replay_explore.h"
#include "author/replay_output.h"
#include "common/messages.h"
#include "common/program_version.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "scenario/module1.h"

namespace kiv::author {

namespace {

namespace fs = std::filesystem;

// Only marked for translation here; Tr looks the text up where it is printed. The limits are
// written out in the text, so a changed limit or default has to be changed here too.
constexpr std::string_view kUsage = TrMark(
    // One line: manual-page tools take the usage's first line alone for the synopsis.
    "Usage: kiv_replay [FOLDER] [--keys \"A A Down A\"] [--explore] [--max-states N] [--zoom N] "
    "[--compare OLD_DIR] [--out DIR]\n"
    "Plays the scenario in FOLDER (the current folder when none is given) without a window and\n"
    "writes the screen of every wait for the player to FOLDER/replay (or DIR), each named by\n"
    "its label, which wait of the label and the menu rows that reach it (forest_w2_c1.2.png),\n"
    "the map of the screens index.html and the contact sheet sheet.png (sheet-2.png, ...).\n"
    "  --keys \"...\"     the presses to give first (A Up Down Left Right X Save Load), then A at\n"
    "                   every page and the first choice of every menu\n"
    "  --explore        every choice of every menu, each state of the scenario played once\n"
    "  --max-states N   take at most N screens in all, exploring one a state (1000)\n"
    "  --zoom N         pictures N times the window's 256 x 176 (1 to 8)\n"
    "  --compare DIR    list and mark the screens added, removed or changed since the replay\n"
    "                   in DIR\n"
    "  --out DIR        write to DIR instead of FOLDER/replay\n"
    "  --help           show this help\n"
    "  --version        show the version\n");

// The error message for --zoom takes its upper bound from here, the usage text above does not.
constexpr int kMaxZoom = 8;

// `folder` stays empty when none is given, rather than becoming ".", because the paths shown to
// the user depend on the difference.
struct Options {
  std::optional<std::string> folder;
  std::vector<Press> presses;
  bool explore = false;
  ExploreLimits limits;
  int zoom = 1;
  std::optional<std::string> compare;
  std::optional<std::string> out;
};

// Status 2 with the problem first, then the whole usage text.
ReplayRun Usage(const std::string& problem) {
  return {2, "kiv_replay: " + problem + "\n" + std::string(Tr(kUsage))};
}

// The number must fill the whole text: "12x", "+5" and "" give nothing, as does a value too large
// for long long. "0" is read without error, then refused by a `low` of 1.
std::optional<long long> Whole(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Reads the command line into `options`; a message for the user when it cannot be used.
std::optional<ReplayRun> ReadOptions(std::span<const std::string_view> arguments,
                                     Options& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Moves `i` onto the value, so the loop's own step then passes it. The next argument is taken
    // whatever it looks like, even with a leading "-".
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 == arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    // A missing value and an unusable one both come back empty, so one message per option serves
    // for both.
    const auto number = [&](long long low, long long high) -> std::optional<long long> {
      const auto text = value();
      if (!text) return std::nullopt;
      return Whole(*text, low, high);
    };
    // Help and version end the reading here: later arguments are not looked at, but a mistake
    // before them has already been returned.
    if (argument == "--help" || argument == "-h") {
      return ReplayRun{0, std::string(Tr(kUsage))};
    } else if (argument == "--version") {
      return ReplayRun{0, VersionLine("kiv_replay")};
    } else if (argument == "--explore") {
      options.explore = true;
    } else if (argument == "--keys") {
      const auto text = value();
      if (!text) return Usage(std::string(Tr("--keys needs the presses, such as \"A A Down A\"")));
      std::string error;
      const auto presses = scenario::ParsePresses(*text, error);
      if (!presses) return Usage("--keys: " + error);
      options.presses = *presses;
    } else if (argument == "--max-states") {
      const auto limit = number(1, 1'000'000);
      if (!limit)
        return Usage(std::string(Tr("--max-states needs a whole number from 1 to 1000000")));
      options.limits.max_states = std::size_t(*limit);
    } else if (argument == "--zoom") {
      const auto zoom = number(1, kMaxZoom);
      if (!zoom) return Usage(TrFormat("--zoom needs a whole number from 1 to {1}", kMaxZoom));
      options.zoom = int(*zoom);
    } else if (argument == "--compare" || argument == "--out") {
      const auto folder = value();
      // The missing value is tested first, since `folder->empty()` needs one to be there. An
      // option given twice keeps its last folder.
      if (!folder || folder->empty()) return Usage(TrFormat("{1} needs a folder", argument));
      (argument == "--compare" ? options.compare : options.out) = std::string(*folder);
    } else if (!argument.empty() && argument.front() != '-' && !options.folder) {
      options.folder = std::string(argument);
    } else {
      // Also reached by an empty argument and by a second folder: "forest cave" is refused for
      // "cave".
      return Usage(TrFormat("unknown argument \"{1}\"", argument));
    }
  }
  return std::nullopt;
}

// "1 path", "2 paths": the English for one and for more; the catalog may say both alike.
std::string Plural(std::size_t count, std::string_view one, std::string_view more) {
  // Zero takes the form for more, as in "0 paths".
  return TrFormat(count == 1 ? one : more, count);
}

}  // namespace

namespace {

// The replay itself; `script_name` is set once the script is known.
ReplayRun RunReplay(std::span<const std::string_view> arguments, std::string& script_name_out) {
  Options options;
  // A value here means the run is over, be it help, version or a usage error; nothing has been
  // read or written yet.
  if (auto early = ReadOptions(arguments, options)) return *early;

  const fs::path folder = fs::u8path(options.folder.value_or("."));
  // Without a folder argument the script is shown by its bare name, though it is opened through
  // ".".
  const std::string script_name = options.folder
                                      ? GenericUtf8FromPath(folder / scenario::kScriptFileName)
                                      : std::string(scenario::kScriptFileName);
  // Handed out before the script is read, so that RunReplayCommand can name it if memory runs out
  // from here on.
  script_name_out = script_name;
  std::string error;
  const std::optional<ReplayScript> script = ReadReplayScript(folder, error);
  if (!script) {
    return {2,
            script_name + ": error: " + TrFormat("the script cannot be read: {1}", error) + "\n"};
  }
  std::error_code code;
  // With `code` passed, a path that cannot be examined counts as no folder instead of throwing.
  if (options.compare && !fs::is_directory(fs::u8path(*options.compare), code)) {
    return {2, "kiv_replay: " +
                   TrFormat("there is no folder {1} to compare with", *options.compare) + "\n"};
  }

  // The output folder as reports show it: "--out x" gives "x", the folder "forest" alone gives
  // "forest/replay", and neither gives "replay". The path used for writing is built separately
  // below.
  const std::string shown = options.out      ? *options.out
                            : options.folder ? GenericUtf8FromPath(folder / "replay")
                                             : std::string("replay");
  ReplayOutput output(options.out ? fs::u8path(*options.out) : folder / "replay", shown,
                      options.zoom, options.compare);
  // Asked before Prepare, so a previous replay that cannot be read ends the run before the output
  // folder is prepared.
  if (const auto& problem = output.CompareProblem()) {
    return {2, "kiv_replay: " +
                   TrFormat("the folder {1} cannot be read: {2}", *options.compare, *problem) +
                   "\n"};
  }
  if (!output.Prepare(error)) return {2, "kiv_replay: " + error + "\n"};

  ReplayRun run;
  std::set<std::string, std::less<>> reached;
  // The callbacks return nothing to PlayPaths, so a failed write is remembered here. After the
  // first failure neither callback writes again, which keeps `error` at the message of that
  // failure until it is reported below.
  bool write_failed = false;
  const ExploreEnd end = PlayPaths(
      folder, options.presses, options.explore, options.limits,
      [&](const Stop& stop) {
        if (!write_failed && !output.AddStop(stop, error)) write_failed = true;
      },
      [&](PathRun&& path, const PathPlace& place) {
        // Labels are gathered from each path, also from one that ended badly, because a label
        // counts as reached if a single path came to it.
        reached.insert(path.labels_reached.begin(), path.labels_reached.end());
        // These three ends leave the exit status alone; each other end sets it to 1, even one that
        // adds no line to the report.
        const bool normal = path.end == PathEnd::Ended || path.end == PathEnd::MenuSeenBefore ||
                            path.end == PathEnd::Joined;
        if (!write_failed && !output.AddPath(path, place, error)) write_failed = true;
        if (!normal) {
          run.exit_status = 1;
          // The place told is the path's last stop. A path that ended before its first stop has
          // none, and `where` is then empty.
          const Stop* last = path.stops.empty() ? nullptr : &path.stops.back();
          // The line is not known where a label search has read to the end of the script.
          std::string where =
              last ? TrFormat(" at {1} ({2})",
                              script_name + (last->line > 0 ? ":" + std::to_string(last->line)
                                                            : std::string()),
                              sjis::ToUtf8(last->label))
                   : "";
          std::string text;
          switch (path.end) {
            case PathEnd::ScriptError:
              text = TrFormat("script error{1}: {2}", where, sjis::ToUtf8(path.error_detail));
              break;
            case PathEnd::Failure:
              text = TrFormat("uncaught failure{1}: {2}", where, path.failure);
              // Keeps the failure on one line, as each path has one line in the report.
              for (char& c : text) {
                if (c == '\n') c = ' ';
              }
              break;
            case PathEnd::Looped:
              text = TrFormat("stopped{1}: {2}", where, LoopEnding(path.loop));
              break;
            case PathEnd::TimedOut:
              text = TrFormat(
                  "stopped{1}: it ran too long without waiting for the player (a loop without a "
                  "wait?)",
                  where);
              break;
            default:
              break;
          }
          if (!text.empty()) {
            // The number is the count of paths as it stands after the AddPath above.
            run.report += TrFormat("path {1}: {2}", output.Paths(), text) + "\n";
          }
        }
      });
  // Looked at before anything is summed up, so a failed write returns 2 and drops the report
  // gathered so far.
  if (write_failed) return {2, "kiv_replay: " + error + "\n"};

  std::vector<std::string> notes;
  if (end.cut) {
    const std::string limit =
        Plural(options.limits.max_states, TrMark("{1} state"), TrMark("{1} states"));
    // The count of choices left is told as "at least", and left out altogether when it is zero.
    notes.push_back(
        end.paths_left > 0
            ? TrFormat(
                  "the limit of {1} (--max-states) cut the replay short: at least {2} not "
                  "played",
                  limit,
                  Plural(end.paths_left, TrMark("{1} more choice"), TrMark("{1} more choices")))
            : TrFormat("the limit of {1} (--max-states) cut the replay short", limit));
  }
  std::vector<std::string> never_reached;
  for (const std::string_view label : script->Labels()) {
    // Compared in the script's own Shift-JIS; only the labels to be shown are converted to UTF-8.
    if (reached.count(label) == 0) never_reached.push_back(sjis::ToUtf8(label));
  }
  // Finds a name for the title even for ".": in /games/forest it becomes "/games/forest/", whose
  // file name is empty, and the parent path then yields "forest".
  fs::path named = fs::absolute(folder, code).lexically_normal();
  if (named.filename().empty()) named = named.parent_path();
  const std::string title = TrFormat("kiv_replay of {1}", GenericUtf8FromPath(named.filename()));
  // Needs all paths added and the notes complete, since it receives both the unreached labels and
  // the notes.
  if (!output.Finish(title, never_reached, notes, error)) return {2, "kiv_replay: " + error + "\n"};

  for (const std::string& note : notes) {
    run.report += note + "\n";
    // A replay cut short counts as status 1 even if each path it played ended normally.
    run.exit_status = 1;
  }
  if (!never_reached.empty()) {
    // The index lists them all; the terminal, the first few.
    constexpr std::size_t kListed = 20;
    std::string listed;
    for (std::size_t i = 0; i < never_reached.size() && i < kListed; ++i) {
      listed += " " + never_reached[i];
    }
    // With 23 labels unreached, 20 are listed and the rest become "and 3 more", pointing to the
    // index.
    if (never_reached.size() > kListed) {
      listed +=
          TrFormat(" and {1} more ({2})", never_reached.size() - kListed, shown + "/index.html");
    }
    // Unreached labels are told but leave the exit status as it is.
    run.report += TrFormat("labels never reached:{1}", listed) + "\n";
  }
  for (const std::string& difference : output.Differences()) {
    run.report += difference + "\n";
    // One difference from the compared replay is enough for status 1.
    run.exit_status = 1;
  }
  if (!output.Summary().empty()) run.report += output.Summary() + "\n";
  const auto& written = output.ScreenFiles();
  std::string files;
  const std::size_t pictures = output.Screens();
  if (!written.empty()) {
    // The first screen taken and the last: where the replay began and where it stopped.
    files += shown + "/" + written.front();
    // A single screen is named once; from two on, the first and last stand for the row.
    if (written.size() > 1) files += " ... " + shown + "/" + written.back();
    files += ", ";
  }
  // With three sheets this reads "sheet.png ... sheet-3.png", each with the shown folder before
  // it; with one sheet the second half is left out.
  files += shown + "/index.html, " + shown + "/sheet.png" +
           (output.Sheets() > 1 ? " ... " + shown + "/" + SheetFileName(output.Sheets())
                                : std::string());
  std::string counts =
      TrFormat("{1}, {2}", Plural(output.Paths(), TrMark("{1} path"), TrMark("{1} paths")),
               Plural(pictures, TrMark("{1} screen"), TrMark("{1} screens")));
  // The number of states is told only when exploring.
  if (options.explore) {
    counts =
        TrFormat("{1}, {2}", counts, Plural(end.states, TrMark("{1} state"), TrMark("{1} states")));
  }
  run.report += TrFormat("wrote {1} ({2})", files, counts) + "\n";
  return run;
}

}  // namespace

// `script_name` lives outside the try block, so it survives when the replay's own objects are
// destroyed. It is still empty if memory ran out while the options were read, and the plain script
// name is used then. Other exceptions pass on to the caller.
ReplayRun RunReplayCommand(std::span<const std::string_view> arguments) {
  std::string script_name;
  try {
    return RunReplay(arguments, script_name);
  } catch (const std::bad_alloc&) {
    // What the replay held is let go of by now, so there is room for the message.
    if (script_name.empty()) script_name = scenario::kScriptFileName;
    return {2, "kiv_replay: " + TrFormat("not enough memory to replay {1}", script_name) + "\n"};
  }
}

}  // namespace kiv::author

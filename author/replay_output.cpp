/*
 * Writes one replay into a folder: a picture for each screen, contact sheets and an index page,
 * with the differences from a previous replay when one is given. The constructor reads the
 * previous pictures, Prepare clears the folder, AddStop stores each screen under a passing name,
 * AddPath enters the finished path into the map, and Finish names the screens, compares them and
 * writes the last sheet and the index. A screen's number, its place in the order taken, ties
 * `taken_`, the map's screens, `names_` and `changes_` together, so the stops handed to AddStop
 * must be those of the paths handed to AddPath, in the same order.
 */
#include "author/replay_output.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <system_error>

#include "author/replay_names.h"
#include "common/html_text.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/png/png_image.h"
#include "platform/system_reason.h"
#include "scenario/module1.h"
#include "scenario/pad_presses.h"

namespace kiv::author {

namespace {

namespace fs = std::filesystem;

constexpr int kSheetColumns = 8;
constexpr std::string_view kIndexName = "index.html";
constexpr std::string_view kSheetName = "sheet.png";

std::string_view KindName(StopKind kind) {
  switch (kind) {
    case StopKind::Page:
      return Tr("page");
    case StopKind::Menu:
      return Tr("menu");
    case StopKind::ErrorScreen:
      return Tr("error screen");
    case StopKind::Notice:
      return Tr("notice");
    case StopKind::End:
      return Tr("end");
    case StopKind::Failure:
      return Tr("failure");
  }
  return "";
}

// The place comes from the path's last stop and starts with a space, so that "ended{1}" reads well
// with it and also without it, when the path took no stop. NameScreens groups endings by this
// text: two paths share an ending when place and way of ending read the same.
std::string PathEnding(const PathRun& path) {
  // The line is not known where a label search has read to the end of the script.
  const int line = path.stops.empty() ? 0 : path.stops.back().line;
  const std::string where =
      path.stops.empty() ? std::string()
                         : TrFormat(" at {1} ({2})",
                                    std::string(scenario::kScriptFileName) +
                                        (line > 0 ? ":" + std::to_string(line) : std::string()),
                                    sjis::ToUtf8(path.stops.back().label));
  switch (path.end) {
    case PathEnd::Ended:
      return TrFormat("ended{1}", where);
    case PathEnd::Joined:
      return std::string(Tr("goes on as a screen played before: the same state"));
    case PathEnd::MenuSeenBefore:
      return TrFormat("ends{1}: the menu comes back with every switch as before", where);
    case PathEnd::ScriptError:
      return TrFormat("script error{1}: {2}", where, sjis::ToUtf8(path.error_detail));
    case PathEnd::Failure: {
      std::string box = path.failure;
      // The box may run over several lines, while the ending is written as one.
      for (char& c : box) {
        if (c == '\n') c = ' ';
      }
      return TrFormat("uncaught failure{1}: {2}", where, box);
    }
    case PathEnd::Looped:
      return TrFormat("stopped{1}: {2}", where, LoopEnding(path.loop));
    case PathEnd::TimedOut:
      return TrFormat(
          "stopped{1}: it ran too long without waiting for the player (a loop without a wait?)",
          where);
    case PathEnd::StateLimit:
      return TrFormat("cut short{1} by the limit of states (--max-states)", where);
  }
  return "";
}

// This differs from IsEnding in replay_map.h: a menu seen before is normal but no ending of the
// scenario, a script error is an ending but not normal, and a path cut by the state limit is
// neither. What is not normal gets the "bad" class in the index.
bool EndsNormally(PathEnd end) {
  return end == PathEnd::Ended || end == PathEnd::MenuSeenBefore || end == PathEnd::Joined;
}

// A screen's file while the replay is played, before the screens are named; hidden, as a
// replay cut short by a crash leaves it, until the next replay removes it.
std::string PassingName(std::size_t number) {
  return ".taken-" + std::to_string(number) + ".png";
}

bool IsPassingName(std::string_view name) {
  constexpr std::string_view kStart = ".taken-", kEnd = ".png";
  // The length must exceed both parts together, so at least one digit stands between them:
  // ".taken-12.png" passes and ".taken-.png" does not. It also keeps the subtraction below from
  // wrapping round.
  if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) ||
      !name.ends_with(kEnd)) {
    return false;
  }
  const std::string_view digits =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The screens of replays that named them by the order played, "0007-forest.png": removed
// like the others, so a folder replayed again holds one replay's screens.
bool IsNumberedScreenName(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // Four digits are the least: "0007-forest.png" passes, "12-forest.png" does not and stays in the
  // folder.
  return digits >= 4 && digits < name.size() && name[digits] == '-' && name.ends_with(".png");
}

// Used for clearing the folder only. The comparison asks ReadScreenFileName alone, because a
// numbered name does not tell which place of the script its screen belongs to.
bool IsScreenFile(std::string_view name) {
  return ReadScreenFileName(name).has_value() || IsNumberedScreenName(name);
}

// A file name as a link of the index: its bytes outside the few that need no escape as %XX,
// so that "#", "%" or "?" in a label's name are part of the name, and Japanese opens alike in
// every browser.
std::string Link(std::string_view name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string link;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // The byte is unsigned here because isalnum is undefined for negative values, which a plain
    // char above 0x7F may have. "#", byte 0x23, becomes "%23"; the "~" of "~2" stays as it is.
    if (std::isalnum(byte) || std::string_view("-_.~").find(c) != std::string_view::npos) {
      link += c;
    } else {
      link += '%';
      link += kDigits[byte >> 4];
      link += kDigits[byte & 15];
    }
  }
  return link;
}

// The stem of a screen's file, its anchor in the index.
std::string Stem(std::string_view file) {
  // Four bytes are cut without a look at them, so the name must end in ".png", as the names from
  // ScreenFileNames do. A shorter one would make the subtraction wrap round.
  return std::string(file.substr(0, file.size() - std::string_view(".png").size()));
}

// Both sides of a comparison go through here: the pictures as this replay writes them and the
// previous ones as decoded from their files. Turning each into RGB first makes the digest depend
// on size and colours, not on how the picture stores them.
PixelDigest DigestOfRgb(const RasterImage& picture) {
  const RasterImage rgb = AsRgb(picture);
  std::vector<platform::Pixel> pixels;
  pixels.reserve(rgb.bytes.size() / 3 + 1);
  // The size first, so that pictures of the same pixels at other sizes differ.
  pixels.push_back(platform::Pixel(rgb.width) << 16 | platform::Pixel(rgb.height));
  // Three bytes make one number, so 0x12, 0x34, 0x56 become 0x123456. The bound stops before an
  // incomplete triple at the end.
  for (std::size_t i = 0; i + 2 < rgb.bytes.size(); i += 3) {
    pixels.push_back(platform::Pixel(rgb.bytes[i]) << 16 | platform::Pixel(rgb.bytes[i + 1]) << 8 |
                     rgb.bytes[i + 2]);
  }
  return DigestOf(pixels);
}

// "1 path", "2 paths": the English for one and for more; the catalog may say both alike.
std::string Plural(std::size_t count, std::string_view one, std::string_view more) {
  // Zero takes the form for more, as in "0 paths".
  return TrFormat(count == 1 ? one : more, count);
}

// A text of the page's script: a JavaScript string literal of UTF-8 text.
std::string ScriptString(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    // A "<" is written as \x3c so that a "</script>" inside a translated text cannot end the
    // page's script element early. A backslash or a single quote would otherwise change or close
    // the literal.
    if (c == '\\' || c == '\'' || c == '<') {
      out += c == '<' ? "\\x3c" : std::string("\\") + c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Makes the folder where need be; why it cannot be had, or nothing once it is there. An entry
// in its place that is no folder (a file, a link that leads nowhere) is never made over.
std::optional<std::string> WhyNoFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return platform::ReasonOf(error);
  // create_directories reports no error for a folder that is already there, so what stands at the
  // path is checked by itself. When even that check fails, its own reason is given.
  if (!fs::is_directory(folder, error)) {
    return error ? platform::ReasonOf(error) : std::string(Tr("it is no folder"));
  }
  return std::nullopt;
}

}  // namespace

// The first sheet has no number: "sheet.png", then "sheet-2.png", "sheet-3.png" and so on.
// IsSheetFileName must accept whatever is made here, or Prepare would leave old sheets behind.
std::string SheetFileName(std::size_t number) {
  return number <= 1 ? std::string(kSheetName) : "sheet-" + std::to_string(number) + ".png";
}

bool IsSheetFileName(std::string_view name) {
  if (name == kSheetName) return true;
  constexpr std::string_view kStart = "sheet-", kEnd = ".png";
  if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) ||
      !name.ends_with(kEnd)) {
    return false;
  }
  // The 10 is the length of "sheet-" and ".png" together, 6 + 4.
  const std::string_view digits = name.substr(kStart.size(), name.size() - 10);
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

ReplayOutput::ReplayOutput(fs::path folder, std::string shown_folder, int zoom,
                           const std::optional<std::string>& compare_with)
    : folder_(std::move(folder)),
      shown_folder_(std::move(shown_folder)),
      zoom_(zoom),
      compare_with_(compare_with) {
  // The previous pictures are read into memory already here, before Prepare can remove anything,
  // so a replay can be compared with the one that its own folder held.
  if (!compare_with) return;
  std::error_code error;
  fs::directory_iterator entries(fs::u8path(*compare_with), error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = Utf8FromPath(entries->path().filename());
    // Sheets, the index and any other files are passed over; only names that tell a screen's place
    // can be matched.
    if (!ReadScreenFileName(name)) continue;
    // One that cannot be read (or is no regular file) is kept as no bytes at all, which the
    // comparison then reports as unreadable.
    try {
      old_pictures_[name] = platform::ReadFileContents(entries->path());
    } catch (const platform::FileReadError&) {
      old_pictures_[name].clear();
    }
  }
  // An error ends the reading, and the pictures read up to then are kept. The reason is stored
  // rather than thrown, since a constructor has no `error` to fill.
  if (error) compare_problem_ = platform::ReasonOf(error);
}

ReplayOutput::~ReplayOutput() {
  std::error_code ignored;
  // `named_` counts the screens already renamed, so this removes just the passing files that are
  // left when a replay stops early or a rename fails. Named screens stay.
  for (std::size_t screen = named_; screen < taken_.size(); ++screen) {
    fs::remove(folder_ / fs::u8path(taken_[screen].passing_name), ignored);
  }
}

bool ReplayOutput::Prepare(std::string& error) {
  if (const std::optional<std::string> why = WhyNoFolder(folder_)) {
    error = TrFormat("the folder {1} cannot be made: {2}", shown_folder_, *why);
    return false;
  }
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(folder_, code)) {
    const std::string name = Utf8FromPath(entry.path().filename());
    // Files with other names stay in the folder. Passing names are included because a replay that
    // crashed never ran its destructor.
    if (IsScreenFile(name) || IsPassingName(name) || name == kIndexName || IsSheetFileName(name)) {
      fs::remove(entry.path(), code);
    }
  }
  return true;
}

// On failure `error` names the file by the folder as the user knows it, not by the path used to
// open it.
bool ReplayOutput::WriteFile(const std::string& name, const std::string& bytes,
                             std::string& error) {
  try {
    // A replay is made again in a moment: its files are not flushed one by one.
    platform::ReplaceFileContents(folder_ / fs::u8path(name), bytes,
                                  platform::Flush::LeftToTheSystem);
  } catch (const platform::FileReplaceError& failure) {
    error = TrFormat("cannot write {1}: {2}", shown_folder_ + "/" + name, failure.what());
    return false;
  }
  return true;
}

bool ReplayOutput::WritePicture(const std::string& name, const RasterImage& picture,
                                std::string& error) {
  const std::string png = platform::EncodePng(picture);
  // Empty bytes mean that there is no PNG. PngRefusal says whether the picture itself was the
  // reason; when it has none to give, memory is named.
  if (png.empty()) {
    error = TrFormat("cannot write {1}: {2}", shown_folder_ + "/" + name,
                     platform::PngRefusal(picture).value_or(
                         std::string(Tr("the memory ran out while it was encoded"))));
    return false;
  }
  return WriteFile(name, png, error);
}

bool ReplayOutput::AddStop(const Stop& stop, std::string& error) {
  // The final name needs the shortest ways, which are known only when all paths are in, so the
  // picture waits under its number. The first screen is ".taken-1.png", though its index in
  // `taken_` is 0.
  const std::string name = PassingName(taken_.size() + 1);
  const RasterImage written = Zoomed(stop.picture, zoom_);
  if (!WritePicture(name, written, error)) return false;
  // The digest is of the zoomed picture, as it goes to disk, because the previous replay's files
  // are digested as they lie there. Without a comparison nothing reads it, and the work is saved.
  taken_.push_back({name, compare_with_ ? DigestOfRgb(written) : PixelDigest{}});
  // `row_open_` is tested first because `sheet_rows_` may be empty while no row is open. One row
  // holds one path and wraps every eight pictures: the ninth stop of a path counts a new line but
  // stays in the same row.
  if (!row_open_ || sheet_rows_.back().size() % kSheetColumns == 0) {
    // A new line of the sheet; when the sheet is full, the path goes on in the next one.
    if (sheet_lines_ == kSheetLines) {
      if (!WriteSheet(error)) return false;
      // WriteSheet has emptied `sheet_rows_`, so the path's row is gone; closing it makes the code
      // below start a fresh one for the rest of the path.
      row_open_ = false;
    }
    if (!row_open_) sheet_rows_.emplace_back();
    row_open_ = true;
    ++sheet_lines_;
  }
  // The sheet takes the picture as it was played, not the zoomed one, so its scale does not depend
  // on `zoom_`.
  sheet_rows_.back().push_back(HalfSize(stop.picture));
  return true;
}

bool ReplayOutput::WriteSheet(std::string& error) {
  // Counted before the name is made, so numbers start at 1 and the first sheet is "sheet.png".
  ++sheets_;
  const bool written =
      WritePicture(SheetFileName(sheets_), ContactSheet(sheet_rows_, kSheetColumns), error);
  // The rows are dropped even when writing failed; the caller gets the failure and ends there.
  sheet_rows_.clear();
  sheet_lines_ = 0;
  return written;
}

// Called after the path's stops went through AddStop. The map numbers its screens by counting the
// stops of each path, which gives the same numbers as `taken_` as long as no stop is left out on
// either side.
bool ReplayOutput::AddPath(const PathRun& path, const PathPlace& place, std::string&) {
  ++paths_;
  map_.AddPath(path, place, PathEnding(path));
  // The next path starts on a line of its own in the sheet.
  row_open_ = false;
  return true;
}

bool ReplayOutput::NameScreens(std::string& error) {
  // This has to come before the names: they contain the menu rows of the shortest way, and
  // repeated names are numbered in order of distance.
  map_.FindShortestWays();
  names_ = ScreenFileNames(map_);
  // A screen's file is put under its name whole, as it was written; an entry under that name
  // (a link planted since the folder was cleared) is replaced, never written through.
  for (; named_ < names_.size() && named_ < taken_.size(); ++named_) {
    std::error_code code;
    fs::rename(folder_ / fs::u8path(taken_[named_].passing_name),
               folder_ / fs::u8path(names_[named_]), code);
    if (code) {
      error = TrFormat("cannot name {1}: {2}", shown_folder_ + "/" + names_[named_],
                       platform::ReasonOf(code));
      return false;
    }
  }
  // One ending a place and way of ending, reached first by its nearest screen; the same
  // /exit reached with other switches on is another screen of the same ending.
  const std::vector<MapScreen>& screens = map_.Screens();
  std::map<std::string, std::size_t> ending_of;
  // Going by distance makes the first screen met with an ending text the nearest one. It becomes
  // the ending's own screen, with the presses that lead to it, and later ones are listed under
  // `others`.
  for (const std::size_t screen : map_.ByDistance()) {
    const MapScreen& shown = screens[screen];
    if (!shown.path_end || !IsEnding(*shown.path_end)) continue;
    // The size of `endings_` is the index the new entry will have once it is pushed below. For a
    // text already known, emplace changes nothing and `known` gives the earlier index.
    const auto [known, added] = ending_of.emplace(shown.end_text, endings_.size());
    if (!added) {
      endings_[known->second].others.push_back(names_[screen]);
      continue;
    }
    endings_.push_back({names_[screen],
                        shown.end_text,
                        EndsNormally(*shown.path_end),
                        map_.PressesTo(screen),
                        {}});
  }
  return true;
}

// Needs the previous pictures still in `old_pictures_` and this replay's screen already under its
// final name, so it can be called only after NameScreens and before Compare clears them. The
// reasons are tried in order: unreadable before, unreadable now, another size, then the number of
// differing pixels.
std::string ReplayOutput::WhyDifferent(const std::string& old_name,
                                       const std::string& new_name) const {
  const auto old = old_pictures_.find(old_name);
  const std::optional<RasterImage> before =
      old == old_pictures_.end() ? std::nullopt : platform::DecodePngAsRgb(old->second);
  if (!before) return TrFormat("the previous {1} cannot be read", old_name);
  std::optional<RasterImage> now;
  try {
    // Only a digest of each screen was kept in memory, so the picture is read back from its file.
    now = platform::DecodePngAsRgb(platform::ReadFileContents(folder_ / fs::u8path(new_name)));
  } catch (const platform::FileReadError&) {
  }
  if (!now) return std::string(Tr("it cannot be read back"));
  // Equal sizes are also what lets the loop below use one index for both pictures.
  if (before->width != now->width || before->height != now->height) {
    return TrFormat("the previous one is {1} x {2}, not {3} x {4}", before->width, before->height,
                    now->width, now->height);
  }
  std::size_t differing = 0;
  // A pixel counts once, however many of its three colours differ.
  for (std::size_t i = 0; i + 2 < now->bytes.size(); i += 3) {
    if (before->bytes[i] != now->bytes[i] || before->bytes[i + 1] != now->bytes[i + 1] ||
        before->bytes[i + 2] != now->bytes[i + 2]) {
      ++differing;
    }
  }
  return Plural(differing, TrMark("{1} pixel differs"), TrMark("{1} pixels differ"));
}

// Must follow NameScreens, whose names are what CompareScreens matches by. The screens are passed
// in the order of their numbers, so the indices it returns for this replay can be used directly on
// `names_` and `changes_`.
void ReplayOutput::Compare() {
  std::vector<ComparedScreen> before, now;
  for (const auto& [name, bytes] : old_pictures_) {
    const std::optional<RasterImage> picture = platform::DecodePngAsRgb(bytes);
    // A previous picture that cannot be decoded is still passed on, without a digest, so its name
    // can be matched.
    before.push_back({name, picture ? std::optional(DigestOfRgb(*picture)) : std::nullopt});
  }
  for (std::size_t screen = 0; screen < names_.size(); ++screen) {
    now.push_back({names_[screen], taken_[screen].pixels});
  }
  const ScreenChanges changes = CompareScreens(before, now);
  changes_.assign(names_.size(), Change::None);
  for (const std::size_t screen : changes.added) {
    changes_[screen] = Change::Added;
    differences_.push_back(TrFormat("added: {1}", shown_folder_ + "/" + names_[screen]));
  }
  for (const std::size_t screen : changes.removed) {
    removed_.push_back(before[screen].name);
    differences_.push_back(TrFormat("removed: {1}", *compare_with_ + "/" + before[screen].name));
  }
  for (const ScreenChanges::Changed& changed : changes.changed) {
    changes_[changed.now] = Change::Changed;
    // The reason is kept by screen number for the caption in the index, and goes into
    // `differences_` as well.
    why_changed_[changed.now] = WhyDifferent(before[changed.before].name, names_[changed.now]);
    differences_.push_back(TrFormat("changed: {1}: {2}", shown_folder_ + "/" + names_[changed.now],
                                    why_changed_[changed.now]));
  }
  if (!changes.Any()) differences_.clear();
  summary_ = TrFormat("{1} added, {2} removed, {3} changed", changes.added.size(),
                      changes.removed.size(), changes.changed.size());
  // Cleared last, as WhyDifferent has been reading from them; they hold the bytes of whole files
  // and are not needed again.
  old_pictures_.clear();
}

// Builds the page from what NameScreens and Compare left behind and writes nothing itself. Text
// from labels, choices and messages goes through HtmlText once, and names used in links through
// Link; the lambdas return finished HTML, which must not be escaped a second time.
std::string ReplayOutput::IndexHtml(const std::string& title,
                                    const std::vector<std::string>& never_reached,
                                    const std::vector<std::string>& notes) const {
  const std::vector<MapScreen>& screens = map_.Screens();
  const std::vector<MapWay>& ways = map_.Ways();
  // The ways are sorted once by the screen they enter and the screen they leave, so that each
  // figure need not search them all. They are kept as indices into `ways`; one from the start of
  // the run has no `from` and appears only among the ways in.
  std::vector<std::vector<std::size_t>> ways_in(screens.size()), ways_out(screens.size());
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (ways[i].to < screens.size()) ways_in[ways[i].to].push_back(i);
    if (ways[i].from && *ways[i].from < screens.size()) ways_out[*ways[i].from].push_back(i);
  }
  const auto link_to = [&](std::size_t screen) {
    // The link holds the stem with its bytes escaped, while the figure's id holds it in plain
    // text: browsers decode the part after "#" before they look for the id.
    const std::string stem = Stem(names_[screen]);
    return "<a href=\"#" + Link(stem) + "\">" + HtmlText(stem) + "</a>";
  };
  // How a way is taken: the row of a menu, and the keys.
  const auto taken = [&](const MapWay& way) {
    std::string text;
    if (way.row) {
      // Rows count from 0 in the map and from 1 on the page, as in the file names.
      text += HtmlText(TrFormat("row {1}", *way.row + 1));
      if (!way.choice_text.empty()) text += " “" + HtmlText(sjis::ToUtf8(way.choice_text)) + "”";
      text += HtmlText(Tr(", "));
    }
    text += way.presses.empty()
                ? HtmlText(Tr("no key"))
                : HtmlText(TrFormat("keys {1}", scenario::PressesText(way.presses)));
    return text;
  };
  // A screen that many paths join could have a very long caption. With 15 ways in, 12 are listed
  // and "and 3 more ways in" follows.
  constexpr std::size_t kWaysListed = 12;
  const auto list_ways = [&](const std::vector<std::size_t>& listed, bool into) {
    std::string html;
    for (std::size_t k = 0; k < listed.size() && k < kWaysListed; ++k) {
      const MapWay& way = ways[listed[k]];
      html += "<br>";
      // The link and the way are HTML already; the words around them hold no markup.
      if (into) {
        html += way.from ? TrFormat("from {1}: {2}", link_to(*way.from), taken(way))
                         : TrFormat("from the start: {1}", taken(way));
      } else {
        html += TrFormat("to {1}: {2}", link_to(way.to), taken(way));
      }
    }
    if (listed.size() > kWaysListed) {
      const std::size_t more = listed.size() - kWaysListed;
      html += "<br>" + HtmlText(into ? Plural(more, TrMark("and {1} more way in"),
                                              TrMark("and {1} more ways in"))
                                     : Plural(more, TrMark("and {1} more way on"),
                                              TrMark("and {1} more ways on")));
    }
    return html;
  };

  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      HtmlText(title) +
      "</title>\n<style>\n"
      "body { font-family: sans-serif; background: #eee; }\n"
      ".map { display: flex; flex-wrap: wrap; gap: 8px; }\n"
      "figure { margin: 0; padding: 4px; background: #fff; width: 256px; }\n"
      "figure.changed { background: #f66; }\n"
      "figure.added { background: #6c6; }\n"
      "figure:target { outline: 3px solid #36c; }\n"
      "img { width: 256px; height: 176px; image-rendering: pixelated; display: block; }\n"
      "figcaption { font-size: 12px; }\n"
      "code { background: #fff; }\n"
      ".bad { color: #b00; }\n"
      "</style>\n</head>\n<body>\n<h1>" +
      HtmlText(title) + "</h1>\n<p>" +
      HtmlText(TrFormat("{1}, {2}", Plural(paths_, TrMark("{1} path"), TrMark("{1} paths")),
                        Plural(screens.size(), TrMark("{1} screen"), TrMark("{1} screens")))) +
      "</p>\n";
  for (const std::string& note : notes) html += "<p class=\"bad\">" + HtmlText(note) + "</p>\n";
  if (compare_with_) {
    html += "<p>" +
            HtmlText(differences_.empty()
                         ? TrFormat("Compared with {1}: {2}.", *compare_with_, summary_)
                         : TrFormat("Compared with {1}: {2}; added in green, changed in red.",
                                    *compare_with_, summary_)) +
            "</p>\n";
  }

  html += "<h2>" + HtmlText(Tr("Endings")) + "</h2>\n";
  if (endings_.empty()) {
    html += "<p>" + HtmlText(Tr("none reached")) + "</p>\n";
  } else {
    html += "<ul class=\"endings\">\n";
    for (const ReplayEnding& ending : endings_) {
      // `what` already names the place of the ending; the link leads to the nearest screen's
      // figure further down the page.
      html += std::string("<li") + (ending.normal ? "" : " class=\"bad\"") + ">" + "<a href=\"#" +
              Link(Stem(ending.file)) + "\">" + HtmlText(Stem(ending.file)) +
              "</a>: " + HtmlText(ending.what) + "<br>" +
              TrFormat("the shortest way there: {1}",
                       ending.presses.empty()
                           ? HtmlText(Tr("no key (kiv_replay as it is)"))
                           : "<code>--keys \"" + HtmlText(scenario::PressesText(ending.presses)) +
                                 "\"</code>");
      if (!ending.others.empty()) {
        html += "<br>" + HtmlText(Tr("also as"));
        for (const std::string& other : ending.others) {
          html += " <a href=\"#" + Link(Stem(other)) + "\">" + HtmlText(Stem(other)) + "</a>";
        }
      }
      html += "</li>\n";
    }
    html += "</ul>\n";
  }

  html += "<h2>" + HtmlText(Tr("Screens")) + "</h2>\n<div class=\"map\">\n";
  // The figures follow the distance from the start rather than the order played, in which one
  // branch of a menu may come long after the other. Screens not reached come last.
  for (const std::size_t screen : map_.ByDistance()) {
    const MapScreen& shown = screens[screen];
    const std::string& file = names_[screen];
    // `changes_` stays empty when nothing was compared, and each screen then counts as unchanged.
    const Change change = screen < changes_.size() ? changes_[screen] : Change::None;
    html += "<figure id=\"" + HtmlText(Stem(file)) + "\"" +
            (change == Change::Added     ? " class=\"added\""
             : change == Change::Changed ? " class=\"changed\""
                                         : "") +
            "><a href=\"" + Link(file) + "\"><img src=\"" + Link(file) + "\" alt=\"" +
            HtmlText(sjis::ToUtf8(shown.label)) + "\"></a>\n<figcaption><b>" +
            HtmlText(Stem(file)) + "</b><br>" + HtmlText(KindName(shown.kind)) + " · " +
            HtmlText(sjis::ToUtf8(shown.label)) +
            (shown.line > 0 ? " · " + HtmlText(TrFormat("line {1}", shown.line)) : std::string()) +
            "<br>";
    std::string switches;
    for (std::size_t k = 0; k < shown.switches_on.size(); ++k) {
      switches += (k == 0 ? "" : std::string(Tr(", "))) + std::to_string(shown.switches_on[k]);
    }
    html += HtmlText(
        TrFormat("switches on: {1}", switches.empty() ? std::string(Tr("none")) : switches));
    for (const std::string& command : shown.music) {
      html += "<br>" + HtmlText(TrFormat("music: {1}", command));
    }
    html += list_ways(ways_in[screen], true);
    html += list_ways(ways_out[screen], false);
    // Set for a screen only when a path ended there. A path that joined an earlier screen shows as
    // a way to that screen instead.
    if (shown.path_end) {
      html += std::string("<br><span") + (EndsNormally(*shown.path_end) ? "" : " class=\"bad\"") +
              ">" + HtmlText(shown.end_text) + "</span>";
    }
    if (change == Change::Added) {
      html += "<br><b>" + HtmlText(Tr("added since the previous replay")) + "</b>";
    }
    if (change == Change::Changed) {
      const auto why = why_changed_.find(screen);
      html += "<br><b>" +
              HtmlText(TrFormat("changed: {1}", why == why_changed_.end() ? "" : why->second)) +
              "</b>";
    }
    html += "</figcaption></figure>\n";
  }
  html += "</div>\n<h2>" + HtmlText(Tr("Labels never reached")) + "</h2>\n";
  if (never_reached.empty()) {
    html += "<p>" + HtmlText(Tr("none")) + "</p>\n";
  } else {
    html += "<ul>\n";
    for (const std::string& label : never_reached) html += "<li>" + HtmlText(label) + "</li>\n";
    html += "</ul>\n";
  }
  // Removed screens have no picture in this folder, so they are listed by name and not as figures.
  if (!removed_.empty()) {
    html += "<h2>" + HtmlText(Tr("Removed since the previous replay")) + "</h2>\n<ul>\n";
    for (const std::string& name : removed_) html += "<li>" + HtmlText(name) + "</li>\n";
    html += "</ul>\n";
  }
  // Says so on the page when pictures are missing beside it (the folder copied without them),
  // and notes on the page how many were shown, for whoever checks it.
  // The note's words, in the user's language, around the count the page makes.
  const std::string missing_note(Tr("{1} of the pictures are missing beside index.html"));
  // The note is split around "{1}" into two string literals with the count between them. In the
  // English text the mark is at 0, so the first literal is empty and the second starts 3 bytes on.
  // A translation without the mark is put whole before the count.
  const std::size_t count_at = missing_note.find("{1}");
  // The count waits for the page's load event, when each picture has either arrived or failed. A
  // failed one can also be `complete`, so its natural width, 0 for a broken picture, decides.
  html +=
      "<script>\n"
      "addEventListener('load', function () {\n"
      "  var shown = 0, missing = 0;\n"
      "  for (var i = 0; i < document.images.length; ++i) {\n"
      "    var picture = document.images[i];\n"
      "    if (picture.complete && picture.naturalWidth > 0) ++shown; else ++missing;\n"
      "  }\n"
      "  document.body.setAttribute('data-pictures', shown + ' shown, ' + missing + ' missing');\n"
      "  if (missing > 0) {\n"
      "    var note = document.createElement('p');\n"
      "    note.className = 'bad';\n"
      "    note.textContent = " +
      ScriptString(missing_note.substr(0, count_at)) + " + missing + " +
      ScriptString(count_at == std::string::npos ? "" : missing_note.substr(count_at + 3)) +
      ";\n"
      "    document.body.insertBefore(note, document.body.firstChild);\n"
      "  }\n"
      "});\n"
      "</script>\n";
  return html + "</body>\n</html>\n";
}

// The order matters: naming moves the pictures to their final names and collects the endings, the
// comparison reads them under those names, and the index needs the results of both. The index
// comes last and is not written when naming or the last sheet fails.
bool ReplayOutput::Finish(const std::string& title, const std::vector<std::string>& never_reached,
                          const std::vector<std::string>& notes, std::string& error) {
  if (!NameScreens(error)) return false;
  if (compare_with_) Compare();
  // The last sheet, or the only one, even empty.
  const bool sheet = (sheet_lines_ == 0 && sheets_ > 0) || WriteSheet(error);
  return sheet && WriteFile(std::string(kIndexName), IndexHtml(title, never_reached, notes), error);
}

}  // namespace kiv::author

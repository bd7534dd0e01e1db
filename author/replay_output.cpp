#include "author/replay_output.h"

#include <cctype>
#include <system_error>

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

constexpr std::size_t kLabelBytes = 40;
constexpr int kSheetColumns = 8;
constexpr std::string_view kIndexName = "index.html";
constexpr std::string_view kSheetName = "sheet.png";

std::string Html(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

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

std::string Keys(const std::vector<Press>& presses) {
  return scenario::PressesText(presses);
}

std::string PathEnding(const PathRun& path, std::string_view joined_file) {
  const std::string where = path.stops.empty()
                                ? std::string()
                                : TrFormat(" at {1} ({2})",
                                           std::string(scenario::kScriptFileName) + ":" +
                                               std::to_string(path.stops.back().line),
                                           sjis::ToUtf8(path.stops.back().label));
  switch (path.end) {
    case PathEnd::Ended:
      return TrFormat("ended{1}", where);
    case PathEnd::Joined:
      return TrFormat("goes on as {1} did: the same state", joined_file);
    case PathEnd::MenuSeenBefore:
      return TrFormat("ends{1}: the menu comes back with every switch as before", where);
    case PathEnd::ScriptError:
      return TrFormat("script error{1}: {2}", where, sjis::ToUtf8(path.error_detail));
    case PathEnd::Failure: {
      std::string box = path.failure;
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

bool EndsNormally(PathEnd end) {
  return end == PathEnd::Ended || end == PathEnd::MenuSeenBefore || end == PathEnd::Joined;
}

// The length of the longest prefix of `text` of at most `limit` bytes that does not split a
// UTF-8 character.
std::size_t Utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

// Makes the folder where need be; why it cannot be had, or nothing once it is there. An entry
// in its place that is no folder (a file, a link that leads nowhere) is never made over.
std::optional<std::string> WhyNoFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return platform::ReasonOf(error);
  if (!fs::is_directory(folder, error)) {
    return error ? platform::ReasonOf(error) : std::string(Tr("it is no folder"));
  }
  return std::nullopt;
}

}  // namespace

std::string FileNameOfLabel(std::string_view shift_jis_label) {
  if (!shift_jis_label.empty() && shift_jis_label.front() == '*') shift_jis_label.remove_prefix(1);
  std::string name = sjis::ToUtf8(shift_jis_label);
  for (char& c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("/\\:*?\"<>| ").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  name.resize(Utf8Prefix(name, kLabelBytes));
  if (name.empty() || name == "." || name == "..") name = "label";
  return name;
}

std::string StopFileName(std::size_t number, std::string_view shift_jis_label) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits + "-" + FileNameOfLabel(shift_jis_label) + ".png";
}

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
  const std::string_view digits = name.substr(kStart.size(), name.size() - 10);
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsStopFileName(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  return digits >= 4 && digits < name.size() && name[digits] == '-' && name.size() > 4 &&
         name.substr(name.size() - 4) == ".png";
}

ReplayOutput::ReplayOutput(fs::path folder, std::string shown_folder, int zoom,
                           const std::optional<std::string>& compare_with)
    : folder_(std::move(folder)),
      shown_folder_(std::move(shown_folder)),
      zoom_(zoom),
      compare_with_(compare_with) {
  if (!compare_with) return;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::u8path(*compare_with), error)) {
    const std::string name = Utf8FromPath(entry.path().filename());
    if (!IsStopFileName(name)) continue;
    // One that cannot be read (or is no regular file) is kept as no bytes at all, which the
    // comparison then reports as unreadable.
    try {
      old_pictures_[name] = platform::ReadFileContents(entry.path());
    } catch (const platform::FileReadError&) {
      old_pictures_[name].clear();
    }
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
    if (IsStopFileName(name) || name == kIndexName || IsSheetFileName(name)) {
      fs::remove(entry.path(), code);
    }
  }
  return true;
}

bool ReplayOutput::WriteFile(const std::string& name, const std::string& bytes,
                             std::string& error) {
  try {
    // A replay is made again in a moment: its files are not flushed one by one.
    platform::ReplaceFileContents(folder_ / fs::u8path(name), bytes,
                                  platform::Flush::LeftToTheSystem);
  } catch (const platform::FileReplaceError& failure) {
    error = TrFormat("cannot write {1}: {2}", shown_folder_ + "/" + name,
                     std::string_view(failure.what()));
    return false;
  }
  written_.push_back(shown_folder_ + "/" + name);
  return true;
}

bool ReplayOutput::WritePicture(const std::string& name, const RasterImage& picture,
                                std::string& error) {
  const std::string png = platform::EncodePng(picture);
  if (png.empty()) {
    error = TrFormat("cannot write {1}: {2}", shown_folder_ + "/" + name,
                     platform::PngRefusal(picture).value_or(
                         std::string(Tr("the memory ran out while it was encoded"))));
    return false;
  }
  return WriteFile(name, png, error);
}

std::string ReplayOutput::CompareWithOld(const std::string& name, const RasterImage& picture) {
  const auto old = old_pictures_.find(name);
  if (old == old_pictures_.end()) return TrFormat("the previous replay has no {1}", name);
  const std::string bytes = std::move(old->second);
  old_pictures_.erase(old);
  const std::optional<RasterImage> before = platform::DecodePngAsRgb(bytes);
  if (!before) return TrFormat("the previous {1} cannot be read", name);
  const RasterImage now = AsRgb(picture);
  if (before->width != now.width || before->height != now.height) {
    return TrFormat("the previous {1} is {2} x {3}, not {4} x {5}", name, before->width,
                    before->height, now.width, now.height);
  }
  std::size_t differing = 0;
  for (std::size_t i = 0; i < now.bytes.size(); i += 3) {
    if (before->bytes[i] != now.bytes[i] || before->bytes[i + 1] != now.bytes[i + 1] ||
        before->bytes[i + 2] != now.bytes[i + 2]) {
      ++differing;
    }
  }
  if (differing == 0) return {};
  return differing == 1 ? TrFormat("{1} pixel differs from the previous replay", differing)
                        : TrFormat("{1} pixels differ from the previous replay", differing);
}

bool ReplayOutput::AddStop(const Stop& stop, std::string& error) {
  ++screens_;
  const std::string name = StopFileName(screens_, stop.label);
  const RasterImage written = Zoomed(stop.picture, zoom_);
  if (!WritePicture(name, written, error)) return false;
  std::string differs;
  if (compare_with_) {
    differs = CompareWithOld(name, written);
    if (!differs.empty()) differences_.push_back(shown_folder_ + "/" + name + ": " + differs);
  }
  path_stops_.push_back(
      {name, stop.kind, sjis::ToUtf8(stop.label), stop.line, stop.presses, stop.music, differs});
  if (stop.state) {
    if (file_of_state_.size() <= *stop.state) file_of_state_.resize(*stop.state + 1);
    file_of_state_[*stop.state] = name;
  }
  if (!row_open_ || sheet_rows_.back().size() % kSheetColumns == 0) {
    // A new line of the sheet; when the sheet is full, the path goes on in the next one.
    if (sheet_lines_ == kSheetLines) {
      if (!WriteSheet(error)) return false;
      row_open_ = false;
    }
    if (!row_open_) sheet_rows_.emplace_back();
    row_open_ = true;
    ++sheet_lines_;
  }
  sheet_rows_.back().push_back(HalfSize(stop.picture));
  return true;
}

bool ReplayOutput::WriteSheet(std::string& error) {
  ++sheets_;
  const bool written =
      WritePicture(SheetFileName(sheets_), ContactSheet(sheet_rows_, kSheetColumns), error);
  sheet_rows_.clear();
  sheet_lines_ = 0;
  return written;
}

bool ReplayOutput::AddPath(const PathRun& path, std::string&) {
  PathEntry entry;
  entry.title = TrFormat("Path {1}", paths_.size() + 1);
  std::string chosen;
  for (std::size_t i = 0; i < path.menus.size(); ++i) {
    const MenuChoice& menu = path.menus[i];
    const std::string text =
        menu.chosen_text.empty() ? std::string(Tr("(no choice)")) : sjis::ToUtf8(menu.chosen_text);
    chosen += (chosen.empty() ? "" : " › ") + text;
  }
  if (!chosen.empty()) entry.title += ": " + chosen;
  entry.normal = EndsNormally(path.end);
  const std::string joined =
      path.joins && *path.joins < file_of_state_.size() ? file_of_state_[*path.joins] : "";
  entry.ending = PathEnding(path, joined);
  entry.stops = std::move(path_stops_);
  path_stops_.clear();
  paths_.push_back(std::move(entry));
  row_open_ = false;
  return true;
}

std::string ReplayOutput::IndexHtml(const std::string& title,
                                    const std::vector<std::string>& never_reached,
                                    const std::vector<std::string>& notes) const {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      Html(title) +
      "</title>\n<style>\n"
      "body { font-family: sans-serif; background: #eee; }\n"
      ".path { margin: 1.5em 0; }\n"
      ".row { display: flex; flex-wrap: wrap; gap: 8px; }\n"
      "figure { margin: 0; padding: 4px; background: #fff; width: 256px; }\n"
      "figure.differs { background: #f66; }\n"
      "img { width: 256px; height: 176px; image-rendering: pixelated; display: block; }\n"
      "figcaption { font-size: 12px; }\n"
      ".bad { color: #b00; }\n"
      "</style>\n</head>\n<body>\n<h1>" +
      Html(title) + "</h1>\n<p>" +
      Html(TrFormat(
          "{1}, {2}",
          paths_.size() == 1 ? TrFormat("{1} path", paths_.size())
                             : TrFormat("{1} paths", paths_.size()),
          screens_ == 1 ? TrFormat("{1} screen", screens_) : TrFormat("{1} screens", screens_))) +
      "</p>\n";
  for (const std::string& note : notes) html += "<p class=\"bad\">" + Html(note) + "</p>\n";
  if (compare_with_) {
    html += "<p>" +
            Html(differences_.empty()
                     ? std::string(Tr("Compared with the previous replay: no screen differs."))
                     : TrFormat("Compared with the previous replay: {1} differ, marked in red.",
                                differences_.size())) +
            "</p>\n";
  }
  for (const PathEntry& path : paths_) {
    html += "<section class=\"path\">\n<h2>" + Html(path.title) + "</h2>\n<p" +
            (path.normal ? "" : " class=\"bad\"") + ">" + Html(path.ending) +
            "</p>\n<div class=\"row\">\n";
    for (const Entry& stop : path.stops) {
      html += std::string("<figure") + (stop.differs.empty() ? "" : " class=\"differs\"") +
              "><a href=\"" + Html(stop.file) + "\"><img src=\"" + Html(stop.file) + "\" alt=\"" +
              Html(stop.label) + "\"></a>\n<figcaption><b>" +
              Html(stop.file.substr(0, stop.file.find('-'))) + "</b> " + Html(KindName(stop.kind)) +
              " · " + Html(stop.label) + " · " + Html(TrFormat("line {1}", stop.line));
      if (!stop.presses.empty()) html += "<br>" + Html(TrFormat("keys: {1}", Keys(stop.presses)));
      for (const std::string& command : stop.music) {
        html += "<br>" + Html(TrFormat("music: {1}", command));
      }
      if (!stop.differs.empty()) html += "<br><b>" + Html(stop.differs) + "</b>";
      html += "</figcaption></figure>\n";
    }
    html += "</div>\n</section>\n";
  }
  html += "<h2>" + Html(Tr("Labels never reached")) + "</h2>\n";
  if (never_reached.empty()) {
    html += "<p>" + Html(Tr("none")) + "</p>\n";
  } else {
    html += "<ul>\n";
    for (const std::string& label : never_reached) html += "<li>" + Html(label) + "</li>\n";
    html += "</ul>\n";
  }
  return html + "</body>\n</html>\n";
}

bool ReplayOutput::Finish(const std::string& title, const std::vector<std::string>& never_reached,
                          const std::vector<std::string>& notes, std::string& error) {
  for (const auto& [name, bytes] : old_pictures_) {
    differences_.push_back(*compare_with_ + "/" + name + ": " +
                           std::string(Tr("no stop of this replay has it")));
  }
  old_pictures_.clear();
  // The last sheet, or the only one, even empty.
  const bool sheet = (sheet_lines_ == 0 && sheets_ > 0) || WriteSheet(error);
  return sheet && WriteFile(std::string(kIndexName), IndexHtml(title, never_reached, notes), error);
}

}  // namespace kiv::author

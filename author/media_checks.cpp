/*
 * Turns the name of a picture or a piece of music into the findings about its file. Picture and
 * Music keep the result for each name, so a name that many commands use is looked up and read
 * once. Check goes from the name to the file's presence, its letter case and last its contents. A
 * refused music name or a missing file ends the check there, as the later steps need a file to
 * open; other findings add up.
 */
#include "author/media_checks.h"

#include <system_error>

#include "common/file_name_map.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "handheld/bmp_loader.h"
#include "platform/file_read.h"
#include "platform/music_file_name.h"

namespace kiv::author {

namespace {

// The music the sequencer reads is at most this large; a larger file does not play.
constexpr std::uintmax_t kMaxMusicFileBytes = 16 * 1024 * 1024;
constexpr int kScreenWidth = 128;
constexpr int kScreenHeight = 88;

// The parts of a name between "\" and "/", as the file-name mapping splits it.
std::vector<std::string> NameParts(std::string_view utf8) {
  // Empty parts are dropped, so a doubled separator adds none: "bg//forest.bmp" gives "bg" and
  // "forest.bmp".
  std::vector<std::string> parts;
  std::string part;
  for (char c : utf8) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string holds unspecified text, so it is emptied before the next part is
      // gathered.
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Counts the depth below the scenario folder and stops at the first step above it, even if later
// parts lead back in: "bg/../a.bmp" goes 1, 0, 1 and stays; "bg/../../a.bmp" goes 1, 0, -1 and
// leaves.
bool LeavesFolder(const std::vector<std::string>& parts) {
  int depth = 0;
  for (const std::string& part : parts) {
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (part != ".") {
      ++depth;
    }
  }
  return false;
}

// Whether the mapping found some part of the name only through another letter case. The
// mapping takes one entry per part; an entry is the part as written when its name is the
// part, or the part's Shift-JIS bytes (as archives from Japanese Windows unpack).
bool FoundInAnotherCase(const std::filesystem::path& mapped,
                        const std::vector<std::string>& parts) {
  std::vector<std::string> entries;
  for (const std::filesystem::path& entry : mapped) entries.push_back(Utf8FromPath(entry));
  if (entries.size() < parts.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Lined up from the end, since the folder's own entries may come first: with 5 entries and 2
    // parts, part 0 is held against entry 3 and part 1 against entry 4.
    const std::string& entry = entries[entries.size() - parts.size() + i];
    if (entry != parts[i] && sjis::ToUtf8(entry) != parts[i]) return true;
  }
  return false;
}

// Each FileReadError becomes an empty result, so the caller cannot tell the causes apart and its
// message names both.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file) {
  try {
    const std::string bytes = platform::ReadFileContents(file, kMaxMusicFileBytes);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  } catch (const platform::FileReadError&) {
    return std::nullopt;
  }
}

}  // namespace

const std::vector<Finding>& MediaChecks::Picture(const std::string& name) {
  auto found = pictures_.find(name);
  if (found == pictures_.end()) found = pictures_.emplace(name, Check(name, true)).first;
  return found->second;
}

// Kept apart from the pictures, since one name can stand for both a .bmp and a .mid, with
// different findings.
const std::vector<Finding>& MediaChecks::Music(const std::string& name) {
  auto found = music_.find(name);
  if (found == music_.end()) found = music_.emplace(name, Check(name, false)).first;
  return found->second;
}

std::vector<Finding> MediaChecks::Check(const std::string& name, bool picture) const {
  std::vector<Finding> findings;
  const std::string file_name = name + (picture ? ".bmp" : ".mid");
  const std::string shown_name = "\"" + sjis::ToUtf8(name) + "\"";
  const std::string quoted =
      picture ? TrFormat("picture {1}", shown_name) : TrFormat("music {1}", shown_name);
  const std::vector<std::string> parts = NameParts(sjis::ToUtf8(file_name));
  if (LeavesFolder(parts)) {
    // The check goes on after this warning: the file may also be missing or fail to load, and that
    // is reported too.
    findings.push_back(
        {Severity::Warning, TrFormat("{1} lies outside the scenario folder: the monitor opens it, "
                                     "the handheld cannot reach it",
                                     quoted)});
  }

  const std::filesystem::path mapped = MapScriptFileName(folder_, file_name);
  const std::string shown = GenericUtf8FromPath(mapped.lexically_relative(folder_));
  if (!picture) {
    // A name the music device refuses never plays, whether or not a file of that name is there.
    if (const std::optional<std::string> refusal = platform::MusicFileRefusal(mapped)) {
      findings.push_back(
          {Severity::Error, TrFormat("{1} cannot be opened: {2}", quoted, *refusal)});
      return findings;
    }
  }
  std::error_code error;
  // With an error code passed, a failed query does not throw but yields false, and so counts as
  // not found, as a directory does.
  if (!std::filesystem::is_regular_file(mapped, error)) {
    findings.push_back(
        {Severity::Error, TrFormat("{1} is not found (looked for {2})", quoted, shown)});
    return findings;
  }
  if (FoundInAnotherCase(mapped, parts)) {
    findings.push_back(
        {Severity::Warning,
         TrFormat("{1} is found only as {2}, in another letter case", quoted, shown)});
  }

  if (picture) {
    try {
      const handheld::Surface loaded = handheld::LoadBmp(mapped, sjis::ToUtf8(file_name));
      // A picture of another size has still loaded, so this is a warning; a PictureError becomes
      // an error with the loader's reason.
      if (loaded.width != kScreenWidth || loaded.height != kScreenHeight) {
        findings.push_back(
            {Severity::Warning, TrFormat("{1} is {2} x {3}, not the screen's 128 x 88", quoted,
                                         loaded.width, loaded.height)});
      }
    } catch (const handheld::PictureError& failure) {
      findings.push_back({Severity::Error, TrFormat("{1} does not load: {2}", quoted,
                                                    std::string_view(failure.what()))});
    }
  } else {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(mapped);
    if (!bytes) {
      findings.push_back({Severity::Error,
                          TrFormat("{1} does not load: {2} cannot be read or is larger than 16 MB",
                                   quoted, shown)});
    } else if (!midi_(*bytes)) {
      findings.push_back(
          {Severity::Error,
           TrFormat("{1} does not play: {2} is no whole MIDI file of format 0, 1 or 2", quoted,
                    shown)});
    }
  }
  return findings;
}

}  // namespace kiv::author

#pragma once

// What a replay leaves in its folder: NNNN-label.png for every stop in the order played, each
// written as it is taken; index.html with every screen, its label, line, keys and music, one
// row per path; and the contact sheet sheet.png, continued on sheet-2.png, sheet-3.png, ...
// every kSheetLines lines of pictures, so that the pictures held at once stay few however long
// the replay. With a previous replay to compare with, the screens that differ from it pixel for
// pixel.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "author/replay_path.h"
#include "author/replay_pictures.h"

namespace kiv::author {

// A label as part of a file name: without its "*", in UTF-8, with the characters that file
// names cannot hold (or that a shell would trip on) as "_", at most 40 bytes.
std::string FileNameOfLabel(std::string_view shift_jis_label);

// "0007-forest.png".
std::string StopFileName(std::size_t number, std::string_view shift_jis_label);

// Whether a file name is one a replay writes for its stops.
bool IsStopFileName(std::string_view name);

// The lines of one contact sheet, each of up to 8 pictures of one path.
inline constexpr std::size_t kSheetLines = 64;

// "sheet.png" for the first, "sheet-2.png" for the second, ...
std::string SheetFileName(std::size_t number);
bool IsSheetFileName(std::string_view name);

class ReplayOutput {
 public:
  // `shown_folder` is how the report names the output folder. With `compare_with`, the stop
  // pictures found there (read now, so it may be the output folder itself) are what each new
  // picture is compared with.
  ReplayOutput(std::filesystem::path folder, std::string shown_folder, int zoom,
               const std::optional<std::string>& compare_with);

  // Removes what an earlier replay left in the folder (its stop pictures, index and sheet,
  // nothing else), creating the folder if need be; false, with the reason, when that fails.
  bool Prepare(std::string& error);

  // Writes a stop's picture as it is taken, as one of the path being played; false, with the
  // reason, when a file cannot be written.
  bool AddStop(const Stop& stop, std::string& error);
  // The path whose stops were the ones added since the last path.
  bool AddPath(const PathRun& path, std::string& error);

  // The index and the contact sheet, with the labels never reached and the notes on limits.
  bool Finish(const std::string& title, const std::vector<std::string>& never_reached,
              const std::vector<std::string>& notes, std::string& error);

  std::size_t Screens() const { return screens_; }
  std::size_t Paths() const { return paths_.size(); }
  std::size_t Sheets() const { return sheets_; }
  const std::vector<std::string>& Written() const { return written_; }
  // The stops that differ from the previous replay, as the terminal lists them; and the old
  // stop pictures no stop of this replay has.
  const std::vector<std::string>& Differences() const { return differences_; }

 private:
  struct Entry {
    std::string file;
    StopKind kind;
    std::string label;  // UTF-8
    int line;
    std::vector<Press> presses;
    std::vector<std::string> music;
    std::string differs;  // why it differs from the previous replay; empty when the same
  };
  struct PathEntry {
    std::string title;  // UTF-8: the choices that make it
    std::string ending;
    bool normal = true;
    std::vector<Entry> stops;
  };

  // Each file through a crash-safe replacement; false, with the file and the reason, when it
  // cannot be written.
  bool WriteFile(const std::string& name, const std::string& bytes, std::string& error);
  bool WritePicture(const std::string& name, const RasterImage& picture, std::string& error);
  std::string CompareWithOld(const std::string& name, const RasterImage& picture);
  bool WriteSheet(std::string& error);
  std::string IndexHtml(const std::string& title, const std::vector<std::string>& never_reached,
                        const std::vector<std::string>& notes) const;

  std::filesystem::path folder_;
  std::string shown_folder_;
  int zoom_;
  std::optional<std::string> compare_with_;
  std::map<std::string, std::string> old_pictures_;  // file name -> PNG bytes
  std::vector<PathEntry> paths_;
  std::vector<Entry> path_stops_;  // of the path being played
  // The sheet being filled: a row of thumbnails per path, the last one that of the path being
  // played once it has a picture.
  std::vector<std::vector<RasterImage>> sheet_rows_;
  std::size_t sheet_lines_ = 0;
  bool row_open_ = false;
  std::size_t sheets_ = 0;  // written
  std::vector<std::string> written_;
  std::vector<std::string> differences_;
  std::vector<std::string> file_of_state_;  // exploring: each state's picture, by its number
  std::size_t screens_ = 0;
};

}  // namespace kiv::author

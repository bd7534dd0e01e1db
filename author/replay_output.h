#pragma once

// What a replay leaves in its folder: a picture of every screen, named by what it is
// (replay_names.h) and written as it is taken, under a passing name until the replay knows the
// shortest way to each screen; index.html, the map of the screens: each screen once, with the
// ways into it and out of it, the switches on there, its label and line, and every ending with
// the shortest keys from the start; and the contact sheet sheet.png, continued on
// sheet-2.png, sheet-3.png, ... every kSheetLines lines of pictures, so that the pictures held
// at once stay few however long the replay. With a previous replay to compare with, the
// screens added, removed and changed since.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "author/replay_compare.h"
#include "author/replay_explore.h"
#include "author/replay_map.h"
#include "author/replay_path.h"
#include "author/replay_pictures.h"

namespace kiv::author {

// The lines of one contact sheet, each of up to 8 pictures of one path.
inline constexpr std::size_t kSheetLines = 64;

// "sheet.png" for the first, "sheet-2.png" for the second, ...
std::string SheetFileName(std::size_t number);
bool IsSheetFileName(std::string_view name);

// An ending of the scenario the replay reached (a place where, and a way how, a path ended),
// and the shortest presses there from the start.
struct ReplayEnding {
  std::string file;  // its screen nearest the start
  std::string what;  // how the path ended there, UTF-8
  bool normal = true;
  std::vector<Press> presses;
  std::vector<std::string> others;  // its other screens: reached with other switches, say
};

class ReplayOutput {
 public:
  // `shown_folder` is how the report names the output folder. With `compare_with`, the screen
  // pictures found there (read now, so it may be the output folder itself) are what the new
  // screens are compared with.
  ReplayOutput(std::filesystem::path folder, std::string shown_folder, int zoom,
               const std::optional<std::string>& compare_with);
  // A replay that stopped before its screens were named (a file that could not be written)
  // takes its pictures under their passing names away with it.
  ~ReplayOutput();
  ReplayOutput(const ReplayOutput&) = delete;
  ReplayOutput& operator=(const ReplayOutput&) = delete;

  // Whether the folder to compare with could be read; why not when it could not.
  const std::optional<std::string>& CompareProblem() const { return compare_problem_; }

  // Removes what an earlier replay left in the folder (its screen pictures, index and sheets,
  // nothing else), creating the folder if need be; false, with the reason, when that fails.
  bool Prepare(std::string& error);

  // Writes a stop's picture as it is taken, as one of the path being played; false, with the
  // reason, when a file cannot be written.
  bool AddStop(const Stop& stop, std::string& error);
  // The path whose stops were the ones added since the last path.
  bool AddPath(const PathRun& path, const PathPlace& place, std::string& error);

  // Names the screens, compares them with the previous replay, and writes the index and the
  // last contact sheet, with the labels never reached and the notes on limits.
  bool Finish(const std::string& title, const std::vector<std::string>& never_reached,
              const std::vector<std::string>& notes, std::string& error);

  std::size_t Screens() const { return taken_.size(); }
  std::size_t Paths() const { return paths_; }
  std::size_t Sheets() const { return sheets_; }
  // Once finished: the screens' files by number, and the endings reached.
  const std::vector<std::string>& ScreenFiles() const { return names_; }
  const std::vector<ReplayEnding>& Endings() const { return endings_; }
  // Once finished and compared: a line for each screen added, removed or changed, and the
  // summary; empty when no screen differs or nothing was compared.
  const std::vector<std::string>& Differences() const { return differences_; }
  // "N added, N removed, N changed"; empty when nothing was compared.
  const std::string& Summary() const { return summary_; }

 private:
  struct Taken {
    std::string passing_name;  // the file's name until the screens are named
    PixelDigest pixels;        // of the picture as written
  };
  enum class Change { None, Added, Changed };

  // Each file through a crash-safe replacement; false, with the file and the reason, when it
  // cannot be written.
  bool WriteFile(const std::string& name, const std::string& bytes, std::string& error);
  bool WritePicture(const std::string& name, const RasterImage& picture, std::string& error);
  bool WriteSheet(std::string& error);
  bool NameScreens(std::string& error);
  void Compare();
  std::string WhyDifferent(const std::string& old_name, const std::string& new_name) const;
  std::string IndexHtml(const std::string& title, const std::vector<std::string>& never_reached,
                        const std::vector<std::string>& notes) const;

  std::filesystem::path folder_;
  std::string shown_folder_;
  int zoom_;
  std::optional<std::string> compare_with_;
  std::optional<std::string> compare_problem_;
  std::map<std::string, std::string> old_pictures_;  // file name -> PNG bytes
  ReplayMap map_;
  std::vector<Taken> taken_;
  std::size_t paths_ = 0;
  // The sheet being filled: a row of thumbnails per path, the last one that of the path being
  // played once it has a picture.
  std::vector<std::vector<RasterImage>> sheet_rows_;
  std::size_t sheet_lines_ = 0;
  bool row_open_ = false;
  std::size_t sheets_ = 0;          // written
  std::vector<std::string> names_;  // once named
  std::size_t named_ = 0;           // screens whose files have their names
  std::vector<ReplayEnding> endings_;
  std::vector<Change> changes_;                     // by screen
  std::map<std::size_t, std::string> why_changed_;  // by screen
  std::vector<std::string> removed_;                // file names in the previous replay
  std::vector<std::string> differences_;
  std::string summary_;
};

}  // namespace kiv::author

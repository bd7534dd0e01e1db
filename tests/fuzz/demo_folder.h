#pragma once

// A scenario folder holding the demo's pictures and music, made once per process by the
// targets that play or check scripts, so their media paths run on real files.

#include <filesystem>

#include "demo_music.h"
#include "demo_pictures.h"
#include "fuzz_support.h"
#include "tools/midi_writer.h"

namespace kiv::fuzz {

class DemoFolder {
 public:
  DemoFolder() {
    for (const auto& [name, bytes] : kiv::demo::DemoPictures())
      WriteFile(folder_.path() / name, bytes);
    WriteFile(folder_.path() / "theme.mid", kiv::tools::WriteMidi(kiv::demo::ThemeSong()));
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

}  // namespace kiv::fuzz

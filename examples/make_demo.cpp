// Writes the demo scenario into a folder: the script, its music and its pictures, all made
// here, so the demo needs no file from anywhere else.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "demo_music.h"
#include "demo_pictures.h"
#include "demo_script.h"
#include "tools/midi_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), std::streamsize(bytes.size()));
  stream.close();
  if (!stream) std::cerr << "make_demo: cannot write " << file << '\n';
  return bool(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  bool ok = WriteFile(folder / "kiv_sce.txt", kiv::demo::DemoScript());
  ok = WriteFile(folder / "theme.mid", kiv::tools::WriteMidi(kiv::demo::ThemeSong())) && ok;
  for (const auto& [name, bytes] : kiv::demo::DemoPictures()) {
    ok = WriteFile(folder / name, bytes) && ok;
  }
  return ok ? 0 : 1;
}

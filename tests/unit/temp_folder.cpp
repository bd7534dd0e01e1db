/*
 * Gives a test a folder of its own: the constructor makes it under a name of its own and the
 * destructor removes the whole tree. Write and Read take names relative to it and pass bytes
 * through unchanged, with no line-end translation.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "common/utf8_path.h"

namespace kiv::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  // The random number keeps test processes apart, the counter the folders within one process.
  path_ = fs::temp_directory_path() /
          ("kiv-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code error;
  // Without its owner's rights the folder could not be listed or emptied. The error code keeps the
  // destructor from throwing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
#if defined(_WIN32)
  // Windows removes no read-only file: the tests make some.
  for (fs::recursive_directory_iterator entry(path_, error), end; !error && entry != end;
       entry.increment(error)) {
    // Setting permissions follows a link and would change its target, perhaps outside this folder.
    if (!entry->is_symlink(error)) {
      fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, error);
    }
  }
#endif
  fs::remove_all(path_, error);
}

void TempFolder::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream stream(path_ / PathFromUtf8(name), std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), std::streamsize(bytes.size()));
  if (!stream) ADD_FAILURE() << "cannot write " << name;
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream stream(path_ / PathFromUtf8(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace kiv::testing

// The player of a published page: the monitor's interpreter on the browser's desktop. The page
// puts the scenario's files into the folder kScenarioFolder before the player starts; the
// script is there as kiv_sce.kvz, which is decoded here, in memory, to the kiv_sce.txt the
// interpreter reads.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <string>

#include "encoder/kvz_decoder.h"
#include "handheld/mod_duvix.h"
#include "platform/web/web_platform.h"
#include "scenario/monitor.h"
#include "scenario/run_observer.h"

namespace {

constexpr const char* kScenarioFolder = "/scenario";

// Writes kiv_sce.txt from kiv_sce.kvz; a folder without a kvz is left for the interpreter to
// report as a missing script.
void DecodeScript(const std::filesystem::path& folder) {
  std::ifstream in(folder / "kiv_sce.kvz", std::ios::binary);
  if (!in) return;
  const std::string kvz{std::istreambuf_iterator<char>(in), {}};
  const auto script = kiv::encoder::DecodeKvz(kvz);
  if (!script) return;
  std::ofstream out(folder / "kiv_sce.txt", std::ios::binary | std::ios::trunc);
  out.write(script->data(), std::streamsize(script->size()));
}

// Tells the page of every wait as it begins, the screen of the wait already shown.
class WaitNotes final : public kiv::scenario::RunObserver {
 public:
  explicit WaitNotes(kiv::platform::WebPlatform& platform) : platform_(platform) {}
  void WaitBegan(const kiv::scenario::Module1&, const kiv::scenario::WaitBegin& wait) override {
    platform_.NoteWaitBegan(KindName(wait.kind));
  }

 private:
  static const char* KindName(kiv::scenario::WaitKind kind) {
    using kiv::scenario::WaitKind;
    switch (kind) {
      case WaitKind::Page:
        return "page";
      case WaitKind::Menu:
        return "menu";
      case WaitKind::ErrorScreen:
        return "error";
      case WaitKind::Notice:
        return "notice";
      case WaitKind::Delay:
        return "delay";
      case WaitKind::End:
        return "end";
    }
    return "other";
  }
  kiv::platform::WebPlatform& platform_;
};

}  // namespace

int Play() {
  const std::filesystem::path folder = kScenarioFolder;
  try {
    DecodeScript(folder);
    kiv::platform::WebPlatform platform;
    WaitNotes notes(platform);
    const int status = kiv::scenario::RunMonitor(platform, folder, &notes);
    // A main that has waited returns into the browser's event loop, not to the runtime that
    // called it, which would never learn the status: the page is told here.
    platform.NoteRunEnded(status);
    return status;
  } catch (const std::bad_alloc&) {
    std::cerr << kiv::handheld::kWindowCaption << ": not enough memory to play kiv_sce.txt\n";
    return 1;
  } catch (const std::exception& failure) {
    std::cerr << kiv::handheld::kWindowCaption << ": " << failure.what() << '\n';
    return 1;
  }
}

int main() {
  return Play();
}

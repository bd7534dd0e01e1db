#pragma once

// The author's inspector (F3): a listener of the run that keeps what the panel beside the
// screen shows, and the panel itself, served by the handheld at each pump of the window. It
// learns everything from the run's observer and from the music device's own answer, so the
// scenario's frames, pace and pad are the same whether the panel is shown or not: it draws on a
// surface of its own, never the back buffer, and sets no wake of its own (a switch's mark
// goes at the first pump after its second, and the monitor pumps at least once a second).
// It outlives the runs of a reload: a panel that is shown stays shown for the new run.

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "handheld/author_panel.h"
#include "handheld/glyph_font.h"
#include "platform/platform.h"
#include "scenario/inspector_view.h"
#include "scenario/journal.h"
#include "scenario/run_observer.h"

namespace kiv::scenario {

class Inspector final : public RunObserver, public handheld::AuthorPanel {
 public:
  // How long a switch that took another value stays marked, in the monitor's milliseconds.
  static constexpr std::uint32_t kChangeMarkMs = 1000;
  // How often a shown panel asks the music device again and lets marks fade, at the least.
  static constexpr std::uint32_t kRefreshMs = 1000;
  // How often, at the most, a run that keeps changing what the panel shows has it drawn.
  static constexpr std::uint32_t kFrameMs = 16;

  explicit Inspector(platform::Platform& platform) : platform_(platform) {}

  // The face the panel is lettered in; without one (before the first run opens it) the panel
  // is not drawn.
  void SetFont(handheld::GlyphFont* font) { font_ = font; }

  // The journal whose length the panel shows; without one, the waits this run has ended.
  void SetJournal(const Journal* journal) { journal_ = journal; }

  bool Shown() const { return shown_; }
  // What the panel shows at `now`, asking the music device for the state of a music started.
  InspectorView View(std::uint32_t now);

  void Serve(bool toggled, std::uint32_t now) override;

  void RunStarted(const Module1& run) override;
  void RunEnding(const Module1& run) override;
  void RunFailed(const Module1& run) override;
  void WaitBegan(const Module1& run, const WaitBegin& wait) override;
  void WaitEnded(const Module1& run, const WaitEnd& end) override;
  void LabelEntered(const Module1& run, const LabelEntry& entry) override;
  void SwitchChanged(const Module1& run, int number, std::uint8_t value) override;
  void PictureShown(const Module1& run, std::string_view name) override;
  void MusicStarted(const Module1& run, std::string_view name,
                    const std::filesystem::path& file) override;
  void MusicStopped(const Module1& run) override;

 private:
  // Notes that the run (which stays alive until it ends) changed what the panel shows.
  void Follow(const Module1& run);
  // Takes the label, line and switches the run stands at now.
  void Keep(const Module1& run);
  // Draws and presents the panel as it stands at `now`, while it is shown.
  void Draw(std::uint32_t now);

  platform::Platform& platform_;
  handheld::GlyphFont* font_ = nullptr;
  const Journal* journal_ = nullptr;
  const Module1* run_ = nullptr;  // the run going on, read when the panel is drawn
  InspectorView view_;            // all but the marks and the device's music state
  std::array<std::uint32_t, kSwitchCount> changed_at_{};
  std::bitset<kSwitchCount> ever_changed_;
  bool shown_ = false;
  bool changed_ = true;  // something the panel shows changed since it was drawn
  std::uint32_t drawn_at_ = 0;
  std::optional<std::uint32_t> fade_at_;  // when the first mark shown is due to go
};

}  // namespace kiv::scenario

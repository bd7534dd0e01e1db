#include "scenario/inspector.h"

#include "scenario/inspector_panel.h"
#include "scenario/module1.h"

namespace kiv::scenario {

InspectorView Inspector::View(std::uint32_t now) {
  if (run_ != nullptr) Keep(*run_);
  InspectorView view = view_;
  for (std::size_t number = 0; number < kSwitchCount; ++number) {
    // Modulo 2^32, as every span of the monitor's clock.
    view.recently_changed[number] =
        ever_changed_[number] && std::uint32_t(now - changed_at_[number]) < kChangeMarkMs;
  }
  if (view.music_state == MusicState::Playing) {
    switch (platform_.Music().Mode()) {
      case platform::MusicMode::Playing:
        break;
      case platform::MusicMode::Stopped:
        view.music_state = MusicState::AtItsEnd;
        break;
      case platform::MusicMode::NotOpen:
        view.music_state = MusicState::Silent;
        break;
      case platform::MusicMode::Other:
        view.music_state = MusicState::Other;
        break;
    }
  }
  return view;
}

void Inspector::Serve(bool toggled, std::uint32_t now) {
  if (toggled) {
    shown_ = !shown_;
    if (!shown_) {
      platform_.HidePanel();
      return;
    }
    changed_ = true;
  }
  const std::uint32_t since = std::uint32_t(now - drawn_at_);
  // A run that pumps at every command is drawn at most once a frame; what it leaves pending
  // shows at the next pump, or at once when it begins to wait.
  const bool faded = fade_at_ && std::int32_t(now - *fade_at_) >= 0;
  if (!toggled && !faded && since < (changed_ ? kFrameMs : kRefreshMs)) return;
  Draw(now);
}

void Inspector::Draw(std::uint32_t now) {
  if (!shown_ || font_ == nullptr) return;
  const InspectorView view = View(now);
  platform_.PresentPanel(DrawInspectorPanel(view, *font_).pixels);
  changed_ = false;
  drawn_at_ = now;
  // The first mark to go, which the first pump from then on takes away.
  fade_at_.reset();
  for (std::size_t number = 0; number < kSwitchCount; ++number) {
    if (!view.recently_changed[number]) continue;
    const std::uint32_t fade = changed_at_[number] + kChangeMarkMs;
    if (!fade_at_ || std::int32_t(fade - *fade_at_) < 0) fade_at_ = fade;
  }
}

void Inspector::Follow(const Module1& run) {
  run_ = &run;
  changed_ = true;
}

void Inspector::Keep(const Module1& run) {
  // The line is counted only here, when the panel is drawn: the run never counts it for a
  // panel nobody looks at.
  view_.label = run.CurrentLabel();
  // At the error screen, the line it names: where the mistake was made, not where the search
  // for a missing label gave up.
  const bool error_screen = view_.wait && view_.wait->kind == WaitKind::ErrorScreen;
  view_.line = error_screen ? run.ErrorScreenLine() : run.ScriptLine();
  view_.switches = run.Switches();
  if (journal_ != nullptr) view_.journal_waits = journal_->entries.size();
}

void Inspector::RunStarted(const Module1& run) {
  // A new run (a start or a reload) begins from a clean state, and so does what it shows.
  view_ = {};
  ever_changed_.reset();
  Follow(run);
}

void Inspector::RunEnding(const Module1& run) {
  Keep(run);
  run_ = nullptr;
}

void Inspector::RunFailed(const Module1& run) {
  RunEnding(run);
}

void Inspector::WaitBegan(const Module1& run, const WaitBegin& wait) {
  view_.wait = InspectorView::Wait{wait.kind, wait.rows, wait.ms};
  Follow(run);
  // The screen of the wait is shown: the panel says at once what it waits for.
  Draw(platform_.GetTickCount());
}

void Inspector::WaitEnded(const Module1& run, const WaitEnd&) {
  view_.wait.reset();
  ++view_.journal_waits;
  Follow(run);
}

void Inspector::LabelEntered(const Module1& run, const LabelEntry&) {
  Follow(run);
}

void Inspector::SwitchChanged(const Module1& run, int number, std::uint8_t) {
  if (number >= 0 && number < int(kSwitchCount)) {
    changed_at_[std::size_t(number)] = platform_.GetTickCount();
    ever_changed_.set(std::size_t(number));
  }
  Follow(run);
}

void Inspector::PictureShown(const Module1& run, std::string_view name) {
  view_.picture = name;
  Follow(run);
}

void Inspector::MusicStarted(const Module1& run, std::string_view name,
                             const std::filesystem::path&) {
  view_.music = name;
  view_.music_state = MusicState::Playing;
  Follow(run);
}

void Inspector::MusicStopped(const Module1& run) {
  view_.music_state = MusicState::Stopped;
  Follow(run);
}

}  // namespace kiv::scenario

#pragma once

// The run's observer: what the interpreter (and, through the handheld's part of it, the pad)
// does, told to one listener as it happens, so that the author's tools follow a run without
// inferring anything from the screen, the pad's queries or the script's lines. Nobody listens
// unless the monitor is given an observer: the monitor's own run pays a pointer test at each
// place that tells, nothing more, and a listener is given only what the run has at hand. Every
// event comes with the interpreter, read-only: its line (counted only when asked), its label,
// its switches.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "handheld/handheld_observer.h"
#include "handheld/pad.h"

namespace kiv::scenario {

class Module1;

enum class WaitKind {
  Page,         // a page of a message waits for A, or for a save or load request
  Menu,         // a menu waits for its choice
  ErrorScreen,  // the error screen waits for A; the run ends after it
  Notice,       // the notice of a save or a load stays for its two seconds
  Delay,        // a "/delay" of more than no time
  End,          // the script is over ("/exit" or its last field): the run ends next
};

// A wait as it begins: the window already shows what the player sees through it, and the pad
// has not been sampled for it yet.
struct WaitBegin {
  explicit WaitBegin(WaitKind kind, std::int32_t ms = 0) : kind(kind), ms(ms) {}
  WaitBegin(std::span<const std::string> choices, int rows, int cursor)
      : kind(WaitKind::Menu), choices(choices), rows(rows), cursor(cursor) {}

  WaitKind kind = WaitKind::Page;
  // A menu: its choice texts (Shift-JIS; none in a menu without choices), the rows its cursor
  // moves over (at least one) and the row the cursor stands on.
  std::span<const std::string> choices;
  int rows = 0;
  int cursor = 0;
  // A notice or a delay: how long it lasts, in milliseconds.
  std::int32_t ms = 0;
};

// What ended a wait. A wait that the end of the run cuts short (a closed window, a reload) and
// the wait of the end itself have none.
struct WaitEnd {
  explicit WaitEnd(WaitKind kind, handheld::PadBits pad = 0) : kind(kind), pad(pad) {}

  WaitKind kind = WaitKind::Page;
  handheld::PadBits pad = 0;  // the sampling that ended a page, a menu or the error screen
  int request = 0;            // a page: 0 for A, 1 for the save request, 2 for the load request
  int chosen = 0;             // a menu: the row chosen
};

// A label the run enters: by a jump (of "/go", "/if", a menu, a save or a load, or the first
// one to "*init"), or passed in sequence by the command loop.
struct LabelEntry {
  // Passed in sequence.
  explicit LabelEntry(std::string_view label) : label(label) {}
  // Reached by a jump.
  LabelEntry(std::string_view label, std::optional<std::size_t> jumped_from)
      : label(label), by_jump(true), jumped_from(jumped_from) {}

  std::string_view label;  // Shift-JIS, "*" included
  bool by_jump = false;
  // Where the jump was asked for: the offset of the field read last before the search (the
  // command's last field); nothing for the first jump and for a label passed in sequence.
  std::optional<std::size_t> jumped_from;
};

class RunObserver : public handheld::HandheldObserver {
 public:
  // The interpreter of a new run exists (also after a reload), before its first field.
  virtual void RunStarted(const Module1& /*run*/) {}
  // The run ends through Shutdown: the script's end, the error screen's A, a close, a reload.
  virtual void RunEnding(const Module1& /*run*/) {}
  // An uncaught failure, before its message box, while its line and label are still there.
  virtual void RunFailed(const Module1& /*run*/) {}

  virtual void WaitBegan(const Module1& /*run*/, const WaitBegin& /*wait*/) {}
  virtual void WaitEnded(const Module1& /*run*/, const WaitEnd& /*end*/) {}
  virtual void LabelEntered(const Module1& /*run*/, const LabelEntry& /*entry*/) {}
  // A switch that took another value ("/on", "/off", a load); the run's switches already hold it.
  virtual void SwitchChanged(const Module1& /*run*/, int /*number*/, std::uint8_t /*value*/) {}
  // "/pic" drew the picture of this file name (Shift-JIS, as the script names it, with ".bmp").
  virtual void PictureShown(const Module1& /*run*/, std::string_view /*name*/) {}
  // "/bgm" started the music of `name` (Shift-JIS, as the script names it), found as `file`;
  // "/!" stopped it. The music's own restarts at its end are the handheld's, not told.
  virtual void MusicStarted(const Module1& /*run*/, std::string_view /*name*/,
                            const std::filesystem::path& /*file*/) {}
  virtual void MusicStopped(const Module1& /*run*/) {}

 protected:
  ~RunObserver() = default;
};

}  // namespace kiv::scenario

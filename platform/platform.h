#pragma once

// What the desktop gives the imitated handheld: one window showing finished pixels, the
// keyboard, a millisecond clock, message boxes, a music device and wave sounds. The handheld
// layer draws every pixel itself; a backend only shows them. The backends: the SDL window on
// Linux, the Win32 window on Windows, and the headless one the tests drive.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kiv::platform {

// The drawing area: the handheld's 128 x 88 screen at twice its size.
inline constexpr int kWindowWidth = 256;
inline constexpr int kWindowHeight = 176;

// The author's inspector (F3): a panel of kPanelWidth x kWindowHeight pixels that the window
// shows to the right of the drawing area, never part of the handheld's screen.
inline constexpr int kPanelWidth = 256;

// One window pixel, 0x00RRGGBB.
using Pixel = std::uint32_t;

// One pixel of the window's icon, 0xAARRGGBB: unlike the drawing area, an icon has clear parts
// through which the desktop behind it shows.
using IconPixel = std::uint32_t;

// A pace that nothing of the caller's own limits.
inline constexpr std::uint32_t kNoWaitLimit = UINT32_MAX;

// The keys that make up the handheld's pad.
enum class Key { Left, Right, Up, Down, Z, X, C, Ctrl, Shift };

enum class MessageIcon { None, Information, Warning, Error };

// How a wave sound plays: looping in the background, once in the background, or once while
// the caller waits.
enum class WaveMode { Loop, Once, Wait };

// What one pump of the window's events found. Besides a close request, the author's keys of
// the desktop window, which are never pad keys: F5 asks for the script to be read again and
// played to where the author stood, Shift+F5 for it to be played from its start with a clean
// state, F3 for the inspector beside the screen to be shown or hidden, F6 for reloading on
// every save of the script to be turned on or off, F8 for the journal of the player's answers
// so far, F12 for a picture of the screen. F2, the zoom, is the window's own business (it
// scales what it shows, never the back buffer) and is not reported.
struct PumpResult {
  bool close_requested = false;
  bool reload_requested = false;
  bool restart_requested = false;
  bool inspector_toggled = false;
  bool watch_toggled = false;
  bool journal_requested = false;
  bool screenshot_requested = false;

  // What two pumps found together: a toggle asked for twice is asked for twice, and undoes
  // itself.
  PumpResult& operator|=(const PumpResult& later) {
    close_requested |= later.close_requested;
    reload_requested |= later.reload_requested;
    restart_requested |= later.restart_requested;
    inspector_toggled ^= later.inspector_toggled;
    watch_toggled ^= later.watch_toggled;
    journal_requested |= later.journal_requested;
    screenshot_requested |= later.screenshot_requested;
    return *this;
  }
};

// What the music device says of its music.
enum class MusicMode {
  NotOpen,  // nothing is open: no music was opened, or its open failed
  Stopped,  // open and still: not started yet, stopped, or played to its end
  Playing,
  Other,  // anything else the system's sequencer answers (paused, seeking, a failure)
};

// The desktop's MIDI sequencer with its one music: at most one file is open at a time. The
// calls are those the handheld makes of it; none of them reports a failure except Open, and
// even that only to whoever cares (the handheld does not: a music that does not open is
// silence).
class MusicDevice {
 public:
  virtual ~MusicDevice() = default;
  // Opens the MIDI file, stopped at its start. False, with nothing open, when the file is
  // missing or does not play, when the device refuses its name (MusicFileRefusal), or while
  // another file is still open.
  virtual bool Open(const std::filesystem::path& file) = 0;
  // Plays the open file from its first event; nothing while none is open.
  virtual void PlayFromStart() = 0;
  // Stops the music where it is; nothing while none is open.
  virtual void Stop() = 0;
  // Stops and closes the music; nothing while none is open.
  virtual void Close() = 0;
  virtual MusicMode Mode() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Creates the window, hidden, with a drawing area of kWindowWidth x kWindowHeight that the
  // user cannot resize, centred when shown. `icon` is icon_size x icon_size pixels.
  virtual void OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                          int icon_size) = 0;
  virtual void ShowWindow() = 0;
  // Gives the open window another caption (the author's reloading on save says so there).
  virtual void SetWindowTitle(std::string_view title_utf8) = 0;

  // Shows the finished back buffer (kWindowWidth x kWindowHeight pixels, row by row) and keeps
  // it to repaint the window whenever the desktop asks, until the next Present.
  virtual void Present(std::span<const Pixel> pixels) = 0;

  // Shows the author's panel (kPanelWidth x kWindowHeight pixels, row by row) to the right of
  // the screen and keeps it as Present keeps the screen. A window without the panel first
  // widens by it, its left edge and the screen's pixels staying where they were; the zoom
  // scales the panel with the screen. HidePanel narrows the window back to the screen alone.
  virtual void PresentPanel(std::span<const Pixel> pixels) = 0;
  virtual void HidePanel() = 0;

  // Serves every event already waiting (repaints, key changes, a close request) without
  // waiting for one that has not arrived.
  virtual PumpResult PumpEvents() = 0;

  // True when the key is down now or has been pressed since the previous query of that key.
  virtual bool QueryKey(Key key) = 0;

  // Milliseconds since some fixed moment, 32 bits, wrapping.
  virtual std::uint32_t GetTickCount() = 0;

  // Lets time pass without spinning a core: at most `longest_ms` milliseconds, and less as soon
  // as the desktop has something for the program (a key, a close request, a repaint), which the
  // next pump or key query then takes in. It may also return sooner for no reason, so callers
  // loop; 0 only takes a look. Waits and pad polls call it on every turn, passing how long
  // nothing of theirs is due: a wait the time it has left, a pad poll the time until the next
  // music check.
  virtual void Pace(std::uint32_t longest_ms) = 0;

  virtual void ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                              MessageIcon icon) = 0;

  // One line for the person who started the program, where it shows without the window: on
  // standard error, or on Windows where the program has a console to write to; nowhere when it
  // has none. `line_utf8` has no line end of its own.
  virtual void WriteErrorLine(std::string_view line_utf8) = 0;

  virtual MusicDevice& Music() = 0;

  virtual void PlayWave(const std::filesystem::path& file, WaveMode mode) = 0;
};

}  // namespace kiv::platform

#pragma once

// What the end-to-end tests need of a real X display: a private Xvfb server, programs started
// on it, windows found and keys sent with xdotool, and screenshots of a window's pixels.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiv::e2e {

// A program started in the background; killed with its owner unless it has ended.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          const std::filesystem::path& working_folder = {},
          const std::filesystem::path& output_file = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the program has ended within `timeout`; nothing if it still runs.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  bool Running();
  // Asks the program to end, and gives it `grace` to do so.
  void Stop(std::chrono::milliseconds grace);
  // Stops the program where it stands and lets it go on: what the desktop sends it meanwhile
  // waits for its next look, all at once.
  void Pause();
  void Resume();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a command to its end and gives back what it printed on standard output.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env);

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

// A window's icon as the desktop reads it from _NET_WM_ICON: the first image it holds.
struct WindowIconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

class XvfbDisplay {
 public:
  XvfbDisplay();  // starts a server on a display number it finds free, and connects to it
  // The same with a screen of that size rather than 640 x 480.
  XvfbDisplay(int screen_width, int screen_height);
  // A server on the display `name` (":N"), waited for until it answers.
  explicit XvfbDisplay(std::string name);
  // A display name that no server uses now, nor is likely to take soon.
  static std::string UnusedName();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& Name() const { return name_; }  // ":N"
  // The environment for a program on this display: DISPLAY set, no audio device needed.
  std::map<std::string, std::string> Environment() const;

  // The id of the first window whose title is `title`, waiting up to `timeout` for it.
  std::optional<unsigned long> FindWindow(const std::string& title,
                                          std::chrono::milliseconds timeout);
  // The same search on the test's own connection, by the UTF-8 title (_NET_WM_NAME) of the
  // top-level windows: xdotool does not read titles stored as UTF-8 text, as message boxes'
  // are.
  // `other_than` is passed over: a message box may share its window's title.
  std::optional<unsigned long> FindTopLevelWindow(const std::string& title,
                                                  std::chrono::milliseconds timeout,
                                                  unsigned long other_than = 0);
  // The size of a window's drawing area.
  std::pair<int, int> WindowSize(unsigned long window);
  // Where a top-level window's top left corner is on the screen.
  std::pair<int, int> WindowPosition(unsigned long window);
  std::pair<int, int> ScreenSize();
  Screenshot Capture(unsigned long window);
  // Nothing when the window has no icon property.
  std::optional<WindowIconImage> Icon(unsigned long window);
  // Gives the window the keyboard and presses (and releases) a key, by its X key name.
  void PressKey(unsigned long window, const std::string& key);
  void HoldKeys(unsigned long window, const std::vector<std::string>& keys,
                std::chrono::milliseconds hold);
  void KeyDown(unsigned long window, const std::string& key);
  void KeyUp(const std::string& key);
  // Gives the window the keyboard and taps a key `times` times, 20 ms apart: as quick as a
  // player, slower than the autorepeat that a release and a press in the same moment look like.
  void TapKey(unsigned long window, const std::string& key, int times);
  // Takes the keyboard away from every window, as a click on another program would.
  void FocusAway();
  // Gives the window the keyboard back, as a player does, with a click into it.
  void ClickInto(unsigned long window);
  // Asks the window to close, as a window manager does when the user clicks its close box.
  void RequestClose(unsigned long window);

 private:
  std::string name_;
  std::unique_ptr<Process> server_;
  void* display_ = nullptr;  // the test's own connection, for screenshots
};

}  // namespace kiv::e2e

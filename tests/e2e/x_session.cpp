/*
 * Starts programs as child processes and drives a private Xvfb server for the end-to-end tests.
 * The server is itself a Process, and so is each xdotool run, which goes through RunCommand; their
 * ends are noticed in Process::WaitFor or in the destructor. Windows are reached by two routes:
 * Xlib calls on the test's own connection read titles, sizes, pixels and icons, while xdotool
 * finds visible windows and sends keys and clicks. Both routes use the same plain window ids. The
 * connection has to be closed before the server is stopped.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kiv::e2e {

namespace {

// Lays `env` over the test's own environment. Going through a map leaves one entry a name: an
// inherited DISPLAY=:0 and a given ":1345" come out as the single DISPLAY=:1345.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    // Splits at the first equals sign, so "A=b=c" keeps the value "b=c"; an entry without one is
    // dropped.
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [key, value] : env) merged[key] = value;
  std::vector<std::string> result;
  for (const auto& [key, value] : merged) result.push_back(key + "=" + value);
  return result;
}

// The pointers borrow the buffers of `texts`, which must stay alive and unchanged until the spawn
// is over. The null at the end is how the spawned program's argument and environment lists are
// terminated.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The header keeps the connection as a void pointer and so needs no Xlib include.
Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

// Returns as soon as the program is launched and throws if it cannot be. `argv` must hold at least
// the program, since args[0] names what to start.
Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env,
                 const std::filesystem::path& working_folder,
                 const std::filesystem::path& output_file) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = MergedEnvironment(env);
  auto arg_pointers = Pointers(args);
  auto env_pointers = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added. With the folder changed
  // first, a relative output file or program path is looked up inside `working_folder`.
  if (!working_folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  }
  const std::string output = output_file.empty() ? "/dev/null" : output_file.string();
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error becomes a copy of standard output rather than a second opening of the file:
  // both share one write position, so neither overwrites the other's text.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Searches PATH when the name holds no slash, which is how "Xvfb" and "xdotool" are found. The
  // error comes back as the result, not in errno.
  const int error = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, arg_pointers.data(),
                                 env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
}

// A set status_ means the child has been reaped and its number may belong to another process, so
// it must not be signalled any more. SIGKILL also ends a program that Pause has stopped, and the
// wait after it leaves no zombie behind.
Process::~Process() {
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void Process::Stop(std::chrono::milliseconds grace) {
  if (status_ || pid_ <= 0) return;
  kill(pid_, SIGTERM);
  WaitFor(grace);  // killed by the destructor if it is still running after that
}

// A child can be reaped only once, so its status is kept in status_ and later calls return it at
// once. The deadline is checked after the look at the child: a timeout of zero still makes one
// look.
std::optional<int> Process::WaitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Follows the shell's convention: an exit with 3 gives 3, a death by SIGKILL (9) gives 128 +
      // 9 = 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

void Process::Pause() {
  if (!status_ && pid_ > 0) kill(pid_, SIGSTOP);
}

void Process::Resume() {
  if (!status_ && pid_ > 0) kill(pid_, SIGCONT);
}

// Not a mere query: when the program has ended, this reaps it and stores its status.
bool Process::Running() {
  return !WaitFor(std::chrono::milliseconds(0)).has_value();
}

// The result holds standard error too, as Process joins the two. Output goes to a file, so a
// command that prints much never waits for a reader as it would on a full pipe.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env) {
  char pattern[] = "/tmp/kiv-e2e-outXXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  // Only the unique name is wanted; Process opens the file again by that name.
  close(fd);
  CommandResult result;
  {
    // The scope ends before the file is read. A command still running after 30 seconds is killed
    // and reaped there, and its status stays -1, which no ended program gives.
    Process process(argv, env, {}, pattern);
    result.status = process.WaitFor(std::chrono::seconds(30)).value_or(-1);
  }
  std::ifstream stream(pattern);
  result.output.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  std::remove(pattern);
  return result;
}

XvfbDisplay::XvfbDisplay() : XvfbDisplay(640, 480) {}

XvfbDisplay::XvfbDisplay(int screen_width, int screen_height) {
  // The server picks a free display number itself and reports it through a pipe: a number
  // chosen here by looking for free ones could be chosen at the same moment by a test run of
  // another checkout, and both tests would then share one server, and lose it when the other
  // test ends.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
  fcntl(report[1], F_SETFD, 0);  // the server inherits the writing end
  server_ = std::make_unique<Process>(
      std::vector<std::string>{
          "Xvfb", "-displayfd", std::to_string(report[1]), "-screen", "0",
          std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24", "-nolisten",
          "tcp"},
      std::map<std::string, std::string>{});
  // With the test's own copy of the writing end closed, a server that dies makes read return 0.
  // Left open, it would keep the pipe alive and the loop would wait out its 20 seconds.
  close(report[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The number may arrive in pieces, and only the line end shows that it is whole: "1" followed by
  // "2\n" is display 12. Polling for 100 ms at a time lets the deadline be checked while nothing
  // arrives.
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{report[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    char bytes[16];
    const ssize_t count = read(report[0], bytes, sizeof bytes);
    if (count <= 0) break;  // the server ended without a display
    number.append(bytes, std::size_t(count));
  }
  close(report[0]);
  // When the constructor throws, the member server_ is still destroyed, and that kills the server.
  if (number.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number.substr(0, number.find('\n'));
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) throw std::runtime_error("Xvfb on " + name_ + " does not answer");
}

// For callers that must know the name before the server exists, such as a test that starts its
// program first.
XvfbDisplay::XvfbDisplay(std::string name) : name_(std::move(name)) {
  server_ = std::make_unique<Process>(
      std::vector<std::string>{"Xvfb", name_, "-screen", "0", "640x480x24", "-nolisten", "tcp"},
      std::map<std::string, std::string>{});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Connecting fails until the server listens, so it is tried every 20 ms. A server that has
  // already ended stops the loop early.
  while (!display_ && server_->Running() && std::chrono::steady_clock::now() < deadline) {
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!display_) throw std::runtime_error("Xvfb on " + name_ + " did not start");
}

// Starting from the process id spreads tests that run at once: id 12345 starts at 1000 + 345 =
// 1345. The latest start, 4999, still leaves 1001 numbers to try. The name is looked up, not
// reserved.
std::string XvfbDisplay::UnusedName() {
  // Far above the numbers that servers choosing for themselves take, which start from 0.
  for (int number = 1000 + int(getpid() % 4000); number < 6000; ++number) {
    const std::string text = std::to_string(number);
    // A socket or a lock file alone is enough to count the number as taken.
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + text) &&
        !std::filesystem::exists("/tmp/.X" + text + "-lock")) {
      return ":" + text;
    }
  }
  throw std::runtime_error("no unused display number");
}

XvfbDisplay::~XvfbDisplay() {
  // Closed while the server still runs: Xlib ends the whole process by default when it finds its
  // connection broken.
  if (display_) XCloseDisplay(AsDisplay(display_));
  // Asked to end, the server removes its lock file and socket; killed, it would leave them.
  if (server_) server_->Stop(std::chrono::seconds(5));
}

std::map<std::string, std::string> XvfbDisplay::Environment() const {
  return {{"DISPLAY", name_}, {"SDL_AUDIODRIVER", "dummy"}};
}

// The title is used as a regular expression, anchored at both ends so that a longer title
// containing it does not match. At least one search is made, even with a timeout of zero.
std::optional<unsigned long> XvfbDisplay::FindWindow(const std::string& title,
                                                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    const CommandResult found = RunCommand(
        {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, Environment());
    // xdotool prints one id a line, and stoul stops at the first line end, which picks the first
    // window.
    if (found.status == 0 && !found.output.empty()) return std::stoul(found.output);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// Looks only at direct children of the root window, afresh on each round, since windows may come
// and go between rounds.
std::optional<unsigned long> XvfbDisplay::FindTopLevelWindow(const std::string& title,
                                                             std::chrono::milliseconds timeout,
                                                             unsigned long other_than) {
  Display* display = AsDisplay(display_);
  const Atom name_atom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<unsigned long> found;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) {
        // The default of 0 passes over nothing, because no window has that id.
        if (children[i] == other_than) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* value = nullptr;
        // The length is counted in 32-bit units, so 1024 reads up to 4096 bytes of title. For
        // text, `items` is the number of bytes.
        if (XGetWindowProperty(display, children[i], name_atom, 0, 1024, False, utf8, &type,
                               &format, &items, &left, &value) == Success &&
            value) {
          if (std::string(reinterpret_cast<char*>(value), items) == title) found = children[i];
          XFree(value);
        }
      }
      if (children) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

std::pair<int, int> XvfbDisplay::WindowSize(unsigned long window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(AsDisplay(display_), window, &attributes);
  return {attributes.width, attributes.height};
}

// Translates the window's own corner (0, 0) to root coordinates; the position in its attributes
// would be relative to its parent.
std::pair<int, int> XvfbDisplay::WindowPosition(unsigned long window) {
  Display* display = AsDisplay(display_);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y};
}

std::pair<int, int> XvfbDisplay::ScreenSize() {
  Display* display = AsDisplay(display_);
  return {DisplayWidth(display, DefaultScreen(display)),
          DisplayHeight(display, DefaultScreen(display))};
}

// The window must be mapped and lie wholly on the screen, as XGetImage demands. Pixels are stored
// row by row from the top, so (x, y) is at y * width + x.
Screenshot XvfbDisplay::Capture(unsigned long window) {
  const auto [width, height] = WindowSize(window);
  XImage* image = XGetImage(AsDisplay(display_), window, 0, 0, unsigned(width), unsigned(height),
                            AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot take a screenshot");
  Screenshot shot{width, height, {}};
  shot.pixels.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) shot.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return shot;
}

std::optional<WindowIconImage> XvfbDisplay::Icon(unsigned long window) {
  Display* display = AsDisplay(display_);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  // Reads up to 1 << 20 items of 32 bits, 4 MiB.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20,
                         False, XA_CARDINAL, &type, &format, &items, &left, &value) != Success ||
      value == nullptr) {
    return std::nullopt;
  }
  // Xlib hands 32-bit items over as longs, whatever the width of a long.
  const auto* words = reinterpret_cast<const unsigned long*>(value);
  std::optional<WindowIconImage> icon;
  // The property holds a width, a height and then that many pixels, possibly followed by further
  // images. A 16 x 16 icon needs 2 + 256 = 258 items; with fewer, no icon is returned.
  if (format == 32 && items >= 2) {
    const unsigned long width = words[0], height = words[1];
    if (width > 0 && height > 0 && items - 2 >= width * height) {
      icon = WindowIconImage{int(width), int(height), {}};
      for (unsigned long i = 0; i < width * height; ++i) {
        icon->pixels.push_back(std::uint32_t(words[2 + i]));
      }
    }
  }
  XFree(value);
  return icon;
}

// Held for 80 ms, the key is down during at least one look of a program that polls every 70 ms.
void XvfbDisplay::PressKey(unsigned long window, const std::string& key) {
  HoldKeys(window, {key}, std::chrono::milliseconds(80));
}

// The key stays down on the server until KeyUp is called for it. It goes to whichever window has
// the keyboard, so the focus is set first, and --sync waits until it has moved.
void XvfbDisplay::KeyDown(unsigned long window, const std::string& key) {
  RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)}, Environment());
  RunCommand({"xdotool", "keydown", key}, Environment());
}

void XvfbDisplay::KeyUp(const std::string& key) {
  RunCommand({"xdotool", "keyup", key}, Environment());
}

// Keys go down in the given order and up in reverse, so a modifier named first encloses the rest.
// `hold` counts from the last press; earlier keys are down longer.
void XvfbDisplay::HoldKeys(unsigned long window, const std::vector<std::string>& keys,
                           std::chrono::milliseconds hold) {
  RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)}, Environment());
  for (const auto& key : keys) RunCommand({"xdotool", "keydown", key}, Environment());
  std::this_thread::sleep_for(hold);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) KeyUp(*it);
}

// All taps go into one xdotool command, so that starting a process for each does not stretch the
// 20 ms between them: three taps of Right run "xdotool key --delay 20 Right Right Right".
void XvfbDisplay::TapKey(unsigned long window, const std::string& key, int times) {
  RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)}, Environment());
  std::vector<std::string> command = {"xdotool", "key", "--delay", "20"};
  for (int i = 0; i < times; ++i) command.push_back(key);
  RunCommand(command, Environment());
}

void XvfbDisplay::FocusAway() {
  Display* display = AsDisplay(display_);
  XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
  // Waits until the server has handled the request, so the focus has gone when this returns.
  XSync(display, False);
}

// The focus is set explicitly, since no window manager is started here to turn a click into focus.
// The click lands at (100, 40) from the window's corner, so the window must reach that far.
void XvfbDisplay::ClickInto(unsigned long window) {
  RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)}, Environment());
  RunCommand(
      {"xdotool", "mousemove", "--window", std::to_string(window), "100", "40", "click", "1"},
      Environment());
}

// Only sends the WM_DELETE_WINDOW message; the program decides what to do with it. Callers wait
// for the end themselves, for example with Process::WaitFor.
void XvfbDisplay::RequestClose(unsigned long window) {
  Display* display = AsDisplay(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Without the flush the event could stay in Xlib's buffer until some later call on this
  // connection.
  XFlush(display);
}

}  // namespace kiv::e2e

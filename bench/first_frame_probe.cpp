// Times a program from its exec to its first frame on the screen: the moment a top-level
// window named TITLE shows anything but the black of a window nobody has painted yet.
//
//   first_frame_probe TITLE PROGRAM [ARGUMENTS...]
//
// Prints the milliseconds and ends the program (SIGTERM). Watches the display named by DISPLAY
// on a connection of its own, looking every 0.2 ms.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// A viewable child of the root whose name is `title`, or 0.
Window FindWindow(Display* display, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return 0;
  }
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      XWindowAttributes attributes;
      if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

bool Painted(Display* display, Window window) {
  XImage* image = XGetImage(display, window, 8, 8, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const bool painted = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return painted;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;  // a window that goes away between two questions
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_probe TITLE PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame_probe: no display\n");
    return 1;
  }
  XSetErrorHandler(&IgnoreErrors);
  const std::string title = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  const auto give_up = start + std::chrono::seconds(20);
  int status = 0;
  while (std::chrono::steady_clock::now() < give_up) {
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "first_frame_probe: %s ended before its first frame\n", argv[2]);
      return 1;
    }
    const Window window = FindWindow(display, title);
    if (window != 0 && Painted(display, window)) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      std::printf("%.2f\n", ms);
      kill(child, SIGTERM);
      waitpid(child, &status, 0);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  std::fprintf(stderr, "first_frame_probe: no frame within 20 s\n");
  return 1;
}

/*
 * Drives SdlPlatform through its window, frame, event, key and message functions without a
 * desktop. The fixture's tests open a window under SDL's dummy video driver; the event and key
 * tests push synthetic events onto SDL's queue and look at what PumpEvents or QueryKey makes of
 * them. The last two tests take away the display or the audio device and check the failure path
 * and the text on standard error. SDL picks its drivers from environment variables, so an
 * SdlEnvironment has to exist before the SdlPlatform.
 */
#include "platform/posix/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "unit/sdl_test_support.h"

namespace kiv::platform {
namespace {

constexpr int kIconSize = 16;

// The colour depends on both coordinates, so a shifted or transposed picture would not compare
// equal. Pixel (1, 2) becomes 0x0001020D: red 1, green 2 and blue 1 * 7 + 2 * 3 = 13.
std::vector<Pixel> Pattern() {
  std::vector<Pixel> pixels(std::size_t(kWindowWidth) * kWindowHeight);
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      pixels[std::size_t(y) * kWindowWidth + std::size_t(x)] =
          Pixel(x) << 16 | Pixel(y) << 8 | Pixel((x * 7 + y * 3) & 0xFF);
    }
  }
  return pixels;
}

// What the window's surface shows, as 0x00RRGGBB.
std::vector<Pixel> Shown(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  EXPECT_NE(surface, nullptr);
  if (surface == nullptr) return {};
  std::vector<Pixel> pixels(std::size_t(kWindowWidth) * kWindowHeight);
  // The surface has a pixel format and a row length of its own, so its pixels are converted into
  // tightly packed rows before they are compared with a frame.
  SDL_ConvertPixels(kWindowWidth, kWindowHeight, surface->format->format, surface->pixels,
                    surface->pitch, SDL_PIXELFORMAT_RGB888, pixels.data(),
                    kWindowWidth * int(sizeof(Pixel)));
  return pixels;
}

void PushWindowEvent(SDL_Window* window, SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(window);
  event.window.event = std::uint8_t(id);
  SDL_PushEvent(&event);
}

// The zeroed event leaves `repeat` at 0, which marks a new press. Key code and scancode are given
// apart so that a test can mimic another keyboard layout.
void PushKeyDown(SDL_Keycode code, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

class SdlPlatformTest : public ::testing::Test {
 protected:
  void MakeWindow() {
    const std::vector<IconPixel> icon(kIconSize * kIconSize, 0xFF203040);
    platform_.OpenWindow("Orvane Duvix Monitor", icon, kIconSize);
    platform_.ShowWindow();
    window_ = platform_.WindowHandle();
    ASSERT_NE(window_, nullptr);
  }

  // Declared before platform_, so the driver variables are set before its constructor runs and
  // restored only after its destructor.
  sdl_test::SdlEnvironment env_;
  SdlPlatform platform_;
  SDL_Window* window_ = nullptr;
};

TEST_F(SdlPlatformTest, TheWindowHasAFixedDrawingAreaAndItsTitle) {
  MakeWindow();
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Orvane Duvix Monitor");
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w, kWindowWidth);
  EXPECT_EQ(h, kWindowHeight);
  EXPECT_EQ(SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE, 0u);
  SDL_GetWindowMinimumSize(window_, &w, &h);
  // Packs both sides into one number, so a single check covers them: 300 by 200 would give 300200.
  EXPECT_EQ(w * 1000 + h, kWindowWidth * 1000 + kWindowHeight);
  SDL_GetWindowMaximumSize(window_, &w, &h);
  EXPECT_EQ(w * 1000 + h, kWindowWidth * 1000 + kWindowHeight);
  // A caption given later, in UTF-8, and the first one back.
  platform_.SetWindowTitle("Orvane Duvix Monitor (reloads on save) 表示");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Orvane Duvix Monitor (reloads on save) 表示");
  platform_.SetWindowTitle("Orvane Duvix Monitor");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Orvane Duvix Monitor");
}

TEST_F(SdlPlatformTest, ShowsThePresentedFrameAndPaintsItAgainWhenExposed) {
  MakeWindow();
  const std::vector<Pixel> frame = Pattern();
  platform_.Present(frame);
  EXPECT_EQ(Shown(window_), frame);

  // The desktop loses the window's contents; the expose brings the kept frame back.
  SDL_FillRect(SDL_GetWindowSurface(window_), nullptr, 0);
  // Proves that the fill really wiped the picture; otherwise the comparison after the expose could
  // pass without any repaint.
  ASSERT_NE(Shown(window_), frame);
  PushWindowEvent(window_, SDL_WINDOWEVENT_EXPOSED);
  EXPECT_FALSE(platform_.PumpEvents().close_requested);
  EXPECT_EQ(Shown(window_), frame);
}

TEST_F(SdlPlatformTest, PumpEventsReportsACloseRequest) {
  MakeWindow();
  EXPECT_FALSE(platform_.PumpEvents().close_requested);

  PushWindowEvent(window_, SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(platform_.PumpEvents().close_requested);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(platform_.PumpEvents().close_requested);
  EXPECT_FALSE(platform_.PumpEvents().close_requested) << "the queue was not drained";
}

TEST_F(SdlPlatformTest, APressBetweenTwoQueriesCountsOnceByItsKeyCode) {
  MakeWindow();
  struct Case {
    SDL_Keycode code;
    SDL_Scancode scancode;
    // Empty for a code that answers to no key; an empty optional equals none of the values in
    // `all`.
    std::optional<Key> key;
  };
  const Case cases[] = {
      {SDLK_z, SDL_SCANCODE_Y, Key::Z},  // Z where a German keyboard has it
      {SDLK_z, SDL_SCANCODE_W, Key::Z},  // and a French one
      {SDLK_y, SDL_SCANCODE_Z, std::nullopt},
      {SDLK_x, SDL_SCANCODE_X, Key::X},
      {SDLK_c, SDL_SCANCODE_C, Key::C},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
      {SDLK_UP, SDL_SCANCODE_UP, Key::Up},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, Key::Ctrl},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, Key::Ctrl},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, Key::Shift},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::Shift},
  };
  const Key all[] = {Key::Left, Key::Right, Key::Up,   Key::Down, Key::Z,
                     Key::X,    Key::C,     Key::Ctrl, Key::Shift};
  for (const Case& c : cases) {
    // The pushed press never makes the key's state down: only the latch can report it.
    PushKeyDown(c.code, c.scancode);
    // Nothing pumps the events before this loop, so the queries themselves have to notice the
    // press and keep it until its own key is asked for: Z is fifth in `all`, after four keys that
    // must say no. Asking for all nine also catches a press credited to the wrong key.
    for (Key key : all) {
      EXPECT_EQ(platform_.QueryKey(key), c.key == key) << SDL_GetKeyName(c.code);
      EXPECT_FALSE(platform_.QueryKey(key)) << SDL_GetKeyName(c.code) << " latched twice";
    }
    platform_.PumpEvents();
  }
}

// Three taps that one look at the desktop brings at once reach a query each, with the key up
// between; a key held with the keyboard's repeat is one press.
TEST_F(SdlPlatformTest, ThreeTapsAtOneLookReachThreeQueriesAndARepeatIsNoPress) {
  MakeWindow();
  for (int i = 0; i < 3; ++i) PushKeyDown(SDLK_c, SDL_SCANCODE_C);
  std::string answers;
  // Queries 1, 3 and 5 each take one tap, 2 and 4 report the key up between taps, and 6 and 7 find
  // nothing left.
  for (int i = 0; i < 7; ++i) answers += platform_.QueryKey(Key::C) ? '1' : '0';
  EXPECT_EQ(answers, "1010100");

  PushKeyDown(SDLK_x, SDL_SCANCODE_X);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.state = SDL_PRESSED;
  repeat.key.repeat = 1;
  repeat.key.keysym.sym = SDLK_x;
  repeat.key.keysym.scancode = SDL_SCANCODE_X;
  SDL_PushEvent(&repeat);
  EXPECT_TRUE(platform_.QueryKey(Key::X));
  EXPECT_FALSE(platform_.QueryKey(Key::X));
  // Had the repeat counted as a second press, it would show up here, after the gap, as the second
  // tap of C did above.
  EXPECT_FALSE(platform_.QueryKey(Key::X));
}

TEST(SdlPlatformWithoutDisplay, OpenWindowThrowsAndMessagesGoToStandardError) {
  // With the x11 driver asked for and DISPLAY removed, SDL has no display to connect to.
  sdl_test::SdlEnvironment env("x11");
  SdlPlatform platform;
  try {
    platform.OpenWindow("Orvane Duvix Monitor", {}, 0);
    ADD_FAILURE() << "a window without a display";
  } catch (const std::runtime_error& error) {
    // A search from position 0 backwards can match only at the start, so this tests the prefix and
    // leaves the reason after it open.
    EXPECT_EQ(std::string(error.what()).rfind("no display: ", 0), 0u) << error.what();
  }
  EXPECT_FALSE(platform.PumpEvents().close_requested);
  EXPECT_FALSE(platform.QueryKey(Key::Z));

  ::testing::internal::CaptureStderr();
  platform.ShowMessageBox("Orvane Duvix Monitor", "ラベルがありません", MessageIcon::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Orvane Duvix Monitor: ラベルがありません\n");
  ::testing::internal::CaptureStderr();
  // A long message is broken between words, and the line break replaces the blank there: the first
  // line ends after 82 characters, title included, and the next begins with "was".
  platform.ShowMessageBox("Orvane Duvix Monitor",
                          "The script ends where a command still needs a field: a field was read "
                          "after the end of the script.",
                          MessageIcon::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Orvane Duvix Monitor: The script ends where a command still needs a field: a field\n"
            "was read after the end of the script.\n");
}

TEST(SdlPlatformWithoutAudio, SaysOnceWhyMusicIsSilentAndOpensNothing) {
  sdl_test::SdlEnvironment env("dummy", "no-such-audio-driver");
  ::testing::internal::CaptureStderr();
  // The constructor itself prints the line, so the capture has to begin before it.
  SdlPlatform platform;
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("kiv_moni: no audio device (", 0), 0u) << said;
  EXPECT_TRUE(said.ends_with("): music is silent\n")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  // The file is a well-formed tune, so the refusal comes from the absent device and not from the
  // file.
  const std::filesystem::path tune = env.Folder() / "tune.mid";
  sdl_test::WriteBytes(tune, sdl_test::OneSecondTune());
  EXPECT_FALSE(platform.Music().Open(tune));
  EXPECT_EQ(platform.Music().Mode(), MusicMode::NotOpen);
}

}  // namespace
}  // namespace kiv::platform

// The Win32 window on a display: its drawing area, caption, icon and place, F2's zoom, the
// author's keys, a close request, key messages reaching the pad, pacing on its messages, and
// the faces of its caption and of message boxes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace kiv::platform {
namespace {

const std::vector<IconPixel> kIcon(32 * 32, 0xFF555555);

std::pair<int, int> ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

// A key message as the keyboard would post it to the window.
void PostKey(HWND window, UINT message, WPARAM virtual_key, UINT scan_code) {
  LPARAM flags = LPARAM(scan_code) << 16 | 1;
  if (message == WM_KEYUP) flags |= LPARAM(3) << 30;  // was down, goes up
  PostMessageW(window, message, virtual_key, flags);
}

RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

void PressF2(HWND window) {
  PostKey(window, WM_KEYDOWN, VK_F2, 0x3C);
  PostKey(window, WM_KEYUP, VK_F2, 0x3C);
}

class Win32PlatformWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hidden but for the test that looks at it shown: wine without a window manager waits
    // two seconds for a shown window to be withdrawn when it goes.
    platform.OpenWindow("Orvane Duvix Monitor ｴﾗｰ 表示", kIcon, 32);
    window = platform.WindowHandle();
    ASSERT_NE(window, nullptr);
    platform.PumpEvents();
  }

  Win32Platform platform;
  HWND window = nullptr;
};

TEST_F(Win32PlatformWindow, HasAFixedDrawingAreaItsCaptionAndItsIconAndIsCentred) {
  EXPECT_FALSE(IsWindowVisible(window));
  platform.ShowWindow();
  platform.PumpEvents();
  EXPECT_EQ(ClientSize(window), std::make_pair(kWindowWidth, kWindowHeight));
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0) << "the user could resize it";
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0) << "it offers to maximise";
  EXPECT_NE(style & WS_CAPTION, 0);
  EXPECT_TRUE(IsWindowVisible(window));

  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Orvane Duvix Monitor \uFF74\uFF97\uFF70 \u8868\u793A");
  // A caption given later is converted as the first one was.
  platform.SetWindowTitle("Orvane Duvix Monitor (reloads on save) 表示");
  GetWindowTextW(window, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Orvane Duvix Monitor (reloads on save) \u8868\u793A");

  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

  const RECT work = WorkArea(window);
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

TEST_F(Win32PlatformWindow, F2ZoomsTwiceThenBackKeepingTheCentreAndIsNoPadKey) {
  const RECT work = WorkArea(window);
  SetWindowPos(window, nullptr, (work.left + work.right) / 2 - 150,
               (work.top + work.bottom) / 2 - 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT before{};
  GetWindowRect(window, &before);
  for (const int zoom : {2, 3, 1}) {
    SCOPED_TRACE(zoom);
    PressF2(window);
    const PumpResult result = platform.PumpEvents();
    EXPECT_FALSE(result.reload_requested || result.screenshot_requested || result.close_requested);
    EXPECT_EQ(platform.Zoom(), zoom);
    EXPECT_EQ(ClientSize(window), std::make_pair(kWindowWidth * zoom, kWindowHeight * zoom));
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_NEAR((now.left + now.right) / 2, (before.left + before.right) / 2, 1);
    EXPECT_NEAR((now.top + now.bottom) / 2, (before.top + before.bottom) / 2, 1);
  }
  for (Key key :
       {Key::Left, Key::Right, Key::Up, Key::Down, Key::Z, Key::X, Key::C, Key::Ctrl, Key::Shift}) {
    EXPECT_FALSE(platform.QueryKey(key));
  }
}

TEST_F(Win32PlatformWindow, AZoomedWindowNearTheCornerStaysOnTheWorkArea) {
  const RECT work = WorkArea(window);
  SetWindowPos(window, nullptr, work.left, work.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  PressF2(window);
  PressF2(window);
  platform.PumpEvents();
  EXPECT_EQ(platform.Zoom(), 3);
  RECT now{};
  GetWindowRect(window, &now);
  EXPECT_EQ(now.left, work.left);
  EXPECT_EQ(now.top, work.top);
}

// A minimised window that is active still gets the keyboard, as system key messages: F2 then
// zooms the window that comes back, placed on the work area.
TEST_F(Win32PlatformWindow, F2WhileMinimisedZoomsTheRestoredWindowOnTheWorkArea) {
  platform.ShowWindow();
  platform.PumpEvents();
  ShowWindow(window, SW_MINIMIZE);
  platform.PumpEvents();
  ASSERT_TRUE(IsIconic(window));
  PostMessageW(window, WM_SYSKEYDOWN, VK_F2, LPARAM(0x3C) << 16 | 1);
  PostMessageW(window, WM_SYSKEYUP, VK_F2, LPARAM(0x3C) << 16 | LPARAM(3) << 30 | 1);
  platform.PumpEvents();
  EXPECT_EQ(platform.Zoom(), 2);
  ShowWindow(window, SW_RESTORE);
  platform.PumpEvents();
  EXPECT_EQ(ClientSize(window), std::make_pair(kWindowWidth * 2, kWindowHeight * 2));
  const RECT work = WorkArea(window);
  RECT now{};
  GetWindowRect(window, &now);
  EXPECT_GE(now.left, work.left);
  EXPECT_GE(now.top, work.top);
  EXPECT_LE(now.right, work.right);
  EXPECT_LE(now.bottom, work.bottom);
}

// F3 is told to the program; the panel it then presents widens the drawing area to the right,
// the window's top left corner staying put, F2 zooms the whole, and hiding the panel narrows
// it again the same way.
TEST_F(Win32PlatformWindow, ThePanelWidensTheWindowAtItsRightAndTheZoomScalesTheWhole) {
  const RECT work = WorkArea(window);
  SetWindowPos(window, nullptr, work.left + 10, work.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  PostKey(window, WM_KEYDOWN, VK_F3, 0x3D);
  PostKey(window, WM_KEYUP, VK_F3, 0x3D);
  EXPECT_TRUE(platform.PumpEvents().inspector_toggled);
  EXPECT_FALSE(platform.PumpEvents().inspector_toggled);
  RECT before{};
  GetWindowRect(window, &before);
  const std::vector<Pixel> panel(std::size_t(kPanelWidth) * kWindowHeight, 0x555555);
  platform.PresentPanel(panel);
  platform.PumpEvents();
  EXPECT_TRUE(platform.PanelShown());
  EXPECT_EQ(ClientSize(window), std::make_pair(kWindowWidth + kPanelWidth, kWindowHeight));
  RECT now{};
  GetWindowRect(window, &now);
  EXPECT_EQ(std::make_pair(now.left, now.top), std::make_pair(before.left, before.top));

  PressF2(window);
  platform.PumpEvents();
  EXPECT_EQ(ClientSize(window),
            std::make_pair(2 * (kWindowWidth + kPanelWidth), 2 * kWindowHeight));
  GetWindowRect(window, &before);
  platform.HidePanel();
  platform.PumpEvents();
  EXPECT_FALSE(platform.PanelShown());
  EXPECT_EQ(ClientSize(window), std::make_pair(2 * kWindowWidth, 2 * kWindowHeight));
  GetWindowRect(window, &now);
  EXPECT_EQ(std::make_pair(now.left, now.top), std::make_pair(before.left, before.top));
}

TEST_F(Win32PlatformWindow, F5AndF12AskTheNextPumpForAReloadAndAScreenshotOnce) {
  PostKey(window, WM_KEYDOWN, VK_F5, 0x3F);
  PostKey(window, WM_KEYUP, VK_F5, 0x3F);
  PumpResult result = platform.PumpEvents();
  EXPECT_TRUE(result.reload_requested);
  EXPECT_FALSE(result.screenshot_requested);
  PostKey(window, WM_KEYDOWN, VK_F12, 0x58);
  result = platform.PumpEvents();
  EXPECT_TRUE(result.screenshot_requested);
  EXPECT_FALSE(result.reload_requested);
  result = platform.PumpEvents();
  EXPECT_FALSE(result.screenshot_requested || result.reload_requested);
}

// An author's key that a query served (the pad's poll looks at the queue) waits for the next
// pump: the pace before it must not sleep, or F8's journal or Shift+F5 would wait for the next
// key of the player.
TEST_F(Win32PlatformWindow, AnAuthorKeyServedByAQueryKeepsThePaceBeforeThePumpAwake) {
  struct Case {
    const char* key;
    WPARAM virtual_key;
    UINT scan_code;
    bool shift;
  };
  for (const Case& each : {Case{"F5", VK_F5, 0x3F, false}, Case{"Shift+F5", VK_F5, 0x3F, true},
                           Case{"F8", VK_F8, 0x42, false}, Case{"F12", VK_F12, 0x58, false}}) {
    BYTE keyboard[256]{};
    GetKeyboardState(keyboard);
    keyboard[VK_SHIFT] = each.shift ? 0x80 : 0;
    SetKeyboardState(keyboard);
    PostKey(window, WM_KEYDOWN, each.virtual_key, each.scan_code);
    PostKey(window, WM_KEYUP, each.virtual_key, each.scan_code);
    platform.QueryKey(Key::Z);
    const std::uint32_t before = platform.GetTickCount();
    platform.Pace(20000);
    EXPECT_LT(platform.GetTickCount() - before, 5000u) << each.key << ": the pace slept";
    const PumpResult result = platform.PumpEvents();
    EXPECT_TRUE(result.reload_requested || result.restart_requested || result.journal_requested ||
                result.screenshot_requested)
        << each.key;
  }
  BYTE keyboard[256]{};
  GetKeyboardState(keyboard);
  keyboard[VK_SHIFT] = 0;
  SetKeyboardState(keyboard);
}

// F6 taken in by a query (which serves the window's messages) is for the next pump: the pace
// before it does not sleep on it.
TEST_F(Win32PlatformWindow, F6ServedByAQueryReachesTheNextPumpWithoutASleep) {
  PostKey(window, WM_KEYDOWN, VK_F6, 0x40);
  PostKey(window, WM_KEYUP, VK_F6, 0x40);
  EXPECT_FALSE(platform.QueryKey(Key::Z));
  const std::uint32_t before = platform.GetTickCount();
  platform.Pace(20000);
  EXPECT_LT(platform.GetTickCount() - before, 5000u) << "a pace slept with F6 unreported";
  EXPECT_TRUE(platform.PumpEvents().watch_toggled);
  EXPECT_FALSE(platform.PumpEvents().watch_toggled);
}

TEST_F(Win32PlatformWindow, ACloseRequestIsReportedOnceAndTheWindowStays) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(platform.PumpEvents().close_requested);
  EXPECT_FALSE(platform.PumpEvents().close_requested);
  EXPECT_TRUE(IsWindow(window));
  // Sent rather than posted, as the system menu's Close is.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(platform.PumpEvents().close_requested);
}

TEST_F(Win32PlatformWindow, ATapThatArrivesBeforeAQueryIsSeenByItWithoutAPump) {
  PostKey(window, WM_KEYDOWN, 'C', 0x2E);
  PostKey(window, WM_KEYUP, 'C', 0x2E);
  EXPECT_TRUE(platform.QueryKey(Key::C));
  EXPECT_FALSE(platform.QueryKey(Key::C));
  EXPECT_FALSE(platform.QueryKey(Key::Z));
  // Served by a pump, then queried.
  PostKey(window, WM_KEYDOWN, VK_DOWN, 0x50);
  PostKey(window, WM_KEYUP, VK_DOWN, 0x50);
  platform.PumpEvents();
  EXPECT_TRUE(platform.QueryKey(Key::Down));
  EXPECT_FALSE(platform.QueryKey(Key::Down));
}

// Three taps waiting in the window's queue at once, as when the player taps faster than the
// program looks: each reaches a query, with the key up between, and no pace sleeps while one
// still waits.
TEST_F(Win32PlatformWindow, ThreeTapsWaitingAtOnceReachThreeQueriesWithoutASleepBetween) {
  for (int i = 0; i < 3; ++i) {
    PostKey(window, WM_KEYDOWN, 'Z', 0x2C);
    PostKey(window, WM_KEYUP, 'Z', 0x2C);
  }
  std::string answers;
  for (int i = 0; i < 6; ++i) {
    const std::uint32_t before = platform.GetTickCount();
    platform.Pace(20000);
    EXPECT_LT(platform.GetTickCount() - before, 5000u) << "a pace slept with a press waiting";
    answers += platform.QueryKey(Key::Z) ? '1' : '0';
  }
  EXPECT_EQ(answers, "101010");
  EXPECT_FALSE(platform.QueryKey(Key::Z));
}

bool FaceIsInstalled(const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  HDC screen = GetDC(nullptr);
  bool found = false;
  EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      LPARAM(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// What the window's caption and its boxes are drawn with is there, as on Windows: the symbols
// of the caption buttons, and the face that captions and message boxes ask for. (Without
// them, the buttons show as letters and boxes fall back to a face that clips underscores.)
TEST(Win32Desktop, HasTheFacesOfCaptionsAndMessageBoxes) {
  EXPECT_TRUE(FaceIsInstalled(L"Marlett")) << "no face for the caption buttons";
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  for (const LOGFONTW& font : {metrics.lfCaptionFont, metrics.lfMessageFont}) {
    EXPECT_TRUE(FaceIsInstalled(font.lfFaceName))
        << "\"" << std::string(font.lfFaceName, font.lfFaceName + wcslen(font.lfFaceName))
        << "\" is not installed";
  }
}

// Process time spent on the CPU, in milliseconds.
double CpuMs() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto ms = [](FILETIME time) {
    return double(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

TEST_F(Win32PlatformWindow, APaceSleepsUpToItsLimitWithoutSpinningAndAKeyEndsItEarly) {
  // A pace may end early for no reason (the desktop's own messages), so a caller loops, as a
  // wait does; half a second of such a loop on an idle desktop takes a handful of turns and
  // next to no CPU, and no pace outlasts its limit by much.
  const double cpu_before = CpuMs();
  const std::uint32_t start = platform.GetTickCount();
  int turns = 0;
  for (std::uint32_t now = start; now - start < 500; now = platform.GetTickCount()) {
    const std::uint32_t limit = 500 - (now - start);
    platform.Pace(limit);
    EXPECT_LT(platform.GetTickCount() - now, limit + 1000) << "a pace outlasted its limit";
    platform.PumpEvents();
    ++turns;
  }
  const double cpu = CpuMs() - cpu_before;
  EXPECT_LT(turns, 100) << "the paces did not sleep";
  EXPECT_LT(cpu, 150.0) << "half a second of paces spun the CPU for " << cpu << " ms";

  // A key waiting ends the pace at once, whether or not a look has seen it already.
  PostKey(window, WM_KEYDOWN, 'Z', 0x2C);
  const std::uint32_t woken = platform.GetTickCount();
  platform.Pace(20000);
  EXPECT_LT(platform.GetTickCount() - woken, 5000u);
  EXPECT_TRUE(platform.QueryKey(Key::Z));

  // A key change a pump has served and no query has seen: the next pace does not sleep.
  PostKey(window, WM_KEYUP, 'Z', 0x2C);
  platform.PumpEvents();
  const std::uint32_t served = platform.GetTickCount();
  platform.Pace(20000);
  EXPECT_LT(platform.GetTickCount() - served, 5000u);
  EXPECT_FALSE(platform.QueryKey(Key::Z));
}

}  // namespace
}  // namespace kiv::platform

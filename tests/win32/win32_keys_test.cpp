#include "platform/win32/win32_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv::platform {
namespace {

// The flags of a key message: the scan code in bits 16..23, the extended-key bit 24.
LPARAM Flags(UINT scan_code, bool extended = false) {
  return LPARAM(scan_code) << 16 | (extended ? LPARAM(1) << 24 : 0);
}

struct KeyPress {
  WPARAM virtual_key;
  LPARAM flags;
  Key key;
  const char* name;
};

const std::vector<KeyPress> kPadKeys = {
    {VK_LEFT, Flags(0x4B, true), Key::Left, "Left"},
    {VK_RIGHT, Flags(0x4D, true), Key::Right, "Right"},
    {VK_UP, Flags(0x48, true), Key::Up, "Up"},
    {VK_DOWN, Flags(0x50, true), Key::Down, "Down"},
    {'Z', Flags(0x2C), Key::Z, "Z"},
    {'X', Flags(0x2D), Key::X, "X"},
    {'C', Flags(0x2E), Key::C, "C"},
    {VK_CONTROL, Flags(0x1D), Key::Ctrl, "left Ctrl"},
    {VK_CONTROL, Flags(0x1D, true), Key::Ctrl, "right Ctrl"},
    {VK_SHIFT, Flags(0x2A), Key::Shift, "left Shift"},
    {VK_SHIFT, Flags(0x36), Key::Shift, "right Shift"},
};

TEST(Win32Keys, ATapBetweenTwoQueriesCountsOnceAndAHeldKeyOnEveryQuery) {
  for (const KeyPress& press : kPadKeys) {
    SCOPED_TRACE(press.name);
    Win32Keys keys;
    EXPECT_FALSE(keys.Query(press.key));
    EXPECT_TRUE(keys.OnKeyMessage(WM_KEYDOWN, press.virtual_key, press.flags));
    EXPECT_TRUE(keys.OnKeyMessage(WM_KEYUP, press.virtual_key, press.flags));
    EXPECT_TRUE(keys.Query(press.key));
    EXPECT_FALSE(keys.Query(press.key));

    keys.OnKeyMessage(WM_KEYDOWN, press.virtual_key, press.flags);
    EXPECT_TRUE(keys.Query(press.key));
    EXPECT_TRUE(keys.Query(press.key));
    keys.OnKeyMessage(WM_KEYUP, press.virtual_key, press.flags);
    EXPECT_FALSE(keys.Query(press.key));
    // No other pad key moved.
    for (const KeyPress& other : kPadKeys) {
      if (other.key != press.key) {
        EXPECT_FALSE(keys.Query(other.key)) << other.name;
      }
    }
  }
}

TEST(Win32Keys, LettingGoOfOneShiftOrCtrlWhileTheOtherIsHeldKeepsTheKeyDown) {
  Win32Keys keys;
  keys.OnKeyMessage(WM_KEYDOWN, VK_SHIFT, Flags(0x2A));
  keys.OnKeyMessage(WM_KEYDOWN, VK_SHIFT, Flags(0x36));
  keys.OnKeyMessage(WM_KEYUP, VK_SHIFT, Flags(0x2A));
  keys.OnKeyMessage(WM_KEYDOWN, VK_CONTROL, Flags(0x1D, true));
  keys.OnKeyMessage(WM_KEYDOWN, VK_CONTROL, Flags(0x1D));
  keys.OnKeyMessage(WM_KEYUP, VK_CONTROL, Flags(0x1D));
  EXPECT_TRUE(keys.Query(Key::Shift));
  EXPECT_TRUE(keys.Query(Key::Shift));
  EXPECT_TRUE(keys.Query(Key::Ctrl));
  EXPECT_TRUE(keys.Query(Key::Ctrl));
  keys.OnKeyMessage(WM_KEYUP, VK_SHIFT, Flags(0x36));
  keys.OnKeyMessage(WM_KEYUP, VK_CONTROL, Flags(0x1D, true));
  EXPECT_FALSE(keys.Query(Key::Shift));
  EXPECT_FALSE(keys.Query(Key::Ctrl));
}

// The answers of `count` queries of the key, "1" for down and "0" for up.
std::string Answers(Win32Keys& keys, Key key, int count) {
  std::string answers;
  for (int i = 0; i < count; ++i) answers += keys.Query(key) ? '1' : '0';
  return answers;
}

// Bit 30 of a key message's flags: the key was already down.
constexpr LPARAM kWasDown = LPARAM(1) << 30;

TEST(Win32Keys, TapsTakenInAtOneLookReachAQueryEachAndRepeatsAreNoPresses) {
  Win32Keys keys;
  for (int i = 0; i < 3; ++i) {
    keys.OnKeyMessage(WM_KEYDOWN, 'Z', Flags(0x2C));
    keys.OnKeyMessage(WM_KEYUP, 'Z', Flags(0x2C) | kWasDown);
  }
  EXPECT_EQ(Answers(keys, Key::Z, 7), "1010100");

  // Held with the keyboard's repeat, then the second Ctrl while the first is held: one press.
  keys.OnKeyMessage(WM_KEYDOWN, 'C', Flags(0x2E));
  keys.OnKeyMessage(WM_KEYDOWN, 'C', Flags(0x2E) | kWasDown);
  keys.OnKeyMessage(WM_KEYDOWN, 'C', Flags(0x2E) | kWasDown);
  keys.OnKeyMessage(WM_KEYDOWN, VK_CONTROL, Flags(0x1D));
  keys.OnKeyMessage(WM_KEYDOWN, VK_CONTROL, Flags(0x1D, true));
  EXPECT_EQ(Answers(keys, Key::C, 3), "111");
  EXPECT_EQ(Answers(keys, Key::Ctrl, 3), "111");
  keys.OnKeyMessage(WM_KEYUP, 'C', Flags(0x2E) | kWasDown);
  EXPECT_EQ(Answers(keys, Key::C, 2), "00");
}

// The window loses the keyboard with taps taken in and a key held: the taps still count, the
// held key is let go. Back in the window, a key held all along comes as a repeat, and is down.
TEST(Win32Keys, TapsTakenInBeforeTheFocusGoesStillCountAndAKeyHeldOnReturnIsDown) {
  Win32Keys keys;
  for (int i = 0; i < 2; ++i) {
    keys.OnKeyMessage(WM_KEYDOWN, 'X', Flags(0x2D));
    keys.OnKeyMessage(WM_KEYUP, 'X', Flags(0x2D) | kWasDown);
  }
  keys.OnKeyMessage(WM_KEYDOWN, VK_UP, Flags(0x48, true));
  keys.ReleaseAll();
  EXPECT_TRUE(keys.HasNews());
  EXPECT_EQ(Answers(keys, Key::X, 5), "10100");
  EXPECT_EQ(Answers(keys, Key::Up, 2), "10");
  EXPECT_FALSE(keys.HasNews());

  keys.OnKeyMessage(WM_KEYDOWN, VK_UP, Flags(0x48, true) | kWasDown);
  EXPECT_TRUE(keys.HasNews());
  EXPECT_EQ(Answers(keys, Key::Up, 2), "11");
  EXPECT_FALSE(keys.HasNews());
}

TEST(Win32Keys, OtherKeysAreNoPadKeysAndAFocusLossLetsGoOfHeldOnes) {
  Win32Keys keys;
  for (WPARAM other : {WPARAM('A'), WPARAM(VK_RETURN), WPARAM(VK_SPACE), WPARAM(VK_F2),
                       WPARAM(VK_MENU), WPARAM(VK_NUMPAD2)}) {
    EXPECT_FALSE(keys.OnKeyMessage(WM_KEYDOWN, other, Flags(0x1E))) << other;
  }
  // Alt held with a pad key still gives the key (as a system key message).
  EXPECT_TRUE(keys.OnKeyMessage(WM_SYSKEYDOWN, 'Z', Flags(0x2C)));
  keys.OnKeyMessage(WM_KEYDOWN, VK_DOWN, Flags(0x50, true));
  keys.ReleaseAll();
  EXPECT_TRUE(keys.Query(Key::Z));  // its press was taken in
  EXPECT_TRUE(keys.Query(Key::Down));
  EXPECT_FALSE(keys.Query(Key::Z));  // and nothing is held any longer
  EXPECT_FALSE(keys.Query(Key::Down));
}

}  // namespace
}  // namespace kiv::platform

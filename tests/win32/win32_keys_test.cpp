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
  EXPECT_TRUE(keys.Query(Key::Z));  // its press was latched
  EXPECT_TRUE(keys.Query(Key::Down));
  EXPECT_FALSE(keys.Query(Key::Z));  // and nothing is held any longer
  EXPECT_FALSE(keys.Query(Key::Down));
}

}  // namespace
}  // namespace kiv::platform

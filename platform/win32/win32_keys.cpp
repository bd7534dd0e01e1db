#include "platform/win32/win32_keys.h"

namespace kiv::platform {

namespace {

// Bit 24 of a key message's flags: the key is one of the keyboard's extended keys, which for
// Ctrl means the right one.
constexpr LPARAM kExtendedKey = LPARAM(1) << 24;

constexpr Key kPadKeys[] = {Key::Left, Key::Right, Key::Up,   Key::Down, Key::Z,
                            Key::X,    Key::C,     Key::Ctrl, Key::Shift};

}  // namespace

Win32Keys::Place Win32Keys::PlaceOf(WPARAM virtual_key, LPARAM flags) {
  switch (virtual_key) {
    case VK_LEFT:
      return kLeft;
    case VK_RIGHT:
      return kRight;
    case VK_UP:
      return kUp;
    case VK_DOWN:
      return kDown;
    case 'Z':
      return kZ;
    case 'X':
      return kX;
    case 'C':
      return kC;
    case VK_LCONTROL:
      return kLeftCtrl;
    case VK_RCONTROL:
      return kRightCtrl;
    case VK_CONTROL:
      return (flags & kExtendedKey) != 0 ? kRightCtrl : kLeftCtrl;
    case VK_LSHIFT:
      return kLeftShift;
    case VK_RSHIFT:
      return kRightShift;
    case VK_SHIFT: {
      // The message names Shift alone; which of the two it was is told by the scan code.
      const UINT scan_code = UINT(flags >> 16) & 0xFF;
      return MapVirtualKeyW(scan_code, MAPVK_VSC_TO_VK_EX) == VK_RSHIFT ? kRightShift : kLeftShift;
    }
    default:
      return kNoPlace;
  }
}

Key Win32Keys::KeyOf(Place place) {
  switch (place) {
    case kLeft:
      return Key::Left;
    case kRight:
      return Key::Right;
    case kUp:
      return Key::Up;
    case kDown:
      return Key::Down;
    case kZ:
      return Key::Z;
    case kX:
      return Key::X;
    case kC:
      return Key::C;
    case kLeftCtrl:
    case kRightCtrl:
      return Key::Ctrl;
    default:
      return Key::Shift;
  }
}

bool Win32Keys::OnKeyMessage(UINT message, WPARAM virtual_key, LPARAM flags) {
  const Place place = PlaceOf(virtual_key, flags);
  if (place == kNoPlace) return false;
  const bool pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const Key key = KeyOf(place);
  // A repeat while held, or the second Ctrl while the first is held, is no new press.
  if (pressed && !Held(key)) presses_.Press(key);
  down_[place] = pressed;
  return true;
}

void Win32Keys::ReleaseAll() {
  down_.fill(false);
}

bool Win32Keys::Held(Key key) const {
  for (std::size_t place = 0; place < kPlaceCount; ++place) {
    if (down_[place] && KeyOf(Place(place)) == key) return true;
  }
  return false;
}

bool Win32Keys::Query(Key key) {
  return presses_.Take(key, Held(key));
}

bool Win32Keys::HasNews() const {
  for (Key key : kPadKeys) {
    if (presses_.HasNews(key, Held(key))) return true;
  }
  return false;
}

}  // namespace kiv::platform

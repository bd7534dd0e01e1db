#pragma once

// The fields of a "/sel" menu and where its choices are drawn. The selection menu reads and
// draws by these, and the scenario checker walks and lays out menus by them.

#include <array>
#include <cstdint>
#include <string>

namespace kiv::scenario {

inline constexpr int kMaxChoices = 3;
inline constexpr std::uint8_t kChoiceTextX = 14;
inline constexpr std::uint8_t kMenuCursorX = 4;
inline constexpr std::uint8_t kMenuFirstRowY = 57;
inline constexpr std::uint8_t kMenuRowHeight = 10;

inline std::uint8_t MenuRowY(int row) {
  return std::uint8_t(kMenuFirstRowY + kMenuRowHeight * row);
}

struct MenuChoices {
  std::array<std::string, kMaxChoices> texts;
  std::array<std::string, kMaxChoices> labels;  // "*" in front of the field as read
  int count = kMaxChoices;
};

// Reads the pairs of choice text and label with `read_field()`, which returns the next field:
// a text "//" ends the list, and the field after it is still read as that pair's label (the
// only one a menu without choices has). After three pairs nothing more is read.
template <typename ReadField>
MenuChoices ReadMenuChoices(ReadField&& read_field) {
  MenuChoices menu;
  for (int j = 0; j < kMaxChoices; ++j) {
    menu.texts[j] = read_field();
    menu.labels[j] = "*" + std::string(read_field());
    if (menu.texts[j] == "//") {
      menu.count = j;
      break;
    }
  }
  return menu;
}

}  // namespace kiv::scenario

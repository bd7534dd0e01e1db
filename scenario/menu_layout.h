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
// only one a menu without choices has). After three pairs nothing more is read. Calls
// `pair(j, text, label_field)` for each pair read and returns the count of choices.
template <typename ReadField, typename Pair>
int ReadMenuPairs(ReadField&& read_field, Pair&& pair) {
  for (int j = 0; j < kMaxChoices; ++j) {
    const auto text = read_field();
    const auto label_field = read_field();
    pair(j, text, label_field);
    if (text == "//") return j;
  }
  return kMaxChoices;
}

template <typename ReadField>
MenuChoices ReadMenuChoices(ReadField&& read_field) {
  MenuChoices menu;
  menu.count = ReadMenuPairs(read_field, [&](int j, const auto& text, const auto& label_field) {
    menu.texts[j] = text;
    menu.labels[j] = "*" + std::string(label_field);
  });
  return menu;
}

}  // namespace kiv::scenario

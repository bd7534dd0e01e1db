#pragma once

// The interpreter's own texts, in Shift-JIS like everything it prints.

#include <string>
#include <string_view>

#include "common/shift_jis.h"

namespace kiv::scenario::texts {

inline std::string Sjis(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

inline const std::string& ErrorTitleOpen() {  // "error!(" in front of the label
  static const std::string text = Sjis("ｴﾗｰ!(");
  return text;
}
inline const std::string& IsMissing() {  // after a label that is not there
  static const std::string text = Sjis("ｶﾞ ｱﾘﾏｾﾝ");
  return text;
}
inline const std::string& ForcedEnd() {  // "A button: forced end"
  static const std::string text = Sjis("Aﾎﾞﾀﾝ:強制終了");
  return text;
}
inline const std::string& PagePrompt() {
  static const std::string text = Sjis("▼");
  return text;
}

}  // namespace kiv::scenario::texts

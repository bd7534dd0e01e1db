#include "scenario/module1.h"

namespace kiv::scenario {

void Module1::DoPic() {
  ReadField();
  CurrentLine += ".bmp";
  duvix_.pictures().DrawPicture(CurrentLine, "", 0, 0, 0, 0, 128, 88);
  duvix_.screen().ScreenRefresh();
}

}  // namespace kiv::scenario

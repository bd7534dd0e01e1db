/*
 * Reads a picture name, draws its .bmp and refreshes the screen before telling the observer.
 */
#include "scenario/module1.h"

namespace kiv::scenario {

void Module1::DoPic() {
  ReadField();
  current_line_ += ".bmp";
  duvix_.pictures().DrawPicture(current_line_, "", 0, 0, 0, 0, 128, 88);
  duvix_.screen().ScreenRefresh();
  if (observer_) observer_->PictureShown(*this, current_line_);
}

}  // namespace kiv::scenario

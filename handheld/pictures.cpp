#include "handheld/pictures.h"

#include <stdexcept>

namespace kiv::handheld {

// Placeholder until picture loading lands.
void Pictures::DrawPicture(std::string_view, std::string_view, std::int16_t, std::int16_t,
                           std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
  throw std::runtime_error("pictures are not available yet");
}

}  // namespace kiv::handheld

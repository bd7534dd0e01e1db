#include "platform/posix/alsa_messages.h"

#include <alsa/asoundlib.h>

namespace kiv::platform {

namespace {

// alsa-lib's handler type is variadic; the arguments are not looked at.
void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

void SilenceAlsaLibraryMessages() {
  // The handler is the library's, for the whole process: SDL loads the same libasound.so.2 at
  // run time, so its calls report to this one.
  snd_lib_error_set_handler(IgnoreAlsaMessage);
}

}  // namespace kiv::platform

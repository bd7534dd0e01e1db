/*
 * Writes the text to standard output byte for byte and flushes at once.
 */
#include "apps/program_text.h"

#include <cstdio>

namespace kiv::apps {

void PrintProgramText(std::string_view text_utf8) {
  std::fwrite(text_utf8.data(), 1, text_utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kiv::apps

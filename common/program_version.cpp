/*
 * Builds the version line from the program's name and the KIV_VERSION constant.
 */
#include "common/program_version.h"

#include "kiv_version.h"

namespace kiv {

std::string_view ReleaseVersion() {
  return KIV_VERSION;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ReleaseVersion()) + "\n";
}

}  // namespace kiv

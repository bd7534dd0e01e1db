#pragma once

#include <filesystem>

namespace kiv {

// The running program's own file as the system names it, or an empty path where the system
// does not say. Each system's folder under platform/ answers it.
std::filesystem::path RunningProgram();

}  // namespace kiv

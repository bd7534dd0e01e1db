#pragma once

// Whether the program was started from the desktop (a double-click in a file manager, a
// launcher's menu) rather than from a terminal, a pipe or a build script. Only then is a
// message box the way to reach whoever started it: anything that takes the printed report (a
// terminal, a pipe, a file) means someone or something reads the output, and a box that waits
// for a click would only stall it. started_from_desktop_posix.cpp on Linux.

namespace kiv::apps {

bool StartedFromDesktop();

}  // namespace kiv::apps

#include "apps/console_interrupt.h"

// The console calls its handler on a thread of its own: the handler notes the event and
// wakes the sleep, and returning TRUE keeps the console from ending the program itself.

#include <windows.h>

#include <atomic>

namespace kiv::apps {

namespace {

// What the console's thread shares with the program: the run's one ConsoleInterrupt's.
std::atomic<bool> interrupted{false};
HANDLE wake = nullptr;

BOOL WINAPI NoteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  if (wake != nullptr) SetEvent(wake);
  return TRUE;
}

}  // namespace

ConsoleInterrupt::ConsoleInterrupt() {
  interrupted = false;
  wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(NoteInterrupt, TRUE);
}

ConsoleInterrupt::~ConsoleInterrupt() {
  SetConsoleCtrlHandler(NoteInterrupt, FALSE);
  if (wake != nullptr) CloseHandle(wake);
  wake = nullptr;
}

bool ConsoleInterrupt::WaitFor(std::chrono::milliseconds time) {
  if (interrupted) return true;
  if (wake != nullptr) {
    WaitForSingleObject(wake, static_cast<DWORD>(time.count()));
  } else {
    Sleep(static_cast<DWORD>(time.count()));
  }
  return interrupted;
}

}  // namespace kiv::apps

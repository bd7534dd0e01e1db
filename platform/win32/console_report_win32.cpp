#include "platform/win32/console_report.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace kiv::apps {

namespace {

// A standard handle that leads somewhere: a file, a pipe, a console or a character device.
// Started from the desktop, a program of the desktop has none.
HANDLE StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE:
    case FILE_TYPE_CHAR:
      return handle;
    default:
      return nullptr;
  }
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// A console takes the text as UTF-16, whatever its code page; a file or a pipe gets the UTF-8
// bytes, as on the other systems. True when all of it was written.
bool WriteAll(HANDLE handle, std::string_view text_utf8) {
  if (handle == nullptr) return false;
  if (IsConsole(handle)) {
    const std::wstring text = WideFromUtf8(text_utf8);
    std::size_t done = 0;
    while (done < text.size()) {
      DWORD written = 0;
      if (!WriteConsoleW(handle, text.data() + done, DWORD(text.size() - done), &written,
                         nullptr) ||
          written == 0) {
        return false;
      }
      done += written;
    }
    return true;
  }
  std::size_t done = 0;
  while (done < text_utf8.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, text_utf8.data() + done, DWORD(text_utf8.size() - done), &written,
                   nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

DWORD HandleOf(ReportStream stream) {
  return stream == ReportStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
}

// The console of the program that started this one (a command prompt that does not pass its
// handles to a program of the desktop, or `start /wait`), attached for the rest of the run.
bool WriteToParentConsole(std::string_view text_utf8) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(console, text_utf8);
  CloseHandle(console);
  return written;
}

}  // namespace

bool ReportOnConsole(std::string_view text_utf8, ReportStream stream) {
  const ReportStream other =
      stream == ReportStream::Error ? ReportStream::Output : ReportStream::Error;
  return WriteAll(StandardHandle(HandleOf(stream)), text_utf8) || WriteToParentConsole(text_utf8) ||
         WriteAll(StandardHandle(HandleOf(other)), text_utf8);
}

bool WriteToConsoleStream(std::string_view text_utf8, ReportStream stream) {
  HANDLE handle = StandardHandle(HandleOf(stream));
  return handle != nullptr && IsConsole(handle) && WriteAll(handle, text_utf8);
}

bool ConsoleProgramStartedFromDesktop() {
  HANDLE output = StandardHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || !IsConsole(output)) return false;
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace kiv::apps

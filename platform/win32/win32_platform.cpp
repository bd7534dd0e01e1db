#include "platform/win32/win32_platform.h"

// After <windows.h>, which they need.
#include <mmsystem.h>

#include <string>

#include "platform/win32/console_report.h"
#include "platform/win32/wide_text.h"

namespace kiv::platform {

namespace {

UINT MessageBoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return 0;
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
    case MessageIcon::Warning:
      return MB_ICONWARNING;
    case MessageIcon::Error:
      return MB_ICONERROR;
  }
  return 0;
}

DWORD WaveFlags(WaveMode mode) {
  switch (mode) {
    case WaveMode::Loop:
      return SND_FILENAME | SND_ASYNC | SND_NODEFAULT | SND_LOOP;
    case WaveMode::Once:
      return SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
    case WaveMode::Wait:
      // A file that cannot be played sounds the system's default sound instead.
      return SND_FILENAME | SND_SYNC;
  }
  return SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
}

}  // namespace

Win32Platform::TimerResolution::TimerResolution() {
  timeBeginPeriod(1);
}

Win32Platform::TimerResolution::~TimerResolution() {
  timeEndPeriod(1);
}

void Win32Platform::OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                               int icon_size) {
  window_.reset();
  window_.emplace(title_utf8, icon, icon_size);
}

void Win32Platform::ShowWindow() {
  if (window_) window_->Show();
}

void Win32Platform::SetWindowTitle(std::string_view title_utf8) {
  if (window_) window_->SetTitle(title_utf8);
}

void Win32Platform::Present(std::span<const Pixel> pixels) {
  if (window_) window_->Present(pixels);
}

void Win32Platform::PresentPanel(std::span<const Pixel> pixels) {
  if (window_) window_->PresentPanel(pixels);
}

void Win32Platform::HidePanel() {
  if (window_) window_->HidePanel();
}

void Win32Platform::ServeWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      unreported_.close_requested = true;
      continue;
    }
    // No TranslateMessage: the program reads keys, never typed characters.
    DispatchMessageW(&message);
  }
  // A message the window was sent rather than posted (a close from the system menu, say) has
  // been served inside the peek, so the window's news is read after it.
  if (window_) {
    const Win32Window::News news = window_->TakeNews();
    unreported_ |= news.pump;
    unqueried_key_change_ |= news.key_changed;
  }
}

PumpResult Win32Platform::PumpEvents() {
  ServeWaitingMessages();
  const PumpResult result = unreported_;
  unreported_ = {};
  return result;
}

bool Win32Platform::QueryKey(Key key) {
  if (!window_) return false;
  // A key message that arrived during the pace before this poll, or at any time since the
  // last look, is taken in now. A look at an empty queue costs next to nothing.
  ServeWaitingMessages();
  const bool down = window_->Keys().Query(key);
  // Presses taken in together reach one query each: while any still waits, the pace before
  // the next query must not sleep for it.
  unqueried_key_change_ = window_->Keys().HasNews();
  return down;
}

std::uint32_t Win32Platform::GetTickCount() {
  return timeGetTime();
}

void Win32Platform::Pace(std::uint32_t longest_ms) {
  // Something served and not yet taken up: a close request or an author's key for the next
  // pump, a key change or a waiting press for the next query. The wait would not end for it,
  // being already served, so one turn goes by without sleeping.
  const bool unreported = unreported_.close_requested || unreported_.reload_requested ||
                          unreported_.restart_requested || unreported_.journal_requested ||
                          unreported_.inspector_toggled || unreported_.watch_toggled ||
                          unreported_.screenshot_requested;
  if (unreported || unqueried_key_change_) {
    unqueried_key_change_ = false;
    return;
  }
  if (longest_ms == 0) return;
  // Asleep until the time is up or a message is waiting, including one that an earlier look
  // has seen and left in the queue.
  MsgWaitForMultipleObjectsEx(0, nullptr, longest_ms == kNoWaitLimit ? INFINITE : longest_ms,
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32Platform::ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                                   MessageIcon icon) {
  const std::wstring title = WideFromUtf8(title_utf8);
  const std::wstring text = WideFromUtf8(text_utf8);
  MessageBoxW(WindowHandle(), text.c_str(), title.c_str(),
              MB_OK | MB_SETFOREGROUND | MessageBoxIcon(icon));
}

void Win32Platform::WriteErrorLine(std::string_view line_utf8) {
  apps::ReportOnConsole(std::string(line_utf8) + "\r\n", apps::ReportStream::Error);
}

void Win32Platform::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  PlaySoundW(file.c_str(), nullptr, WaveFlags(mode));
}

}  // namespace kiv::platform

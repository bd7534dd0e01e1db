#include "platform/win32/mci_music.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <mmsystem.h>

#include <array>
#include <cwctype>

#include "platform/music_file_name.h"

namespace kiv::platform {

namespace {

// Longer than any answer of the status query ("stopped", "playing").
constexpr std::size_t kReplyLength = 128;

std::wstring OpenCommand(const std::wstring& file) {
  return L"open \"" + file + L"\" type sequencer alias midifile";
}

// The file's short name (folders and name in 8.3 letters), or nothing when it has none that
// differs. Some sequencers take a file name only in the system's ANSI code page, so a name in
// Japanese is not found where that code page is not Japanese (wine's is the locale's); the
// short name of the same file is plain ASCII wherever the file system keeps one.
std::wstring ShortNameOf(const std::wstring& file) {
  const DWORD length = GetShortPathNameW(file.c_str(), nullptr, 0);
  if (length == 0) return {};
  std::wstring short_name(length, L'\0');
  const DWORD written = GetShortPathNameW(file.c_str(), short_name.data(), length);
  if (written == 0 || written >= length) return {};
  short_name.resize(written);
  return short_name == file ? std::wstring() : short_name;
}

// The mode as the handheld reads MCI's answer: its first seven characters in upper case.
MusicMode ModeOfAnswer(const std::wstring& answer) {
  std::wstring first = answer.substr(0, 7);
  for (wchar_t& c : first) c = wchar_t(std::towupper(c));
  if (first == L"STOPPED") return MusicMode::Stopped;
  if (first == L"PLAYING") return MusicMode::Playing;
  return MusicMode::Other;
}

}  // namespace

std::uint32_t MciMusic::SendToSystem(const std::wstring& command, std::wstring& reply) {
  std::array<wchar_t, kReplyLength> answer{};
  const MCIERROR result =
      mciSendStringW(command.c_str(), answer.data(), UINT(answer.size()), nullptr);
  answer.back() = L'\0';
  reply = result == 0 ? std::wstring(answer.data()) : std::wstring();
  return std::uint32_t(result);
}

std::uint32_t MciMusic::Send(const std::wstring& command, std::wstring& reply) {
  reply.clear();
  return send_(command, reply);
}

std::uint32_t MciMusic::Send(const std::wstring& command) {
  std::wstring ignored;
  return Send(command, ignored);
}

MciMusic::~MciMusic() {
  if (open_) Send(L"close midifile");
}

bool MciMusic::Open(const std::filesystem::path& file) {
  if (open_ || MusicFileRefusal(file)) return false;
  std::uint32_t result = Send(OpenCommand(file.native()));
  if (result == MCIERR_FILE_NOT_FOUND) {
    const std::wstring short_name = ShortNameOf(file.native());
    if (!short_name.empty()) result = Send(OpenCommand(short_name));
  }
  open_ = result == 0;
  return open_;
}

void MciMusic::PlayFromStart() {
  if (open_) Send(L"play midifile from 0");
}

void MciMusic::Stop() {
  if (open_) Send(L"stop midifile ");
}

void MciMusic::Close() {
  if (open_ && Send(L"close midifile") == 0) open_ = false;
}

MusicMode MciMusic::Mode() {
  if (!open_) return MusicMode::NotOpen;
  std::wstring answer;
  const std::uint32_t result = Send(L"status midifile mode", answer);
  if (result == MCIERR_INVALID_DEVICE_NAME) return MusicMode::NotOpen;
  return result == 0 ? ModeOfAnswer(answer) : MusicMode::Other;
}

}  // namespace kiv::platform

#include "platform/win32/mci_music.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <mmsystem.h>

#include <array>
#include <cctype>
#include <vector>

#include "common/wide_text.h"
#include "platform/sequencer_device.h"

namespace kiv::platform {

namespace {

// Longer than any answer of the status queries the handheld asks ("stopped", "playing").
constexpr std::size_t kReplyLength = 128;

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A device name that could also be a file for MCI to open by itself ("play tune.mid"): it
// has an extension or a folder in it.
bool NamesAFile(std::string_view name) {
  return name.find_first_of(".\\/:") != std::string_view::npos;
}

MCIERROR Send(const std::wstring& command, std::array<wchar_t, kReplyLength>& answer) {
  return mciSendStringW(command.c_str(), answer.data(), UINT(answer.size()), nullptr);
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

}  // namespace

MciMusic::~MciMusic() {
  for (const std::string& alias : open_aliases_) {
    const std::wstring close = L"close " + WideFromUtf8(alias);
    mciSendStringW(close.c_str(), nullptr, 0, nullptr);
  }
}

std::uint32_t MciMusic::SendCommand(std::string_view command, std::string& reply) {
  reply.clear();
  const std::vector<std::string> words = SequencerCommandWords(command);
  const std::string verb = words.empty() ? std::string() : Lower(words[0]);
  const std::string name = words.size() < 2 ? std::string() : Lower(words[1]);
  if (verb != "open" && !name.empty() && name != "all" && !NamesAFile(name) &&
      !open_aliases_.contains(name)) {
    return kSequencerInvalidDeviceName;
  }

  std::wstring wide = WideFromUtf8(command);
  std::array<wchar_t, kReplyLength> answer{};
  MCIERROR result = Send(wide, answer);
  if (result == MCIERR_FILE_NOT_FOUND && verb == "open" && words.size() >= 2) {
    const std::wstring file = WideFromUtf8(words[1]);
    const std::wstring quoted = L'"' + file + L'"';
    const std::wstring short_name = ShortNameOf(file);
    const std::size_t at = wide.find(quoted);
    if (!short_name.empty() && at != std::wstring::npos) {
      wide.replace(at, quoted.size(), L'"' + short_name + L'"');
      result = Send(wide, answer);
    }
  }
  if (result != 0) return std::uint32_t(result);
  answer.back() = L'\0';
  reply = Utf8FromWide(answer.data());

  if (verb == "open") {
    for (std::size_t i = 2; i + 1 < words.size(); ++i) {
      if (Lower(words[i]) == "alias") open_aliases_.insert(Lower(words[i + 1]));
    }
  } else if (verb == "close") {
    if (name == "all") {
      open_aliases_.clear();
    } else {
      open_aliases_.erase(name);
    }
  }
  return 0;
}

}  // namespace kiv::platform

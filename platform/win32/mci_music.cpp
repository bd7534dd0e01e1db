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

  const std::wstring wide = WideFromUtf8(command);
  std::array<wchar_t, kReplyLength> answer{};
  const MCIERROR result = mciSendStringW(wide.c_str(), answer.data(), UINT(answer.size()), nullptr);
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

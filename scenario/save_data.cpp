#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "common/app_folder.h"
#include "common/shift_jis.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/save_file.h"
#include "scenario/script_reader.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

// Every switch byte is stored XORed with this value. It is part of the file's format: saves
// made by earlier runs must load, so it never changes.
constexpr std::uint8_t SAVE_MASK = 0xA5;

constexpr std::size_t kSwitchBytes = 16;  // 8 switches each, 128 in all
constexpr std::int32_t kNoticeMs = 2000;

// The save file: one line per switch byte, " n " in decimal, then the label as it is, each
// line ended by CR LF.
std::string SaveFileText(const std::array<std::uint8_t, 128>& switches, std::string_view label) {
  std::string text;
  for (std::size_t k = 0; k < kSwitchBytes; ++k) {
    unsigned byte = 0;
    for (unsigned j = 0; j < 8; ++j) {
      if (switches[8 * k + j] == 1) byte |= 1u << j;
    }
    text += " " + std::to_string(byte ^ SAVE_MASK) + " \r\n";
  }
  text += label;
  text += "\r\n";
  return text;
}

std::string FileName(const std::filesystem::path& file) {
  return file.filename().string();
}

// A field as it can be quoted in a message: converted to UTF-8 and kept short, since a file
// that is no save at all may hold anything.
std::string Quoted(std::string_view field) {
  constexpr std::size_t kMaxCharacters = 24;
  const auto characters = sjis::SplitCharacters(field);
  if (characters.size() <= kMaxCharacters) return "\"" + sjis::ToUtf8(field) + "\"";
  std::string shown;
  for (std::size_t i = 0; i < kMaxCharacters; ++i) shown += characters[i];
  return "\"" + sjis::ToUtf8(shown) + "...\"";
}

// One switch byte. Only what SaveData writes is accepted: a whole number 0 to 255 in decimal
// digits. A fraction, a sign or any other text means the file was not written as a save, and
// guessing a value for it would load switches that were never saved.
std::uint8_t ReadSwitchByte(ScriptReader& reader, const std::filesystem::path& file,
                            std::size_t k) {
  if (reader.AtEnd()) {
    throw ScenarioFailure(FileName(file) + " ends after " + std::to_string(k) +
                          " of its 16 switch numbers; it is not a complete save.");
  }
  const std::string field = reader.ReadField();
  const bool digits_only = !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (!digits_only) {
    const std::string what =
        field.empty() ? "no switch number" : Quoted(field) + " is not a switch number";
    throw ScenarioFailure(FileName(file) + ", line " + std::to_string(reader.FieldLine()) + ": " +
                          what + " (a whole number from 0 to 255).");
  }
  unsigned value = 0;
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || value > 255) {
    throw ScenarioFailure(FileName(file) + ", line " + std::to_string(reader.FieldLine()) +
                          ": the switch number " + Quoted(field) + " is above 255.");
  }
  return std::uint8_t(value);
}

std::string ReadSaveFile(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    throw ScenarioFailure(file.string() + " is a folder, not a save file.");
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw ScenarioFailure(file.string() + " cannot be opened.");
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) throw ScenarioFailure(file.string() + " cannot be read.");
  return bytes;
}

}  // namespace

void Module1::ShowNoticeAndGoOn(std::string_view notice) {
  auto& screen = duvix_.screen();
  DrawMessageFrame();
  screen.SetTextPos(4, 57);
  screen.PrintText(notice);
  screen.ScreenRefresh();
  duvix_.WaitMs(kNoticeMs);
  JumpToLabel(CurrentLabel);
}

void Module1::SaveData() {
  const std::filesystem::path file = InFolder(folder_, kSaveFileName);
  try {
    ReplaceFileContents(file, SaveFileText(Switches, CurrentLabel));
  } catch (const ScenarioFailure& failure) {
    // Not handled here: the run ends with this failure, told in the player's terms.
    throw ScenarioFailure(std::string("The game cannot be saved. ") + failure.what());
  }

  ShowNoticeAndGoOn(texts::Sjis("ﾃﾞｰﾀをｾｰﾌﾞしました｡"));  // the data has been saved
}

void Module1::LoadData() {
  const std::filesystem::path file = InFolder(folder_, kSaveFileName);
  // Every failure below, those of the procedures called included, ends the run here. Shutdown
  // is no std::exception, so the error screen and a closed window pass through.
  try {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
      ErrorDetail = texts::Sjis("ｾｰﾌﾞﾃﾞｰﾀｶﾞ ｱﾘﾏｾﾝ");  // there is no save data
      ShowScenarioError();
    }

    ScriptReader reader;
    reader.OpenText(ReadSaveFile(file));
    for (std::size_t k = 0; k < kSwitchBytes; ++k) {
      const unsigned byte = ReadSwitchByte(reader, file, k) ^ SAVE_MASK;
      for (unsigned j = 0; j < 8; ++j) Switches[8 * k + j] = (byte >> j) & 1;
    }
    if (reader.AtEnd()) {
      throw ScenarioFailure(FileName(file) +
                            " ends after its 16 switch numbers, without the label to go on "
                            "from; it is not a complete save.");
    }
    CurrentLabel = reader.ReadField();

    ShowNoticeAndGoOn(texts::Sjis("ﾃﾞｰﾀをﾛｰﾄﾞしました｡"));  // the data has been loaded
  } catch (const std::exception& failure) {
    duvix_.platform().ShowMessageBox(sjis::ToUtf8(texts::Sjis("ｴﾗｰ:") + CurrentLabel),
                                     std::string("The saved game cannot be loaded from ") +
                                         file.string() + ".\n\n" + failure.what(),
                                     platform::MessageIcon::Warning);
    Shutdown();
  }
}

}  // namespace kiv::scenario

// Writes the seed corpora of the fuzz targets into FOLDER/<target>/, made by the project's own
// writers: the demo's script (examples/), tools/bmp_writer, tools/midi_writer and the save
// writer FormatSave. Every run writes the same bytes, so re-making the corpora changes them
// only when a writer changed. Each target's folder is emptied first, so a seed dropped here
// goes from the corpus too.
//
// Usage: make_fuzz_corpus FOLDER (the build's target fuzz_corpus runs it on tests/fuzz/corpus)

#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/shift_jis.h"
#include "demo_music.h"
#include "demo_script.h"
#include "fuzz_support.h"
#include "scenario/save_format.h"
#include "tools/bmp_writer.h"
#include "tools/midi_writer.h"

namespace {

namespace fs = std::filesystem;
using kiv::sjis::FromUtf8;

using Seeds = std::vector<std::pair<std::string, std::string>>;  // file name, bytes

// Script lines in UTF-8 joined with CR LF and converted to Shift-JIS, as an author's editor
// saves them.
std::string Script(const std::vector<std::string_view>& lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += "\r\n";
  return FromUtf8(text);
}

// --- the monitor: a schedule of key holds, then the script (see fuzz_monitor.cpp) ---

enum KeyBit : unsigned {
  kLeft = 1 << 0,
  kRight = 1 << 1,
  kUp = 1 << 2,
  kDown = 1 << 3,
  kZ = 1 << 4,
  kX = 1 << 5,
  kC = 1 << 6,
  kCtrl = 1 << 7,
  kShift = 1 << 8,
};

struct Hold {
  unsigned gap_ms;  // after the previous hold's start
  unsigned length_ms;
  unsigned keys;
};

std::string MonitorInput(const std::vector<Hold>& holds, std::uint8_t clock_choice,
                         const std::string& script) {
  std::string input;
  input.push_back(char(holds.size()));
  input.push_back(char(clock_choice));
  for (const Hold& hold : holds) {
    input.push_back(char(hold.gap_ms / 10));
    input.push_back(char((hold.length_ms - 4) / 4));
    input.push_back(char(hold.keys & 0xFF));
    input.push_back(char(hold.keys >> 8));
  }
  return input + script;
}

Seeds MonitorSeeds() {
  // The demo played to its end: three pages, the forest (saved at its first page, so it
  // plays again after the notice), the crossroads, the lake, the ending. A press every 250 ms,
  // after the title's delay; the notice lasts two seconds.
  const std::vector<unsigned> presses = {kZ, kZ, kC, kZ, kCtrl | kDown, 0,  0,  0,  0,  0, 0, 0,
                                         0,  kZ, kZ, kZ, kDown,         kZ, kZ, kZ, kZ, kC};
  std::vector<Hold> turning;
  for (unsigned keys : presses) turning.push_back({turning.empty() ? 1300u : 250u, 40, keys});
  return {
      {"demo", MonitorInput(turning, 0, kiv::demo::DemoScript())},
      // Save at a page wait, load at the replayed page, then go on.
      {"save_load",
       MonitorInput(
           {{200, 40, kCtrl | kDown}, {2400, 40, kCtrl | kUp}, {2500, 40, kZ}, {300, 40, kZ}}, 0,
           Script({"*init", "/on", "5", "/msg", "セーブとロード。\\n", "//", "/if", "5", "saved",
                   "//", "/exit", "*saved", "/msg", "ロードの後。\\n\\c", "//", "/exit"}))},
      // Music, a picture, a menu answered with Down and A, switches and branches.
      {"menu",
       MonitorInput({{300, 40, kDown}, {300, 40, kZ}}, 0,
                    Script({"*init", "/bgm",  "theme",  "/pic",  "title", "/fill", "1",    "/sel",
                            "はい",  "yes",   "いいえ", "no",    "//",    "//",    "*yes", "/off",
                            "3",     "/iff",  "3",      "on",    "off",   "*no",   "/!",   "/delay",
                            "50",    "/exit", "*on",    "/exit", "*off",  "/go",   "no"}))},
      // A switch number out of range: the error screen, ended with A.
      {"error_screen", MonitorInput({{300, 40, kShift}, {300, 40, kZ}}, 0,
                                    Script({"*init", "/pic", "forest", "/on", "200"}))},
      // Fields in every form, a wait across the clock's wrap and a failure's message box.
      {"fields_and_wrap",
       MonitorInput({{500, 40, kX}, {200, 40, kZ}}, 7,
                    FromUtf8("*init,/fill,\"2\", /delay , 1.5e3\n/msg\r\"quoted, text\"\\n,//"
                             "\r\n/pic,lake\r\n/delay\r\n99999999999\r\n"))},
  };
}

// --- the field reader and the number rule ---

Seeds ScriptFieldSeeds() {
  return {
      {"demo", kiv::demo::DemoScript()},
      {"forms", FromUtf8("*init\r\n  /msg\t,\"a, quoted\" dropped,\"never closed\r\n\r\n"
                         "trailing blanks  \t\n\"\"\r,,\n\"x\"y\"z\"\r\n\r\n \t \r\n")},
      {"numbers",
       "12,-3.5,+2.5,3.5,2.5e2,1D3,1e,&H10, 4 2 ,.5,5.,-.,1e999,-32768.5,"
       "32767.5,2147483647.4,2147483647.5,-2147483648.5,1.5E-1,text,\r\n"},
  };
}

// --- BMP pictures: 13 bytes of drawing parameters, then the file (see fuzz_bmp.cpp) ---
// The last parameter: bit 0 draws through the mask, bit 1 then stretches.

std::string DrawParameters(std::int16_t dx, std::int16_t dy, std::int16_t sx, std::int16_t sy,
                           std::int16_t width, std::int16_t height, std::uint8_t copies) {
  std::string bytes;
  for (std::int16_t value : {dx, dy, sx, sy, width, height}) {
    bytes.push_back(char(std::uint16_t(value) & 0xFF));
    bytes.push_back(char(std::uint16_t(value) >> 8));
  }
  bytes.push_back(char(copies));
  return bytes;
}

Seeds BmpSeeds() {
  constexpr int kWidth = 20, kHeight = 12;
  const std::vector<std::uint32_t> greys = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
  std::vector<std::uint32_t> picture, two_tone;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      picture.push_back(greys[(x / 3 + y / 2) % 4]);
      two_tone.push_back(greys[(x + y) % 2 ? 0 : 3]);
    }
  }
  using kiv::tools::BmpCompression;
  using kiv::tools::EncodeBmp;
  return {
      {"palette1", DrawParameters(0, 0, 0, 0, 128, 88, 0) +
                       EncodeBmp(kWidth, kHeight, two_tone, {.bits_per_pixel = 1})},
      {"rle4_masked",
       DrawParameters(10, -5, 3, 2, 8, 6, 1) +
           EncodeBmp(
               kWidth, kHeight, picture,
               {.bits_per_pixel = 4, .compression = BmpCompression::kRle4, .palette = greys})},
      {"rle8_top_down",
       DrawParameters(-4, 20, 0, 0, 50, 30, 3) + EncodeBmp(kWidth, kHeight, picture,
                                                           {.bits_per_pixel = 8,
                                                            .compression = BmpCompression::kRle8,
                                                            .top_down = true,
                                                            .palette = greys})},
      {"rgb565", DrawParameters(100, 70, 15, 9, 40, 40, 0) +
                     EncodeBmp(kWidth, kHeight, picture,
                               {.bits_per_pixel = 16,
                                .compression = BmpCompression::kBitfields,
                                .green_six_bits = true})},
      {"rgb24", DrawParameters(32767, -32768, 0, 0, 128, 88, 1) +
                    EncodeBmp(kWidth, kHeight, picture, {.bits_per_pixel = 24})},
      {"rgb32_top_down",
       DrawParameters(5, 5, -3, -3, 20, 12, 2) +
           EncodeBmp(kWidth, kHeight, picture, {.bits_per_pixel = 32, .top_down = true})},
  };
}

// --- MIDI files ---

Seeds MidiSeeds() {
  kiv::tools::MidiSong short_song;
  short_song.programs = {{0, 0}, {9, 0}};
  short_song.notes = {{0, 240, 0, 60, 100}, {240, 240, 9, 36, 90}, {480, 960, 0, 64, 80}};
  kiv::tools::MidiSong long_end;  // an end of track long after its only note
  long_end.ticks_per_quarter = 96;
  long_end.notes = {{0, 10, 3, 72, 1}};
  long_end.end = 0x0FFFFFFF;
  return {
      {"theme.mid", kiv::tools::WriteMidi(kiv::demo::ThemeSong())},
      {"short.mid", kiv::tools::WriteMidi(short_song)},
      {"long_end.mid", kiv::tools::WriteMidi(long_end)},
  };
}

// --- Shift-JIS texts and file names an author may write ---

Seeds ShiftJisSeeds() {
  return {
      {"name_case", "PICS\\forest.bmp"},
      {"name_japanese", FromUtf8("森.BMP")},
      {"name_full_width", FromUtf8("ａｂ.mid")},
      {"name_twins", "Twin.mid"},
      // "表" has a backslash for its second byte; half-width katakana are single bytes.
      {"text", FromUtf8("表示\\ﾃﾞｰﾀ、①≒∵ ABC") + "\x81\x0D\xFC\x7F\xFF\x80"},
  };
}

// --- the names of a replay's screens: labels, and the file names of a folder ---

Seeds ScreenNameSeeds() {
  return {
      {"label", "*forest"},
      {"label_japanese", FromUtf8("*森へ行く/湖:へ*")},
      {"label_long", "*" + std::string(60, 'x')},
      {"folder",
       "init_w1.png\ninit_w1.png\ninit_w2.png\nforest_w1_c1.2.png\nforest_w2_c1.2.png\n"
       "forest_w1_c1.2.png\nmenu_w3~2.png\nsheet.png\nmenu_w4~2.png\na_w1_h0123456789abcdef.png"},
  };
}

// --- the encoder ---

Seeds EncoderSeeds() {
  return {
      {"demo", kiv::demo::DemoScript()},
      {"short", Script({"*init", "/fill", "3", "/exit"})},
  };
}

// --- the checker: the demo, and a script with one of each mistake it reports ---

// Mistakes that the checker names by their cause: a /msg and a /sel that run into the next
// command, look-alikes of a label, a command and a number, and labels close to a missing one.
std::string CausesScript() {
  return Script({"*init", "/msg",      "はじめ\\n", "/msg",    "つぎ\\n", "//",
                 "/sel",  "森",        "forest",    "町",      "town",    "/on",
                 "5",     "/go",       "forset",    "/go",     "end_bad", "/on",
                 "１２",  "／go",      "forest",    "/go",     "Forest",  "*forest",
                 "/exit", "＊end_bad", "/exit",     "*town　", "/exit"});
}

Seeds CheckerSeeds() {
  return {
      {"demo", kiv::demo::DemoScript()},
      {"mistakes",
       Script({"*init",
               "/go",
               "forset",
               "/on",
               "128",
               "/fill",
               "7",
               "/pic",
               "pics\\title",
               "/bgm",
               "..\\theme",
               "/if",
               "3",
               "init",
               "//",
               "*init",
               "/sel",
               "a",
               "b",
               "//",
               "/msg",
               "ながいながいながいながいながいながいながいながいながいながいながいながい\\n",
               "//",
               "*spin",
               "/go",
               "spin",
               "/delay",
               "99999999999"})},
      {"causes", CausesScript()},
      {"causes_utf8", kiv::sjis::ToUtf8(CausesScript())},
      // UTF-16 with its mark, as Windows editors save "Unicode": ASCII, a unit a character.
      {"utf16",
       [] {
         std::string units = "\xFF\xFE";
         for (const char c : std::string_view("*init\r\n/go\r\nforset\r\n*forest\r\n")) {
           (units += c) += '\0';
         }
         return units;
       }()},
  };
}

// --- saves: the files the monitor writes, and ones edited by hand ---

std::array<std::uint8_t, 128> SomeSwitches(unsigned pattern) {
  std::array<std::uint8_t, 128> switches{};
  for (std::size_t i = 0; i < switches.size(); ++i) switches[i] = (i * pattern / 7) % 2;
  return switches;
}

Seeds SaveLoadSeeds() {
  using kiv::scenario::FormatSave;
  const std::string plain = FormatSave(SomeSwitches(3), "*forest");
  return {
      {"plain", plain},
      {"quoted_label", FormatSave(SomeSwitches(5), FromUtf8("*森, 湖  "))},
      {"empty_switches", FormatSave({}, "*init")},
      // Numbers several to a line, one in quotes with text after it, the label unquoted with
      // a double quote in it and lines after it.
      {"hand_edited",
       " 61 150 67 41\r\n156,198 107 61\r\n\"150\" x, 67\t41 156\r\n198 107 61 150\r\n"
       "*lake\" kept, dropped\r\nmore lines\r\n"},
      {"cut_short", plain.substr(0, plain.size() / 2)},
  };
}

// Round trips: 16 bytes of switches, then the label's text after its "*".
Seeds SaveRoundTripSeeds() {
  const auto input = [](const char(&switch_bytes)[17], std::string_view label_text) {
    return std::string(switch_bytes, 16) + std::string(label_text);
  };
  return {
      {"plain",
       input("\x00\x01\x02\x04\x08\x10\x20\x40\x80\xFF\x55\xAA\x0F\xF0\x3C\xC3", "forest")},
      {"quoted", input("\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5",
                       FromUtf8(" 森の, 奥  "))},
      {"with_quote",
       input("\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00", "say \"hi\"\t")},
  };
}

bool WriteSeeds(const fs::path& folder, const Seeds& seeds) {
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  if (error) {
    std::cerr << "make_fuzz_corpus: cannot make " << folder << ": " << error.message() << '\n';
    return false;
  }
  for (const auto& [name, bytes] : seeds) kiv::fuzz::WriteFile(folder / name, bytes);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_corpus FOLDER\n";
    return 2;
  }
  const fs::path root = argv[1];
  const std::vector<std::pair<std::string, Seeds>> corpora = {
      {"fuzz_monitor", MonitorSeeds()},
      {"fuzz_script_fields", ScriptFieldSeeds()},
      {"fuzz_bmp", BmpSeeds()},
      {"fuzz_midi", MidiSeeds()},
      {"fuzz_shift_jis", ShiftJisSeeds()},
      {"fuzz_encoder", EncoderSeeds()},
      {"fuzz_save_load", SaveLoadSeeds()},
      {"fuzz_save_round_trip", SaveRoundTripSeeds()},
      {"fuzz_checker", CheckerSeeds()},
      {"fuzz_screen_names", ScreenNameSeeds()},
  };
  bool ok = true;
  for (const auto& [target, seeds] : corpora) ok = WriteSeeds(root / target, seeds) && ok;
  return ok ? 0 : 1;
}

/*
 * Checks how pictures are loaded, cached, masked and copied to the screen, through the "/pic"
 * command in a whole scenario run and through DrawPicture directly. Tests write small BMP files
 * into a temporary folder, draw them, and compare the repainted window, where one logical pixel
 * covers 2 x 2 window pixels. The image and its mask are kept between draws and looked up by the
 * image name alone, so the order of draws decides which file contents and which mask a later draw
 * uses.
 */
#include "handheld/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "handheld/bmp_loader.h"
#include "handheld/mod_duvix.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

using platform::Pixel;

// Pixels are 0xRRGGBB. Fill shade 1 gives the light grey and shade 2 the dark grey, which the
// tests use as a known background.
constexpr Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555, kBlack = 0x000000;

// A picture whose every pixel tells where it came from: red is x, green is y.
Pixel GradientAt(int x, int y, Pixel blue = 0x40) {
  // Coordinates repeat after 256, so a gradient identifies each of its pixels only up to that
  // size; the largest here is 140 x 100. The blue part tells one gradient from another and from
  // the greys: 0x40 can never equal the 0x55 of the dark grey.
  return Pixel(x & 0xFF) << 16 | (y & 0xFF) << 8 | blue;
}

// The pixels are listed row by row from the top, each row from the left.
std::vector<Pixel> Gradient(int width, int height, Pixel blue = 0x40) {
  std::vector<Pixel> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(GradientAt(x, y, blue));
  }
  return pixels;
}

std::vector<Pixel> Solid(int width, int height, Pixel colour) {
  return std::vector<Pixel>(std::size_t(width) * std::size_t(height), colour);
}

void WriteBmp(const std::filesystem::path& file, int width, int height,
              const std::vector<Pixel>& pixels) {
  tools::WriteBmp(file, width, height, pixels);
}

// The handheld layer on the headless backend, over a fresh folder, its screen set up.
class PicturesTest : public ::testing::Test {
 protected:
  PicturesTest() { duvix.ScreenInit(); }
  // The destructor body runs before the members are destroyed, so the screen can still be
  // repainted and dumped when a check has failed.
  ~PicturesTest() override {
    if (HasFailure()) {
      std::cerr << "screen: " << DumpScreen(Shown(), "pictures-test-failure") << "\n";
    }
  }

  handheld::Pictures& pictures() { return duvix.pictures(); }
  handheld::Screen& screen() { return duvix.screen(); }
  void Write(std::string_view utf8_name, int width, int height, const std::vector<Pixel>& pixels) {
    WriteBmp(folder.path() / std::string(utf8_name), width, height, pixels);
  }
  // What the window shows after a repaint.
  const std::vector<Pixel>& Shown() {
    // The result refers to the platform's own buffer, so a test that compares two moments must
    // copy it before it draws again.
    screen().ScreenRefresh();
    return platform.Shown();
  }
  // Takes window coordinates, twice the logical ones, and repaints on each call.
  Pixel Window(int x, int y) { return Shown().at(std::size_t(y) * platform::kWindowWidth + x); }

  TempFolder folder;
  platform::HeadlessPlatform platform;
  handheld::Mod_Duvix duvix{platform, folder.path()};
};

// --- the "/pic" command ---

TEST(PicCommand, DrawsTheDoubledPicturePixelForPixel) {
  // A picture larger than the screen shows its top-left 128 x 88 pixels; a smaller one covers
  // only its own size and leaves the rest of the screen as it was.
  for (const auto& [width, height] : {std::pair{140, 100}, std::pair{100, 60}}) {
    ScenarioRun run;
    WriteBmp(run.folder.path() / "scene.bmp", width, height, Gradient(width, height));
    run.WriteScript(ScriptLines({"*init", "/fill", "2", "/pic", "scene", "/exit"}));
    ASSERT_EQ(run.Run(), 0) << width;
    EXPECT_TRUE(run.platform.MessageBoxes().empty());
    int wrong = 0;
    for (int y = 0; y < platform::kWindowHeight; ++y) {
      for (int x = 0; x < platform::kWindowWidth; ++x) {
        // For the 100 x 60 picture, window pixels 0 to 199 across and 0 to 119 down come from the
        // picture and the rest keeps the fill. The 140 x 100 picture covers the whole window.
        const bool inside = x / 2 < width && y / 2 < height;
        // Counting the mismatches gives one failure message per picture size instead of one per
        // pixel.
        wrong += run.Window(x, y) != (inside ? GradientAt(x / 2, y / 2) : kDarkGrey);
      }
    }
    EXPECT_EQ(wrong, 0) << width << " x " << height << ", see "
                        << (wrong ? DumpScreen(run.platform.Shown(), "pic-command") : "");
  }
}

TEST(PicCommand, FindsAShiftJisNameWithBackslashesInAnotherCase) {
  // "表" and "ソ" end in the byte of a backslash, which must not split the name.
  struct Case {
    const char* folder;  // UTF-8, "" for the scenario's own
    const char* file;
    const char* script_name;
  };
  // The first case also needs the backslash between the two names taken as a folder separator, and
  // TITLE matched to Title.bmp. The command adds the extension itself.
  for (const Case& c :
       {Case{"表紙/絵", "Title.bmp", "表紙\\絵\\TITLE"}, Case{"", "ソ.bmp", "ソ"}}) {
    ScenarioRun run;
    // An empty folder name leaves the path at the scenario's own folder, which exists already, so
    // create_directories has nothing to do.
    const std::filesystem::path folder = run.folder.path() / PathFromUtf8(c.folder);
    std::filesystem::create_directories(folder);
    WriteBmp(folder / PathFromUtf8(c.file), 128, 88, Solid(128, 88, kLightGrey));
    run.WriteScript(ScriptLines({"*init", "/pic", c.script_name, "/exit"}));
    EXPECT_EQ(run.Run(), 0) << c.script_name;
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << c.script_name;
    // The picture is exactly the size of the screen, so its two opposite corners show that it was
    // found and drawn whole.
    EXPECT_EQ(run.Logical(0, 0), kLightGrey) << c.script_name;
    EXPECT_EQ(run.Logical(127, 87), kLightGrey) << c.script_name;
  }
}

struct BrokenPicture {
  const char* name;
  std::string bytes;  // empty: no file at all
  const char* reason;
  // GoogleTest finds this overload and prints the case's name; otherwise it would fall back to
  // dumping the raw bytes of the struct.
  friend void PrintTo(const BrokenPicture& picture, std::ostream* out) { *out << picture.name; }
};

class PicCommandFailures : public ::testing::TestWithParam<BrokenPicture> {};

// Every broken picture ends the run with a message box that names the file as the script
// wrote it, and a failure status.
TEST_P(PicCommandFailures, EndTheRunNamingTheFile) {
  ScenarioRun run;
  // With no bytes, neither the folder nor the file is created, so the lookup fails on the path
  // itself.
  if (!GetParam().bytes.empty()) {
    std::filesystem::create_directory(run.folder.path() / u8"絵");
    run.folder.Write("絵/壊れ.bmp", GetParam().bytes);
  }
  run.WriteScript(ScriptLines({"*init", "/pic", "絵\\壊れ", "/fill", "3", "/exit"}));
  EXPECT_EQ(run.Run(), 1);
  ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
  const std::string text = OnOneLine(run.platform.MessageBoxes()[0].text);
  EXPECT_NE(text.find("\"絵\\壊れ.bmp\""), std::string::npos) << text;
  EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
  EXPECT_NE(run.Logical(0, 0), kBlack);  // the run stopped at "/pic"
}

TEST_P(PicCommandFailures, KeepTheNewNameAsTheLastPicture) {
  TempFolder folder;
  platform::HeadlessPlatform platform;
  handheld::Mod_Duvix duvix(platform, folder.path());
  if (!GetParam().bytes.empty()) folder.Write("broken.bmp", GetParam().bytes);
  // The arguments after the two names are the destination corner, the source corner, and the width
  // and height, in logical pixels.
  EXPECT_THROW(duvix.pictures().DrawPicture("broken.bmp", "", 0, 0, 0, 0, 128, 88),
               handheld::PictureError);
  // The name is recorded although the load threw, so it no longer tells that a picture of that
  // name is loaded.
  EXPECT_EQ(duvix.pictures().LastPictureName, "broken.bmp");
}

std::string HugeHeader() {
  std::string bytes = tools::EncodeBmp(2, 2, Solid(2, 2, kWhite));
  // A BMP header keeps its width at byte 18 and its height at byte 22, low byte first. 30000 is
  // 0x7530, so each gets 30 75 00 00, while the data behind the header is still that of a 2 x 2
  // picture.
  for (int i = 0; i < 4; ++i) bytes[18 + i] = bytes[22 + i] = char(30000 >> (8 * i));
  return bytes;
}

// A run-length encoded picture whose runs never end.
std::string CorruptRuns() {
  std::string bytes =
      tools::EncodeBmp(128, 88, Solid(128, 88, kWhite),
                       {.bits_per_pixel = 8, .compression = tools::BmpCompression::kRle8});
  // Bytes 10 and 11 are the low half of the offset at which the pixel data starts; the header and
  // palette before it are far shorter than 65536 bytes, so the upper half is zero.
  const std::size_t data = std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8;
  // In RLE8 each pair of bytes is a run length and a colour index. Every pair now asks for 127
  // pixels, and no end-of-line or end-of-picture marker remains; the header and palette stay
  // valid, so the failure comes from the pixels.
  std::fill(bytes.begin() + data, bytes.end(), '\x7f');
  return bytes;
}

// Each case fails at a different stage: finding the file, its signature, its header, the size it
// claims, the amount of data, and the decoding. The case names become part of the test names, so
// they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicCommandFailures,
    ::testing::Values(
        BrokenPicture{"Missing", "", "no such file"},
        BrokenPicture{"CorruptHeader", "BM" + std::string(60, '\x7f'), "header is cut short"},
        BrokenPicture{"CorruptPixels", CorruptRuns(), "no readable BMP"},
        BrokenPicture{"NoBmp", "\x89PNG\r\n\x1a\n" + std::string(60, '\0'), "no BMP file"},
        BrokenPicture{"Truncated",
                      tools::EncodeBmp(128, 88, Solid(128, 88, kWhite)).substr(0, 5000),
                      "cut short"},
        BrokenPicture{"HugeHeader", HugeHeader(), "claims 30000 x 30000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PicturesTest, AMaskThatFailsIsNamedAndTheImageNameIsKept) {
  Write("a.bmp", 4, 4, Solid(4, 4, kBlack));
  pictures().DrawPicture("a.bmp", "", 0, 0, 0, 0, 4, 4);
  // The failed draw also sets up the next step: with b.bmp as the last name, a.bmp has to be
  // loaded again, and its mask with it. Were a.bmp still the current picture, the missing mask
  // would not be looked for.
  EXPECT_THROW(pictures().DrawPicture("b.bmp", "", 0, 0, 0, 0, 4, 4), handheld::PictureError);
  EXPECT_EQ(pictures().LastPictureName, "b.bmp");
  // A mask that fails names the mask.
  try {
    pictures().DrawPicture("a.bmp", "mask.bmp", 0, 0, 0, 0, 4, 4);
    ADD_FAILURE() << "drew";
  } catch (const handheld::PictureError& error) {
    EXPECT_NE(std::string(error.what()).find("\"mask.bmp\""), std::string::npos) << error.what();
  }
  EXPECT_EQ(pictures().LastPictureName, "a.bmp");
}

// --- geometry ---

TEST_F(PicturesTest, ARectangleLandsOnItsDoubledWindowPixels) {
  Write("grid.bmp", 32, 32, Gradient(32, 32));
  screen().FillBox(2, 0, 0, 128, 88);
  pictures().DrawPicture("grid.bmp", "", 10, 20, 0, 0, 16, 16);
  int wrong = 0;
  for (int y = 0; y < platform::kWindowHeight; ++y) {
    for (int x = 0; x < platform::kWindowWidth; ++x) {
      // The logical columns 10 to 25 become window columns 20 to 51, and rows 20 to 35 become 40
      // to 71, both ends included.
      const bool inside = x >= 20 && x <= 51 && y >= 40 && y <= 71;
      wrong += Window(x, y) != (inside ? GradientAt((x - 20) / 2, (y - 40) / 2) : kDarkGrey);
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct Placement {
  const char* name;
  // The destination corner, the source corner and the size, in the order DrawPicture takes them.
  // They are 16 bits wide, as the wrapping cases need.
  std::int16_t dx, dy, sx, sy, w, h;
  // The picture pixel that logical pixel (x, y) shows, or none where the screen stays.
  std::function<std::optional<std::pair<int, int>>(int x, int y)> shows;
  friend void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }
};

// PicturesTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PicturePlacements : public PicturesTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PicturePlacements, DrawTheRightPixelsOrNone) {
  Write("grid.bmp", 40, 30, Gradient(40, 30));
  screen().FillBox(2, 0, 0, 128, 88);
  const Placement& p = GetParam();
  pictures().DrawPicture("grid.bmp", "", p.dx, p.dy, p.sx, p.sy, p.w, p.h);
  int wrong = 0;
  for (int y = 0; y < 88; ++y) {
    for (int x = 0; x < 128; ++x) {
      const auto source = p.shows(x, y);
      const Pixel expected = source ? GradientAt(source->first, source->second) : kDarkGrey;
      // Checks all four window pixels of the logical one: the remainder steps right, the quotient
      // steps down.
      for (int corner = 0; corner < 4; ++corner) {
        wrong += Window(2 * x + corner % 2, 2 * y + corner / 2) != expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

using Source = std::optional<std::pair<int, int>>;

// Describes a copy whose visible part has its top-left corner at (left, top) and shows picture
// pixel (sx, sy) there. The right and bottom edges are excluded: in the first case below, x = 10
// shows picture column 12 and x = 11 keeps the background.
Source Within(int x, int y, int left, int top, int width, int height, int sx, int sy) {
  if (x < left || y < top || x >= left + width || y >= top + height) return std::nullopt;
  return std::pair{sx + x - left, sy + y - top};
}

// The expected rectangles are what clipping leaves. Starting at (-4, -6) loses 4 columns and 6
// rows, so 36 x 24 pixels remain, beginning at picture pixel (4, 6). A source corner of (-5, -3)
// puts picture pixel (0, 0) at (15, 13) and leaves 15 x 17. A width of 32767 doubles to -2 and
// draws nothing, as any width or height of zero or less does in these cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePlacements,
    ::testing::Values(
        Placement{"FromInsideThePicture", 3, 4, 5, 6, 8, 7,
                  [](int x, int y) { return Within(x, y, 3, 4, 8, 7, 5, 6); }},
        // The copy is clipped at the screen's edges.
        Placement{"PastTheBottomRight", 120, 80, 0, 0, 40, 30,
                  [](int x, int y) { return Within(x, y, 120, 80, 8, 8, 0, 0); }},
        Placement{"BeforeTheTopLeft", -4, -6, 0, 0, 40, 30,
                  [](int x, int y) { return Within(x, y, 0, 0, 36, 24, 4, 6); }},
        // A rectangle reaching past the picture copies only the picture's part of it.
        Placement{"PastThePicture", 0, 0, 30, 20, 50, 50,
                  [](int x, int y) { return Within(x, y, 0, 0, 10, 10, 30, 20); }},
        Placement{"BeforeThePicture", 10, 10, -5, -3, 20, 20,
                  [](int x, int y) { return Within(x, y, 15, 13, 15, 17, 0, 0); }},
        Placement{"NoWidth", 0, 0, 0, 0, 0, 30, [](int, int) { return Source{}; }},
        Placement{"NegativeHeight", 0, 0, 0, 0, 40, -30, [](int, int) { return Source{}; }},
        // Coordinates double in 16 bits: 32767 becomes -2 window pixels, one logical pixel
        // before the edge.
        Placement{"DestinationWraps", 32767, 0, 0, 0, 40, 30,
                  [](int x, int y) { return Within(x, y, 0, 0, 39, 30, 1, 0); }},
        Placement{"SourceWraps", 0, 0, 32767, 0, 40, 30,
                  [](int x, int y) { return Within(x, y, 1, 0, 39, 30, 0, 0); }},
        Placement{"WidthWraps", 0, 0, 0, 0, 32767, 30, [](int, int) { return Source{}; }},
        Placement{"FarBeyond", -16384, 16383, 0, 0, 40, 30, [](int, int) { return Source{}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the cache ---

TEST_F(PicturesTest, TheSameNameLoadsOnce) {
  Write("a.bmp", 8, 8, Solid(8, 8, kLightGrey));
  pictures().DrawPicture("a.bmp", "", 0, 0, 0, 0, 8, 8);
  Write("a.bmp", 8, 8, Solid(8, 8, kBlack));
  pictures().DrawPicture("a.bmp", "", 10, 0, 0, 0, 8, 8);
  EXPECT_EQ(Window(20, 0), kLightGrey);  // the change on disk is not seen
  std::filesystem::remove(folder.path() / "a.bmp");
  pictures().DrawPicture("a.bmp", "", 20, 0, 0, 0, 8, 8);  // nor its removal
  EXPECT_EQ(Window(40, 0), kLightGrey);
}

TEST_F(PicturesTest, TheCacheHoldsOnePicture) {
  Write("a.bmp", 8, 8, Solid(8, 8, kLightGrey));
  Write("b.bmp", 8, 8, Solid(8, 8, kDarkGrey));
  pictures().DrawPicture("a.bmp", "", 0, 0, 0, 0, 8, 8);
  // The file changes while a.bmp is still the loaded picture. Drawing b.bmp then displaces it, so
  // the third draw has to read the file again and shows black.
  Write("a.bmp", 8, 8, Solid(8, 8, kBlack));
  pictures().DrawPicture("b.bmp", "", 10, 0, 0, 0, 8, 8);
  pictures().DrawPicture("a.bmp", "", 20, 0, 0, 0, 8, 8);
  EXPECT_EQ(Window(0, 0), kLightGrey);
  EXPECT_EQ(Window(20, 0), kDarkGrey);
  EXPECT_EQ(Window(40, 0), kBlack);  // loaded again
}

TEST_F(PicturesTest, NamesDifferingInCaseAreDifferentPictures) {
  Write("pic.bmp", 8, 8, Solid(8, 8, kLightGrey));
  Write("PIC.bmp", 8, 8, Solid(8, 8, kBlack));
  // Where letter case is ignored, the second write replaced the first file and both names lead to
  // it, so the colours could not tell the names apart.
  if (std::filesystem::equivalent(folder.path() / "pic.bmp", folder.path() / "PIC.bmp")) {
    GTEST_SKIP() << "the temporary folder ignores letter case";
  }
  // The three draws alternate the names, so a cache that compared them without case would show
  // light grey in the middle square.
  pictures().DrawPicture("pic.bmp", "", 0, 0, 0, 0, 8, 8);
  pictures().DrawPicture("PIC.bmp", "", 10, 0, 0, 0, 8, 8);
  pictures().DrawPicture("pic.bmp", "", 20, 0, 0, 0, 8, 8);
  EXPECT_EQ(Window(0, 0), kLightGrey);
  EXPECT_EQ(Window(20, 0), kBlack);
  EXPECT_EQ(Window(40, 0), kLightGrey);
}

// --- masks ---

class MaskTest : public PicturesTest {
 protected:
  // The base class has already set up the screen. The scene and the image differ in blue, so no
  // pixel of one can pass for the other. "blank" has the same pixels as "white" but serves as an
  // image.
  MaskTest() {
    Write("scene.bmp", 128, 88, Gradient(128, 88, 0x9C));
    Write("image.bmp", 20, 20, Gradient(20, 20, 0x33));
    Write("white.bmp", 20, 20, Solid(20, 20, kWhite));
    Write("black.bmp", 20, 20, Solid(20, 20, kBlack));
    Write("blank.bmp", 20, 20, Solid(20, 20, kWhite));
  }
  // A screen with a different colour in every logical pixel.
  std::vector<Pixel> Scene() {
    // This also makes scene.bmp the loaded picture, so a draw of another image that follows loads
    // that image afresh, together with its mask.
    pictures().DrawPicture("scene.bmp", "", 0, 0, 0, 0, 128, 88);
    return Shown();
  }
};

TEST_F(MaskTest, AWhiteMaskGivesTheOpaqueCopy) {
  Scene();
  pictures().DrawPicture("image.bmp", "", 30, 40, 2, 3, 15, 12);
  const std::vector<Pixel> opaque = Shown();
  // Besides restoring the background, this drops image.bmp from the cache. Without it the next
  // draw would find the image loaded and would not load white.bmp.
  Scene();
  pictures().DrawPicture("image.bmp", "white.bmp", 30, 40, 2, 3, 15, 12);
  EXPECT_EQ(Shown(), opaque);
  // Guards against a false match in which neither draw changed the screen.
  EXPECT_NE(opaque, Scene());
}

TEST_F(MaskTest, ABlackMaskOverAWhiteImageLeavesTheScreen) {
  const std::vector<Pixel> before = Scene();
  // ORing with black and then ANDing with white both leave a screen pixel unchanged.
  pictures().DrawPicture("blank.bmp", "black.bmp", 30, 40, 0, 0, 20, 20);
  EXPECT_EQ(Shown(), before);
}

TEST_F(MaskTest, TheMaskIsOredAndTheImageAndedPerColourBit) {
  // Mask and image side by side: opaque, transparent, darkening, and bits of each.
  Write("sprite.bmp", 4, 1, {0x123456, kWhite, kDarkGrey, 0xF0F0F0});
  Write("sprite_mask.bmp", 4, 1, {kWhite, kBlack, kBlack, 0x0F0F0F});
  screen().FillBox(1, 0, 0, 128, 88);
  // Each result is (screen | mask) & image. For the fourth pixel, 0xAA | 0x0F is 0xAF, and ANDed
  // with 0xF0 it gives 0xA0 in each colour; for the third, 0xAA & 0x55 gives black.
  pictures().DrawPicture("sprite.bmp", "sprite_mask.bmp", 5, 5, 0, 0, 4, 1);
  EXPECT_EQ(Window(10, 10), 0x123456u);
  EXPECT_EQ(Window(12, 10), kLightGrey);
  EXPECT_EQ(Window(14, 10), kLightGrey & kDarkGrey);
  EXPECT_EQ(Window(16, 11), (kLightGrey | 0x0F0F0F) & 0xF0F0F0);
  EXPECT_EQ(Window(18, 10), kLightGrey);  // past the sprite
}

// Whether the 40 x 40 window pixels at (60, 80) show image.bmp combined with the light grey
// screen by `combine`.
::testing::AssertionResult ShowsImage(const std::vector<Pixel>& shown,
                                      const std::function<Pixel(Pixel)>& combine) {
  // These are the logical pixels from (30, 40), where the callers draw the 20 x 20 image. The
  // check stops at the first pixel that differs and reports it.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Pixel pixel = shown[std::size_t(80 + y) * platform::kWindowWidth + 60 + x];
      const Pixel expected = combine(GradientAt(x / 2, y / 2, 0x33));
      if (pixel != expected) {
        return ::testing::AssertionFailure() << "window pixel " << 60 + x << "," << 80 + y << " is "
                                             << std::hex << pixel << ", not " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The result under a white mask: the OR turns the screen white, and the AND then leaves the image.
Pixel Opaque(Pixel image) {
  return image;
}
// The result under a black mask: the OR changes nothing, so the image is ANDed with the light grey
// background.
Pixel AndedWithTheScreen(Pixel image) {
  return kLightGrey & image;
}

TEST_F(MaskTest, AnotherMaskDrawsThroughTheOneLoadedWithTheImage) {
  screen().FillBox(1, 0, 0, 128, 88);
  pictures().DrawPicture("image.bmp", "white.bmp", 0, 0, 0, 0, 20, 20);
  // The image name is unchanged, so nothing is loaded and black.bmp is not read; the white mask
  // from the first draw still applies. Had the black one been used, the image would be ANDed with
  // the grey.
  pictures().DrawPicture("image.bmp", "black.bmp", 30, 40, 0, 0, 20, 20);
  EXPECT_TRUE(ShowsImage(Shown(), Opaque));
  // A picture loaded without a mask leaves the mask holder as it was.
  pictures().DrawPicture("blank.bmp", "", 0, 0, 0, 0, 20, 20);
  // blank.bmp has displaced the image, so this loads it again without a mask. The white mask from
  // the first draw still stays in the holder, which the last draw shows.
  pictures().DrawPicture("image.bmp", "", 0, 0, 0, 0, 20, 20);
  // Clears the earlier draws, so the image is again compared over plain light grey.
  screen().FillBox(1, 0, 0, 128, 88);
  pictures().DrawPicture("image.bmp", "black.bmp", 30, 40, 0, 0, 20, 20);
  EXPECT_TRUE(ShowsImage(Shown(), Opaque));
}

TEST_F(MaskTest, AMaskHolderThatHoldsNothingCountsAsBlack) {
  screen().FillBox(1, 0, 0, 128, 88);
  // A draw of size zero shows nothing but still loads image.bmp, here with no mask. The next draw
  // finds that name loaded and so does not read white.bmp, leaving the holder empty.
  pictures().DrawPicture("image.bmp", "", 0, 0, 0, 0, 0, 0);
  pictures().DrawPicture("image.bmp", "white.bmp", 30, 40, 0, 0, 20, 20);
  EXPECT_TRUE(ShowsImage(Shown(), AndedWithTheScreen));
}

// The left half of the image is opaque, its right half only ANDed in.
TEST_F(MaskTest, AMaskSmallerThanItsImageCountsAsBlackBeyondItsEdge) {
  Write("small_white.bmp", 10, 20, Solid(10, 20, kWhite));
  screen().FillBox(1, 0, 0, 128, 88);
  pictures().DrawPicture("image.bmp", "small_white.bmp", 30, 40, 0, 0, 20, 20);
  const std::vector<Pixel> shown = Shown();
  for (int y = 80; y < 120; ++y) {
    // Window column 60 is image column 0, which the mask covers; column 99 is image column 19,
    // beyond the mask's 10 columns.
    EXPECT_EQ(shown[std::size_t(y) * platform::kWindowWidth + 60],
              GradientAt(0, (y - 80) / 2, 0x33));
    EXPECT_EQ(shown[std::size_t(y) * platform::kWindowWidth + 99],
              kLightGrey & GradientAt(19, (y - 80) / 2, 0x33));
  }
}

}  // namespace
}  // namespace kiv::testing

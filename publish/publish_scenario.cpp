/*
 * Encodes the script, then packs it with the media and the player's files into one JSON object of
 * compressed strings. That object, a small one with the title and file list, and the host script
 * go into the page template. The page grows in memory and is written once, at the end. Failures to
 * encode, read or write are turned into PublishError on the way.
 */
#include "publish/publish_scenario.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>
#include <system_error>

#include "common/html_text.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "common/utf8_sequence.h"
#include "encoder/byte_writer.h"
#include "encoder/scenario_encoder.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/gzip/gzip.h"
#include "platform/system_reason.h"
#include "publish/base64.h"
#include "publish/page_text.h"

namespace kiv::publish {

namespace {

namespace fs = std::filesystem;

// The kinds of file the interpreter reads beside its script: pictures, music, sounds.
bool IsScenarioMedia(const fs::path& file) {
  std::string extension = Utf8FromPath(file.extension());
  // Lowered so that "TITLE.BMP" counts too; unsigned char because tolower is undefined for
  // negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".bmp" || extension == ".mid" || extension == ".midi" || extension == ".wav";
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8::SequenceLength(text, at);
    // The length the lead byte promises: 0xE3 promises 3. Bytes 0x80 to 0xC1 and from 0xF5 up can
    // start no sequence and get 0.
    const std::size_t expected = lead < 0x80   ? 1
                                 : lead < 0xC2 ? 0
                                 : lead < 0xE0 ? 2
                                 : lead < 0xF0 ? 3
                                 : lead < 0xF5 ? 4
                                               : 0;
    if (length != expected) return false;
    at += length;
  }
  return true;
}

// The name a medium has in the page: its path under the folder, in UTF-8 with '/' between
// folders. A name kept as raw Shift-JIS bytes (unpacked from an archive made on Japanese
// Windows) is given in UTF-8, the first spelling the player's file-name mapping looks for.
std::string PageName(const fs::path& relative) {
  const std::string name = GenericUtf8FromPath(relative);
  return IsUtf8(name) ? name : sjis::ToUtf8(name);
}

// Every picture, music and sound under the folder, but none under the page's own folder.
std::vector<fs::path> ScenarioMedia(const fs::path& folder, const fs::path& out_folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // The output folder may not exist yet, which weakly_canonical allows. Comparing resolved paths
  // finds it however the caller spelled it.
  const fs::path out = fs::weakly_canonical(out_folder, error);
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                        error);
  if (error)
    throw PublishError(TrFormat("cannot read the folder {1}: {2}", Utf8FromPath(folder),
                                platform::ReasonOf(error)));
  for (auto entry = walk; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (error) break;
    std::error_code ignored;
    // The walk never yields its own root, so publishing into the scenario folder itself leaves no
    // media out.
    if (entry->is_directory(ignored) && fs::weakly_canonical(entry->path(), ignored) == out) {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_regular_file(ignored) && IsScenarioMedia(entry->path())) {
      // Kept relative: the caller joins it to the folder to read the file and makes the page's
      // name from it.
      files.push_back(entry->path().lexically_relative(folder));
    }
  }
  // Directory order is unspecified; sorting gives the same files the same order in every page.
  std::sort(files.begin(), files.end());
  return files;
}

// The encoder's one message, kept rather than shown.
class KeptMessage final : public encoder::Reporter {
 public:
  void Show(const encoder::Message& message) override { message_ = message; }
  const encoder::Message& Message() const { return message_; }

 private:
  encoder::Message message_;
};

// Holds only a reference, so the string must outlive the sink.
class MemorySink final : public encoder::ByteSink {
 public:
  explicit MemorySink(std::string& bytes) : bytes_(bytes) {}
  void Write(std::span<const std::uint8_t> block) override {
    bytes_.append(reinterpret_cast<const char*>(block.data()), block.size());
  }
  void Finish() override {}

 private:
  std::string& bytes_;
};

// kiv_sce.kvz of the folder's script, made by the encoder's own code, in memory: the
// author's own kiv_sce.kvz is not touched.
std::string EncodedScript(const fs::path& folder) {
  std::string kvz;
  KeptMessage message;
  const int status = encoder::EncodeScenario(folder, message, [&kvz](const fs::path&) {
    // Each new sink starts the result afresh; the path the encoder offers is ignored, so nothing
    // is written to disk here.
    kvz.clear();
    return std::make_unique<MemorySink>(kvz);
  });
  if (status != encoder::kEncodeSucceeded) {
    std::string text = message.Message().text;
    // A message of several rows becomes one line after the folder's name.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    throw PublishError(Utf8FromPath(folder) + ": " + text);
  }
  return kvz;
}

std::string ReadWhole(const fs::path& file) {
  try {
    return platform::ReadFileContents(file);
  } catch (const platform::FileReadError& failure) {
    // Rethrown so that a caller of PublishScenario meets an unreadable file as a PublishError.
    throw PublishError(failure.what());
  }
}

// One entry of the page's files: "name":"base64 of its gzip".
void AddFile(std::string& files, std::string_view name, std::string_view bytes) {
  // The object starts as "{", size 1, so only the first entry goes without a comma.
  if (files.size() > 1) files.push_back(',');
  files += JsonString(name);
  files.push_back(':');
  files.push_back('"');
  // Base64 text has no quote, backslash or '<', so it needs no JsonString.
  files += Base64(platform::GzipCompress(bytes));
  files.push_back('"');
}

}  // namespace

PublishedPage PublishScenario(const fs::path& folder, const fs::path& out_folder,
                              const fs::path& player_folder) {
  // The script's own failures first: they are the author's to mend, whatever the player.
  const std::string kvz = EncodedScript(folder);
  // Checked before any medium is read and compressed, so an incomplete player fails early.
  for (const char* name : kPlayerFiles) {
    std::error_code error;
    if (!fs::is_regular_file(player_folder / name, error)) {
      throw PublishError(
          TrFormat("the player's file {1} is missing: build it with scripts/build-web.sh",
                   Utf8FromPath(player_folder / name)));
    }
  }

  PublishedPage published;
  std::string files = "{";
  // The "scenario/" prefix keeps the author's files apart from the player's in the one object.
  AddFile(files, "scenario/kiv_sce.kvz", kvz);
  for (const fs::path& media : ScenarioMedia(folder, out_folder)) {
    const std::string name = PageName(media);
    AddFile(files, "scenario/" + name, ReadWhole(folder / media));
    published.scenario_files.push_back(name);
  }
  // page.html and host.js are not among these: the first is the page itself, the second goes in as
  // script text below.
  for (const char* name : {"kiv_player.js", "kiv_player.wasm", "glyphs.bin", "code_page.bin"}) {
    AddFile(files, name, ReadWhole(player_folder / name));
  }
  // All or nothing: with one music file absent, none is carried and has_music stays false.
  published.has_music =
      std::all_of(std::begin(kMusicFiles), std::end(kMusicFiles), [&](const char* name) {
        std::error_code error;
        return fs::is_regular_file(player_folder / name, error);
      });
  if (published.has_music) {
    for (const char* name : kMusicFiles) AddFile(files, name, ReadWhole(player_folder / name));
  }
  files.push_back('}');

  std::error_code no_name;
  // Resolved first because the last part of "." or "demo/" is "." or empty, which is no title.
  const fs::path whole = fs::weakly_canonical(folder, no_name);
  const std::string title = Utf8FromPath((no_name ? folder : whole).filename());
  // For a folder "demo" with a.bmp this gives
  // {"title":"demo","saveId":"demo","files":["kiv_sce.kvz","a.bmp"]}, the names without their
  // "scenario/" prefix.
  std::string meta = "{\"title\":" + JsonString(title) + ",\"saveId\":" + JsonString(title) +
                     ",\"files\":[" + JsonString("kiv_sce.kvz");
  for (const std::string& name : published.scenario_files) meta += "," + JsonString(name);
  meta += "]}";

  std::string page = ReadWhole(player_folder / "page.html");
  page = ReplaceMarker(std::move(page), "<!--kiv:title-->", HtmlText(title));
  // The two JSON elements stand before the host script, so they are already in the document when
  // it runs. ScriptText covers host.js alone, as the names in the JSON are escaped by JsonString
  // and the closing tags must stay whole.
  page = ReplaceMarker(std::move(page), "<!--kiv:payload-->",
                       "<script type=\"application/json\" id=\"kiv-meta\">" + meta + "</script>\n" +
                           "<script type=\"application/json\" id=\"kiv-files\">" + files +
                           "</script>\n" + "<script>\n" +
                           ScriptText(ReadWhole(player_folder / "host.js")) + "</script>");

  published.page = out_folder / "index.html";
  try {
    // First touch of the output: a failure before this point neither makes the folder nor changes
    // an older page.
    fs::create_directories(out_folder);
    platform::ReplaceFileContents(published.page, page);
  } catch (const std::exception& failure) {
    throw PublishError(
        TrFormat("cannot write {1}: {2}", Utf8FromPath(published.page), failure.what()));
  }
  // Bytes of the finished HTML, after compression and base64.
  published.size = page.size();
  return published;
}

}  // namespace kiv::publish

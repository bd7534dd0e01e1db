#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/app_folder.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "platform/file_replace.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/save_format.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

constexpr std::int32_t kNoticeMs = 2000;

}  // namespace

void Module1::ShowNoticeAndGoOn(std::string_view notice) {
  auto& screen = duvix_.screen();
  DrawMessageFrame();
  screen.SetTextPos(4, 57);
  screen.PrintText(notice);
  screen.ScreenRefresh();
  if (observer_) observer_->WaitBegan(*this, WaitBegin(WaitKind::Notice, kNoticeMs));
  duvix_.WaitMs(kNoticeMs);
  if (observer_) observer_->WaitEnded(*this, WaitEnd(WaitKind::Notice));
  JumpToLabel(current_label_);
}

void Module1::SaveData() {
  const std::filesystem::path file = InFolder(folder_, kSaveFileName);
  try {
    platform::ReplaceFileContents(file, FormatSave(switches_, current_label_));
  } catch (const std::exception& failure) {
    // Not handled here: the run ends with this failure, told in the player's terms.
    throw ScenarioFailure(TrFormat("The game cannot be saved. {1}. {2} has not been changed.",
                                   std::string_view(failure.what()),
                                   Utf8FromPath(file.filename())));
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
      error_detail_ = texts::Sjis("ｾｰﾌﾞﾃﾞｰﾀｶﾞ ｱﾘﾏｾﾝ");  // there is no save data
      ShowScenarioError();
    }

    SaveContents save = ReadSave(file);
    for (std::size_t number = 0; number < kSwitchCount; ++number) {
      SetSwitchTold(number, save.switches[number]);
    }
    current_label_ = std::move(save.label);

    ShowNoticeAndGoOn(texts::Sjis("ﾃﾞｰﾀをﾛｰﾄﾞしました｡"));  // the data has been loaded
  } catch (const std::exception& failure) {
    duvix_.platform().ShowMessageBox(sjis::ToUtf8(texts::Sjis("ｴﾗｰ:") + current_label_),
                                     TrFormat("The saved game cannot be loaded from {1}.\n\n{2}",
                                              Utf8FromPath(file), std::string_view(failure.what())),
                                     platform::MessageIcon::Warning);
    Shutdown(1);  // a failure, already shown: scripts that start the monitor can tell
  }
}

}  // namespace kiv::scenario

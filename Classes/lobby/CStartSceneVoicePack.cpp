// The voice-pack choice of the start scene: the check boxes, the confirm panel, the
// download through CVoicePackDownload and its progress text.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/CGlobal.h"
#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "lobby/CStartScene.h"
#include "web/CVoicePackDownload.h"
#include "web/data/CGameConfig.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr const char* kPackFolder = "newsound";

// The language table's words, then the percentage in a fixed width so the text does not
// jump while it counts.
std::string ProgressText(float percent) {
  // The width of six counts the digits and the point, so 7.5 and 100.0 both give eight characters
  // with the leading space and the percent sign. That fits the buffer, and snprintf would cut
  // anything longer.
  char number[16];
  std::snprintf(number, sizeof(number), " %6.1f%%", static_cast<double>(percent));
  return CGlobal::getInstance()->GetText("SS_VoicePackLoading") + number;
}

}  // namespace

// Progress is pulled here each frame. The flag goes up in menuOK once a download has started and
// comes down in its completion, so at other times the label keeps what the handlers wrote.
void CStartScene::update(float) {
  if (!downloadRunning_) return;
  SetDownloadText(ProgressText(CVoicePackDownload::getInstance()->Progress()));
}

void CStartScene::SetDownloadText(const std::string& text) {
  if (labDown_) labDown_->setText(text);
}

// Packs 1 and 2 count only once installed. Pack 0, a number out of range and a pack not yet
// downloaded all end in an empty search list, which means the built-in voice.
void CStartScene::UseVoicePack(int pack) {
  CVoicePackDownload* packs = CVoicePackDownload::getInstance();
  if (pack >= 1 && pack < kVoicePackCount && packs->IsInstalled(pack)) {
    engine::FileUtils::getInstance()->setSoundSearchPaths({packs->PackFolder(pack)});
    engine::log("CStartScene: sounds come from voice pack %d", pack);
  } else {
    engine::FileUtils::getInstance()->setSoundSearchPaths({});
  }
}

std::string CStartScene::createDownloadedDir() {
  downloadDir_ = engine::FileUtils::getInstance()->getWritablePath() + kPackFolder;
  std::error_code ec;
  // With the error code a failed lookup reads as "no directory" instead of throwing, and creation
  // is then tried. A failed creation is only logged, and the path is still returned.
  if (!std::filesystem::is_directory(downloadDir_, ec) &&
      !engine::FileUtils::createDirectories(downloadDir_)) {
    engine::log("CStartScene: cannot create %s", downloadDir_.c_str());
  }
  return downloadDir_;
}

void CStartScene::ChkSound(engine::ui::CheckBox* box, bool selected) {
  int index = -1;
  for (int i = 0; i < kVoicePackCount; ++i) {
    if (boxes_[i]) boxes_[i]->setSelected(false);
    if (boxes_[i].get() == box) index = i;
  }
  if (index < 0) return;
  // A box cannot be cleared by touching it: the touched one is always the choice.
  boxes_[index]->setSelected(true);
  // Touching the box that is already chosen arrives as unselected. The mark has been put back
  // above, and nothing else needs to change.
  if (!selected) return;
  downloadFile_ = index == 2 ? "2.zip" : "1.zip";
  createDownloadedDir();
  UseVoicePack(index);
  // An installed pack is already in use by now. For one still to be downloaded the built-in voice
  // plays while the player is asked.
  if (index >= 1 && !CVoicePackDownload::getInstance()->IsInstalled(index)) {
    SetDownloadText("");
    SetPanelShown(panelSure_.get(), true);
  }
}

void CStartScene::menuOK(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  chosenPack_ = 0;
  // ChkSound keeps one box marked. If several were, the highest would win, and with none the
  // choice is 0.
  for (int i = kVoicePackCount - 1; i >= 0; --i) {
    if (boxes_[i] && boxes_[i]->isSelected()) {
      chosenPack_ = i;
      break;
    }
  }
  // Stored before the download starts, because the completion compares its pack with this value.
  CGameConfig::getInstance()->setVoicePackChoice(static_cast<uint8_t>(chosenPack_));
  if (chosenPack_ == 0) return;
  CVoicePackDownload* packs = CVoicePackDownload::getInstance();
  if (packs->IsRunning()) return;  // the panel shows the running download's progress
  downloadAddress_ = CGlobal::getInstance()->GetMainConfig("voice_pack_url") +
                     std::to_string(chosenPack_) + ".zip";
  // The completion needs the number this download began with; chosenPack_ may change while it
  // runs, or be gone with the scene.
  const int pack = chosenPack_;
  std::weak_ptr<CStartScene> weak = std::static_pointer_cast<CStartScene>(shared_from_this());
  const bool started =
      packs->Start(pack, downloadAddress_, [weak, pack](bool ok, const std::string& error) {
        // UseVoicePack is static, so a finished pack can be switched on without a scene. After a
        // failure the search paths stay as they are.
        if (ok) {
          engine::log("DownLoad Success");
          // The player may have left the scene; the pack is used when it is still the choice.
          if (CGameConfig::getInstance()->getVoicePackChoice() == pack) UseVoicePack(pack);
        } else {
          engine::log("CStartScene: voice pack %d failed: %s", pack, error.c_str());
        }
        auto scene = weak.lock();
        if (!scene) return;
        // Were this left true, update would write the progress text again on the next frame.
        scene->downloadRunning_ = false;
        // The text belongs to the panel and goes with it.
        scene->SetDownloadText("");
        scene->SetPanelShown(scene->panelSure_.get(), false);
      });
  if (!started) {
    engine::log("CStartScene: the download of %s could not start", downloadAddress_.c_str());
    SetDownloadText("");
    SetPanelShown(panelSure_.get(), false);
    return;
  }
  // Raised only after a successful start. This relies on the completion coming after Start has
  // returned, since one run inside it would have its false overwritten here.
  downloadRunning_ = true;
  SetDownloadText(ProgressText(0.0f));
}

void CStartScene::menuCan(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  SetDownloadText("");
  SetPanelShown(panelSure_.get(), false);
  for (int i = 0; i < kVoicePackCount; ++i) {
    // One pass clears the packs and marks box 0, matching the switch to the built-in voice below.
    if (boxes_[i]) boxes_[i]->setSelected(i == 0);
  }
  UseVoicePack(0);
}

// Only closes the panel: a touched box has already taken effect in ChkSound.
void CStartScene::menu_OK(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  SetPanelShown(panelSound_.get(), false);
}

void CStartScene::menuSound(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  SetPanelShown(panelSound_.get(), true);
  SetPanelShown(panelSure_.get(), false);
}

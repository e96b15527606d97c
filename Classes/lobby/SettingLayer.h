// SettingLayer: the settings dialog ("gameset.json"): the music, sound-effect and
// vibration switches, the about and help notices, and logging out. A switch takes effect
// at once: music starts (the track of the current music state) or stops, effects and
// vibration follow their switch; music and effects are stored for the next start
// (lobby/UserSoundConfig.h reads them back).
//
// A modal layer tinted black (alpha 150) that sees every touch without swallowing
// (priority -1); its layout's full-screen root keeps the scene beneath from reacting.
// Attached under tag 15 by AppendSettingLayer.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Node.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "dialogs/ModalLayer.h"

class SettingLayer : public ModalLayer {
 public:
  static constexpr const char* kLayoutFile = "gameset.json";

  // `kind` names the opener; 0 (the lobby) offers logging out. Null (logged) when the
  // layout cannot be loaded.
  static std::shared_ptr<SettingLayer> create(int kind = 0);
  SettingLayer();

  bool init(int kind);
  void onEnter() override;
  void keyBackClicked() override;

  void MusicChk(engine::ui::CheckBox* sender, bool selected);
  void EffectChk(engine::ui::CheckBox* sender, bool selected);
  void VibratorChk(engine::ui::CheckBox* sender, bool selected);
  void menuClose(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void LogoutBtnClick(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuShowAbout(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuShowHelp(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  int getKind() const { return kind_; }
  engine::ui::Widget* getRoot() const { return root_.get(); }

 private:
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;
  void close();

  int kind_ = 0;
  bool closing_ = false;
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panel_;  // "img_setting"
};

// Attaches a settings dialog of `kind` to `parent` (the running scene when null) at z 9999
// under tag 15, unless one is there. Returns it, or null.
std::shared_ptr<SettingLayer> AppendSettingLayer(engine::Node* parent, int kind);
// Takes tag 15 off `parent` (with clean-up); nothing without a parent.
void RemoveSettingLayer(engine::Node* parent);

// CNotificationLayer: the notice dialog. Kind 8 is the upgrade notice
// ("notify_upgrade.json"): under "panel_root" the buttons "btn_upgradenext" (tag 0,
// later) and "btn_upgradenow" (tag 1, now); pressing either posts
// EN_NOTIFY_UPGRADE_CHOSEN with the button's tag as the notification's value and leaves
// the dialog to its opener. The other kinds are text notices (TextNotice.h) that close
// themselves: 0 prizes waiting to be claimed, 5 help, 6 about, 11 a purchase offer, 13
// the relief offer (its OK button claims the relief, 14/13). Their text is a language key
// or a text; an empty one shows the kind's own text. Unknown kinds are refused (logged).
//
// It shades the scene, sees every touch without swallowing (priority -1) and lets its
// layout's full-screen root take the touches that begin outside its buttons, so nothing
// beneath reacts.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "dialogs/ModalLayer.h"

class CNotificationLayer : public ModalLayer {
 public:
  static constexpr int kKindPrizes = 0;
  static constexpr int kKindHelp = 5;
  static constexpr int kKindAbout = 6;
  static constexpr int kKindUpgrade = 8;
  static constexpr int kKindOffer = 11;
  static constexpr int kKindRelief = 13;  // attached under its own tag (30)

  // Null (logged) for a kind that has no layout yet or a layout that cannot be loaded.
  static std::shared_ptr<CNotificationLayer> create(int kind, const std::string& text);
  CNotificationLayer();

  int getKind() const { return kind_; }
  const std::string& getText() const { return text_; }
  // The text shown (a text notice's resolved text; empty for the upgrade notice).
  const std::string& getShownText() const { return shownText_; }
  engine::ui::Widget* getRoot() const { return root_.get(); }

  void onEnter() override;

 private:
  bool init(int kind, const std::string& text);
  bool initUpgrade();
  bool initText();
  void bindReliefClaim();
  void close();
  void onUpgradeButton(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  int kind_ = 0;
  std::string text_;
  std::string shownText_;
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panel_;
};

// Attaches the notice of `kind` to `parent` (required) at z 9999 under tag 23 (30 for
// kind 13), unless `parent` already has a child with tag 23. The colour is not used.
// Returns the dialog attached, or null.
std::shared_ptr<CNotificationLayer> AppendNotificationLayer(engine::Node* parent, int kind,
                                                            const std::string& text,
                                                            unsigned int colour = 0);
// Removes tag 23 from `parent` (with clean-up); nothing without a parent.
void RemoveNotificationLayer(engine::Node* parent);

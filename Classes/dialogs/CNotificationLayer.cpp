/*
 * Builds a modal notice from a kind number and passes on what the player picks.
 * AppendNotificationLayer calls create, whose init refuses unknown kinds and then builds either
 * the upgrade layout or a text notice; onEnter starts the panel's scaling when the layer enters
 * the scene. Text notices end in close(), while the upgrade buttons only send a notification and
 * leave the removal to the receiver. If building fails, nothing is added to the parent.
 */
#include "dialogs/CNotificationLayer.h"

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ReliefOffer.h"
#include "dialogs/TextNotice.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr const char* kUpgradeLayout = "notify_upgrade.json";
constexpr const char* kUpgradeButtons[] = {"btn_upgradenext", "btn_upgradenow"};

// The text notices: title key and the text key shown for an empty text.
struct TextKind {
  int kind;
  const char* title;
  const char* defaultText;
};
// init accepts only the kinds listed here and the upgrade kind, so a new text notice needs a row
// in this table as well as its constant.
constexpr TextKind kTextKinds[] = {
    {CNotificationLayer::kKindPrizes, "NTF_PrizesTitle", "NTF_PrizesText"},
    {CNotificationLayer::kKindHelp, "NTF_HelpTitle", "NTF_HelpText"},
    {CNotificationLayer::kKindAbout, "NTF_AboutTitle", "NTF_AboutText"},
    {CNotificationLayer::kKindOffer, "NTF_OfferTitle", "prompt_buy_ace"},
    {CNotificationLayer::kKindRelief, "NTF_ReliefTitle", "prompt_jiujijin"},
};

const TextKind* FindTextKind(int kind) {
  for (const TextKind& k : kTextKinds) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

// A language key's text, or the text itself when it is no key.
std::string Resolve(const std::string& keyOrText) {
  const std::string text = CGlobal::getInstance()->GetText(keyOrText);
  return text.empty() ? keyOrText : text;
}

}  // namespace

std::shared_ptr<CNotificationLayer> CNotificationLayer::create(int kind, const std::string& text) {
  auto layer = std::make_shared<CNotificationLayer>();
  // init is kept out of the constructor so that it can report failure; the half-built layer is
  // then dropped here.
  if (!layer->init(kind, text)) return nullptr;
  return layer;
}

CNotificationLayer::CNotificationLayer() { setEnteringTouch(dialog::kPriorityPassThrough, false); }

bool CNotificationLayer::init(int kind, const std::string& text) {
  // Checked before anything is built, which is why initText can use FindTextKind's result without
  // a null test.
  if (kind != kKindUpgrade && FindTextKind(kind) == nullptr) {
    engine::log("CNotificationLayer: kind %d has no notice", kind);
    return false;
  }
  kind_ = kind;
  text_ = text;
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  return kind == kKindUpgrade ? initUpgrade() : initText();
}

bool CNotificationLayer::initText() {
  const TextKind* k = FindTextKind(kind_);
  CGlobal* global = CGlobal::getInstance();
  // text_ keeps what the opener passed, while shownText_ holds the words on screen; an empty text
  // for the help kind, for example, shows the entry of NTF_HelpText.
  shownText_ = text_.empty() ? global->GetText(k->defaultText) : Resolve(text_);
  TextNotice notice;
  if (!AttachTextNotice(this, "CNotificationLayer", global->GetText(k->title), shownText_,
                        [this] { close(); }, notice)) {
    return false;
  }
  group_ = notice.group;
  root_ = notice.root;
  panel_ = notice.panel;
  // The button is looked up inside panel_, so this has to follow the assignments from the notice.
  if (kind_ == kKindRelief) bindReliefClaim();
  return true;
}

// Taking the relief: OK claims it (the answer comes as EN_NOTIFY_MISSION_REWARD to whoever
// opened the notice); the cross only closes.
void CNotificationLayer::bindReliefClaim() {
  auto ok = engine::ui::findWidgetAs<engine::ui::Button>(panel_.get(), "btn_ok");
  // Without the button the notice still opens, but the relief cannot be claimed from it.
  if (!ok) return;
  ok->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    engine::log("CNotificationLayer: the relief is claimed");
    relief_offer::Claim();
    // Closing comes last because it can release the layer, after which this must not be used.
    close();
  });
}

void CNotificationLayer::close() {
  auto self = shared_from_this();  // removal drops the parent's reference
  // Once the layer has no parent, a further call does nothing.
  if (getParent()) removeFromParent(true);
}

bool CNotificationLayer::initUpgrade() {
  if (!AttachCenteredLayout(this, kUpgradeLayout, "CNotificationLayer", group_, root_)) {
    return false;
  }

  panel_ = engine::ui::findWidget(root_.get(), "panel_root");
  if (!panel_) {
    engine::log("CNotificationLayer: %s has no \"panel_root\"", kUpgradeLayout);
    return false;
  }
  for (const char* name : kUpgradeButtons) {
    auto button = engine::ui::findWidgetAs<engine::ui::Button>(panel_.get(), name);
    if (!button) {
      engine::log("CNotificationLayer: %s has no button \"%s\"", kUpgradeLayout, name);
      // A missing button is logged and skipped and the notice still opens, whereas a missing
      // panel_root makes the whole build fail.
      continue;
    }
    button->setPressedActionEnabled(true);
    button->addTouchEventListener(
        [this](Widget* sender, TouchEventType type) { onUpgradeButton(sender, type); });
  }
  return true;
}

void CNotificationLayer::onEnter() {
  ModalLayer::onEnter();
  if (panel_) WidgetAction_ScaleTo(panel_.get());
}

void CNotificationLayer::onUpgradeButton(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // The tag is not set in this code but comes with the button from the layout, and it is the whole
  // answer the receiver gets; changing it in the layout changes the choice reported.
  const int tag = sender->getTag();
  engine::log("CNotificationLayer: upgrade choice %d", tag);
  // The opener may remove this dialog while the choice is delivered.
  auto self = shared_from_this();
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_UPGRADE_CHOSEN, nullptr, false,
                                                   static_cast<unsigned int>(tag)));
}

std::shared_ptr<CNotificationLayer> AppendNotificationLayer(engine::Node* parent, int kind,
                                                            const std::string& text,
                                                            unsigned int /*colour*/) {
  if (parent == nullptr) {
    engine::log("AppendNotificationLayer: no parent for kind %d", kind);
    return nullptr;
  }
  // Only the general tag is tested, so an open notice of another kind also holds back a relief
  // notice.
  if (parent->getChildByTag(dialog::kTagNotificationLayer)) return nullptr;
  auto layer = CNotificationLayer::create(kind, text);
  if (!layer) return nullptr;
  // With its own tag a relief notice does not count in the test above, so other notices can still
  // be opened while it is up.
  const int tag = kind == CNotificationLayer::kKindRelief ? dialog::kTagNotificationLayerRelief
                                                          : dialog::kTagNotificationLayer;
  parent->addChild(layer, dialog::kZDialog, tag);
  return layer;
}

void RemoveNotificationLayer(engine::Node* parent) {
  // An open relief notice is not found under this tag and stays; it goes through its own close().
  if (parent && parent->getChildByTag(dialog::kTagNotificationLayer)) {
    parent->removeChildByTag(dialog::kTagNotificationLayer, true);
  }
}

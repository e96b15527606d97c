/*
 * Shows the player's own profile and lets the nickname, face and gender be changed. The choices
 * are held in the layer and sent to the login server on save; CGamePlayer is updated only once the
 * face result arrives, after which the other screens are told. The labels are filled in two steps:
 * init prepares the widgets, and the end of the entry transition fills in the current values and
 * asks for the game record and the phone binding. Those answers return through Notify, for which
 * the layer is registered from construction to destruction.
 */
#include "lobby/CMyInfoScene.h"

#include <cstring>

#include <algorithm>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SafeFormat.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "database/CTaskData.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/LoginRecords.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"
#include "lobby/BindPhoneAttach.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogAttach.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "lobby/LobbySceneSupport.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;
using namespace lobby_support;

namespace {

// The constructor and destructor both walk this list, so an id added here is registered and
// removed together.
constexpr EN_NOTIFY_ID kListened[] = {EN_NOTIFY_MODIFY_INFO_RESULT, EN_NOTIFY_FACE_RESULT,
                                      EN_NOTIFY_WEB_BIND_STATUS, EN_NOTIFY_WEB_MOBILE_BIND,
                                      EN_NOTIFY_USER_INFO_RESULT};
constexpr const char* kGenderButtons[] = {"Gender1", "Gender2", "Gender3"};
// The user info result is used for more than one thing; a size with all bits set marks the one
// that concerns the game record.
constexpr unsigned kGameRecordSize = static_cast<unsigned>(-1);

using ModifyMessage = net_send::CSingleTypeNetOutMessage<CMD_GP_ModifyIndividual, 21, 105>;
using RecordMessage = net_send::CSingleTypeNetOutMessage<CMD_GP_TaskCount, 21, 203>;

std::string OwnNickname() {
  const CGamePlayer* player = CGamePlayer::getInstance();
  // The nickname sits in a fixed array that may be full to the last byte, so strnlen keeps the
  // read inside it. It is stored as GBK and converted for display.
  std::string name(player->m_szNickName, strnlen(player->m_szNickName, sizeof player->m_szNickName));
  GBKToUTF8(name);
  return name;
}

// The layout may use either kind of label under a name, so both are tried; a name that is not
// there is passed over.
void SetLabel(Widget* scope, const char* name, const std::string& text) {
  if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name)) label->setText(text);
  if (auto digits = engine::ui::findWidgetAs<engine::ui::DigitText>(scope, name)) {
    digits->setString(text);
  }
}

}  // namespace

std::shared_ptr<CMyInfoScene> CMyInfoScene::create() {
  auto layer = std::make_shared<CMyInfoScene>();
  if (!layer->init()) return nullptr;
  return layer;
}

CMyInfoScene::CMyInfoScene() {
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  // Registered this early, the layer needs no flag: even when init fails, the destructor takes the
  // same ids off again.
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->AddListenner(id, this);
}

CMyInfoScene::~CMyInfoScene() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

std::shared_ptr<Widget> CMyInfoScene::widget(const char* name) const {
  return engine::ui::findWidget(root_.get(), name);
}

bool CMyInfoScene::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  setKeypadEnabled(false);
  if (!AttachCenteredLayout(this, kLayoutFile, "CMyInfoScene", group_, root_)) return false;
  panel_ = widget("panel_myinfo");
  if (!panel_) engine::log("CMyInfoScene: %s has no \"panel_myinfo\"", kLayoutFile);

  const CGamePlayer* player = CGamePlayer::getInstance();
  // Working copies: taps change these, and the player's own data stays as it was until the server
  // has accepted them.
  chosenFace_ = player->m_wFaceID;
  chosenGender_ = player->m_cbGender;
  showFace(chosenFace_);

  auto bind = [this](const char* name, void (CMyInfoScene::*handler)(Widget*, TouchEventType),
                     bool zoom) {
    auto button = widget(name);
    if (!button) {
      engine::log("CMyInfoScene: %s has no button \"%s\"", kLayoutFile, name);
      return;
    }
    // The pressed effect exists only for real buttons, while the touch listener works on any
    // widget, so the cast decides about the effect alone.
    if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(button)) {
      b->setPressedActionEnabled(zoom);
    }
    button->addTouchEventListener(
        [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
  };
  bind("btnback", &CMyInfoScene::menuBack, true);
  bind("btnsave", &CMyInfoScene::menuSave, true);
  bind("btnface", &CMyInfoScene::menuFace, false);
  for (const char* name : kGenderButtons) bind(name, &CMyInfoScene::menuGender, true);
  SetWidgetVisibleStatus(widget("Panel_head").get(), false, false);
  SetWidgetVisibleStatus(widget("img_buy").get(), false, false);

  nickname_ = engine::ui::findWidgetAs<engine::ui::TextField>(root_.get(), "TextField_NickName");
  if (nickname_) nickname_->setText(OwnNickname());

  const bool scores = CGameConfig::getInstance()->isShowScore();
  if (!scores) SetWidgetVisibleStatus(widget("img_exscoreH").get(), false, false);
  if (auto exchange = widget("btnlogonout")) {
    // The exchange button depends on the score switch. When scores are hidden it gets no listener
    // at all.
    SetWidgetVisibleStatus(exchange.get(), scores, false);
    if (scores) {
      if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(exchange)) {
        b->setPressedActionEnabled(true);
      }
      exchange->addTouchEventListener([this](Widget*, TouchEventType type) {
        if (type != TouchEventType::Ended) return;
        PlaySEffect("EFFECTFILE_BTNCLICK");
        AppendExchangeMyInfoLayer(this, 0, "");
      });
    }
  }
  // The VIP marks start hidden and empty, and come on after the transition if the player is a VIP.
  SetWidgetVisibleStatus(widget("img_vipicon").get(), false, false);
  SetLabel(root_.get(), "lab_remaindays", "");
  return true;
}

void CMyInfoScene::onEnter() {
  ModalLayer::onEnter();
  setKeypadEnabled(true);  // the back key does nothing here
  if (panel_) WidgetAction_ScaleTo(panel_.get());
}

void CMyInfoScene::onEnterTransitionDidFinish() {
  ModalLayer::onEnterTransitionDidFinish();
  // The transition callback can come again; the flag keeps the requests from being sent twice and
  // the player's unsaved choices from being overwritten.
  if (entered_) return;
  entered_ = true;
  const CGamePlayer* player = CGamePlayer::getInstance();
  SetLabel(root_.get(), "labaccout", std::to_string(player->m_dwUserID));
  // Read again, since the profile may have changed between the creation of the layer and its
  // arrival on screen.
  chosenFace_ = player->m_wFaceID;
  chosenGender_ = player->m_cbGender;
  showFace(chosenFace_);
  UpdateUserScore();
  SetLabel(root_.get(), "labmoney", std::to_string(player->m_lGold));
  if (nickname_) nickname_->setText(OwnNickname());

  CPropsData* props = CPropsData::getInstance();
  if (props->isVIP()) {
    // Days hide the hours: 200000 seconds show 2 days and 0 hours, and 50000 seconds show 0 days
    // and 13 hours.
    const int seconds = props->getVipRemainTimes();
    const int days = seconds / 86400;
    SetLabel(root_.get(), "lab_remaindays",
             days >= 1 ? Format("VIP_VIPRemainDay", {days, 0})
                       : Format("VIP_VIPRemainDay", {0, seconds / 3600}));
    SetWidgetVisibleStatus(widget("img_vipicon").get(), true, false);
  }

  // The record labels are not filled here but in Notify, from the counts in CTaskData.
  auto* record = new RecordMessage();
  record->body.dwUserID = player->m_dwUserID;
  record->SendSelfToNetwork();
  // The answer reaches SetBindStatus, and until then the binding button has no listener from this
  // class.
  SendUserAction(web_action::kGetBindStatus);
  showGender(chosenGender_);
}

void CMyInfoScene::showFace(uint16_t faceId) {
  auto face = std::dynamic_pointer_cast<engine::ui::Button>(widget("btnface"));
  // A face number without a picture leaves the current image in place instead of a blank button.
  if (!face || !HasFacePicture(faceId)) return;
  const std::string path = FacePath(faceId);
  face->loadTextures(path, path, path, engine::ui::ImageSourceKind::File);
}

void CMyInfoScene::showGender(int gender) {
  for (const char* name : kGenderButtons) {
    auto button = widget(name);
    if (!button) continue;
    if (auto icon = engine::ui::findWidget(button.get(), "icon")) {
      // The tag of each button is its gender value, so exactly the matching icons show. A value
      // that fits no button hides them all.
      icon->setVisible(button->getTag() == gender);
    }
  }
}

void CMyInfoScene::UpdateUserScore() {
  SetLabel(root_.get(), "myscore", std::to_string(CGamePlayer::getInstance()->m_lCredit));
}

// Losses are the games that were not won. With 7 played and 3 won, the record shows 3 and 4, and
// the rate is 42, because the cast cuts off 42.86.
void CMyInfoScene::UpdateUserWarRecord(int played, int won) {
  SetLabel(root_.get(), "lab_warrecord", Format("MYS_WarRecord", {won, played - won}));
  SetLabel(root_.get(), "lab_allcount", std::to_string(played));
  // With no games played the rate is set to 100, which also avoids dividing by zero.
  const int rate = played == 0 ? 100 : static_cast<int>(static_cast<double>(won) / played * 100);
  SetLabel(root_.get(), "lab_winrate", std::to_string(rate) + "\xEF\xBC\x85");  // full-width %
}

void CMyInfoScene::SetBindStatus(const std::string& text) {
  auto button = std::dynamic_pointer_cast<engine::ui::Button>(widget("btn_bindphone"));
  if (!button) return;
  // A lone bar is the answer for an account without a phone, and only then does the button open
  // the binding dialog. Another text counts as bound: the button changes its picture and stops
  // reacting.
  if (text == "|") {
    button->addTouchEventListener(
        [this](Widget* sender, TouchEventType type) { bindPhoneBtnClick(sender, type); });
    return;
  }
  const char* bound = "myinfo/bindphone2.png";
  button->loadTextures(bound, bound, bound, engine::ui::ImageSourceKind::File);
  button->setTouchEnabled(false);
  // Clears a listener that an earlier answer may have set.
  button->addTouchEventListener(nullptr);
  if (auto caption = engine::ui::findWidget(button.get(), "text1")) caption->setVisible(false);
}

void CMyInfoScene::bindPhoneBtnClick(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  AppendBindPhoneLayer(this);
}

void CMyInfoScene::menuGender(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  auto icon = engine::ui::findWidget(sender, "icon");
  // A visible icon means this gender is already chosen. Stopping here keeps a face picked since
  // then from being reset below.
  if (icon && icon->isVisible()) return;
  chosenGender_ = sender->getTag();
  // Changing the gender drops an unsaved face choice and goes back to the stored one.
  chosenFace_ = CGamePlayer::getInstance()->m_wFaceID;
  showGender(chosenGender_);
  showFace(chosenFace_);
}

void CMyInfoScene::menuFace(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // Steps through the faces in a ring: after kLastFace comes kFirstFace. A stored number above the
  // range also lands on the first.
  chosenFace_ = chosenFace_ >= kLastFace ? kFirstFace : static_cast<uint16_t>(chosenFace_ + 1);
  showFace(chosenFace_);
}

// Checks from cheap to costly and stops at the first problem with a message. Nothing is stored in
// the profile here; that waits for the server's answer.
void CMyInfoScene::menuSave(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  const std::string nickname = nickname_ ? nickname_->getText() : OwnNickname();
  CGlobal* global = CGlobal::getInstance();
  if (nickname.empty()) {
    MessageBox(global->GetText("MYS_NickNameEmpty"));
    return;
  }
  // The limit counts bytes of UTF-8, not characters: a common Chinese character takes three, so
  // fewer of them fit than of Latin letters.
  if (nickname.size() > kMaxNicknameBytes) {
    MessageBox(global->GetText("MYS_NickNameTooLong"));
    return;
  }
  std::string masked = nickname;
  // The word filter rewrites the copy it is given. A difference from the typed text means
  // something was masked, and the name is refused rather than sent with the mask.
  global->ReplaceXXWords(masked);
  if (masked != nickname) {
    MessageBox(global->GetError(20));  // a sensitive word
    return;
  }
  // The login server's texts are GBK, like every text on its wire, so that the other
  // players read the new nickname as it was typed.
  std::string gbk = nickname;
  if (UTF8ToGBK(gbk) != 0 || gbk.empty()) {
    MessageBox(global->GetError(8));
    return;
  }
  auto* message = new ModifyMessage();
  message->body.dwUserID = CGamePlayer::getInstance()->m_dwUserID;
  // The copy stops one byte short of the field, so a long name is cut there and cannot run into
  // the next member.
  std::memcpy(message->body.szNickName, gbk.data(),
              std::min(gbk.size(), sizeof message->body.szNickName - 1));
  message->body.nValue134 = static_cast<int16_t>(chosenFace_);
  message->body.lValue136 = chosenGender_;
  message->SendSelfToNetwork();
  // Kept for onFaceAccepted, since the field may have been edited again by the time the answer
  // comes.
  sentNickname_ = nickname;
}

// Commits the choices to CGamePlayer. The order matters: the profile is written before the change
// is announced, because the lobby reads it again as soon as it hears.
void CMyInfoScene::onFaceAccepted() {
  MessageBox(CGlobal::getInstance()->GetText("MYS_PersonalOK"));
  CGamePlayer* player = CGamePlayer::getInstance();
  player->m_wFaceID = chosenFace_;
  player->m_cbGender = static_cast<uint8_t>(chosenGender_);
  std::string gbk = sentNickname_.empty() ? std::string() : sentNickname_;
  // With no nickname sent, or one that cannot be converted, the stored name stays as it is.
  if (!gbk.empty() && UTF8ToGBK(gbk) == 0) {
    // Clearing the whole array first removes the tail of a longer old name and leaves a zero after
    // the new one, as the copy never fills the last byte.
    std::memset(player->m_szNickName, 0, sizeof player->m_szNickName);
    std::memcpy(player->m_szNickName, gbk.data(),
                std::min(gbk.size(), sizeof player->m_szNickName - 1));
  }
  showFace(chosenFace_);
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_INFO_CHANGED, nullptr, false, 0));
}

void CMyInfoScene::Notify(CNotification* n) {
  if (n == nullptr) return;
  switch (n->id) {
    case EN_NOTIFY_FACE_RESULT:
      onFaceAccepted();
      break;
    case EN_NOTIFY_MODIFY_INFO_RESULT:
      MessageBox(CGlobal::getInstance()->GetText("MYS_CommunityOK"));
      break;
    case EN_NOTIFY_USER_INFO_RESULT:
      // Other user info results carry different sizes and leave the record labels untouched.
      if (n->size == kGameRecordSize) {
        CTaskData* tasks = CTaskData::getInstance();
        UpdateUserWarRecord(tasks->GetGamesPlayed(), tasks->GetGamesWon());
      }
      break;
    case EN_NOTIFY_WEB_BIND_STATUS:
      // An error or an answer without a document leaves the binding button as it was.
      if (ErrorCode(*n) == 0) {
        if (const engine::JsonDocument* json = Answer(*n)) {
          SetBindStatus(CHTTPRequest::GetStringFromJsonByKey(*json, "Data"));
        }
      }
      break;
    default:
      break;  // the binding answer belongs to the phone-binding dialog
  }
}

void CMyInfoScene::menuBack(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  // Stops a second tap on the button while the layer is on its way out.
  if (sender) sender->setTouchEnabled(false);
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // Removal may drop the parent's reference, the last one, so this copy keeps the object alive
  // until the method returns.
  auto self = shared_from_this();
  if (getParent()) removeFromParent(true);
}

/*
 * Connects the chat panel of a table with the network and shows incoming chat in a bubble at the
 * sender's seat. Outgoing input passes through send for typed text or sendFun for phrases and
 * emotions; neither draws a bubble. Incoming messages enter at onNetMessage, which picks showText
 * or showFun, and both finish in popBubble. Each seat has a single bubble for text and emotions,
 * so each display first clears what the previous one left. The hooks supply the own chair, the
 * seat of a chair and whether a hand is running, and wire has to run before the panel reacts to
 * touches.
 */
#include "game/extras/TableChat.h"

#include <cstring>

#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "database/CGameConfigFlags.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableSeats.h"
#include "game/TableStage.h"
#include "game/TableToast.h"
#include "lobby/HornMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/RoomRecvMessages.h"
#include "protocol/SendMessages.h"

using engine::ui::Widget;

namespace {

// The position is part of the protocol: an emotion travels as kFirstEmotion plus its index here,
// so reordering the names changes which animation an id shows. Each name is also the file name and
// the animation name.
const char* const kEmotionNames[TableChat::kEmotionCount] = {
    "jianxiao", "jiayou", "bishixiaoqian", "jiayou2", "bishi", "jidubishi",
    "danu",     "zouta",  "han",           "daku",    "touxiang", "cuizu"};
const char* const kEmotionNode = "emotion";

using UserFunMessage = net_send::CSingleTypeNetOutMessage<CMD_GF_UserFun, 23, 201>;

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

// Registers an emotion's animation once; false when its files are missing.
bool LoadEmotion(const char* name) {
  auto* animations = engine::ArmatureDataManager::getInstance();
  const std::string base = std::string("common/face/") + name;
  // Looks for the file first, so a missing emotion is logged and skipped before the atlas or the
  // animation is loaded.
  if (engine::FileUtils::getInstance()->fullPathForFilename(base + ".ExportJson").empty()) {
    engine::log("TableChat: the emotion \"%s\" has no animation file", name);
    return false;
  }
  engine::SpriteFrameCache::getInstance()->loadAtlas(base + "0.plist");
  return animations->addArmatureFileInfo(base + ".ExportJson");
}

// The chair of a user at the own table (0xFFFF when the user sits elsewhere).
uint16_t ChairOfUser(uint32_t userId) {
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const tagUserData* user = table_seats::UserAtChair(chair);
    if (user != nullptr && user->dwUserID == userId) return chair;
  }
  return 0xFFFF;
}

}  // namespace

// Gives nullptr for an id outside the emotions, phrase ids included, so a caller has to check the
// range first, as showFun does.
const char* TableChat::EmotionName(int id) {
  if (id < kFirstEmotion || id >= kFirstEmotion + kEmotionCount) return nullptr;
  return kEmotionNames[id - kFirstEmotion];
}

TableChat::TableChat(TableStage& stage, bool guideMode, Hooks hooks)
    : stage_(stage), guideMode_(guideMode), hooks_(std::move(hooks)) {}

void TableChat::wire(bool matchRoom) {
  matchRoom_ = matchRoom;
  // Wraps an action so that it runs only when a touch ends, after the click sound. The action is
  // captured by value because the listener outlives this call.
  auto onEnded = [](std::function<void()> action) {
    return [action](Widget*, engine::ui::TouchEventType type) {
      if (type != engine::ui::TouchEventType::Ended) return;
      PlaySEffect("EFFECTFILE_BTNCLICK");
      action();
    };
  };
  if (Widget* chat = stage_.widget("btnchat")) {
    chat->setVisible(true);
    chat->addTouchEventListener(onEnded([this] { isOpen() ? close() : open(); }));
  }
  for (int tab = kEmotions; tab <= kHorn; ++tab) {
    if (Widget* w = stage_.widget("btn_changechat" + std::to_string(tab))) {
      w->addTouchEventListener(onEnded([this, tab] { selectMode(tab); }));
    }
  }
  // Horns are not offered while scores are hidden, so their tab is both invisible and disabled.
  if (!CGameConfigFlags::getInstance()->isShowScore()) {
    if (Widget* horn = stage_.widget("btn_changechat3")) {
      horn->setVisible(false);
      horn->setEnabled(false);
    }
  }
  if (Widget* send = stage_.widget("send")) send->addTouchEventListener(onEnded([this] { this->send(); }));
  if (Widget* faces = stage_.widget("sv_chat1")) {
    for (int i = 0; i < kEmotionCount; ++i) {
      Widget* face = engine::ui::findWidget(faces, "btnface" + std::to_string(i)).get();
      if (face == nullptr) continue;
      // Face button 0 sends kFirstEmotion, button 1 the next id, and so on, matching the order of
      // kEmotionNames.
      const int id = kFirstEmotion + i;
      face->setTag(id);
      face->setScale(0.8f);
      if (LoadEmotion(kEmotionNames[i])) {
        auto armature = engine::Armature::create(kEmotionNames[i]);
        // The animation is held at frame 0 and serves as a still picture on the button. If it
        // cannot be loaded, the button is still wired below.
        armature->getAnimation()->gotoAndPause(kEmotionNames[i], 0);
        armature->setPosition(face->getContentSize().width / 2, face->getContentSize().height / 2);
        face->addChild(armature, 480);
      }
      face->addTouchEventListener(onEnded([this, id] { sendFun(id); }));
    }
  }
  if (auto* phrases = dynamic_cast<engine::ui::ListView*>(stage_.widget("sv_chat2"))) {
    for (size_t i = 0; i < phrases->getItemCount(); ++i) {
      Widget* item = phrases->getItem(i);
      if (item == nullptr) continue;
      // A phrase's id is its row in the list. The receiver looks the text up in its own list, so
      // the rows must stand in the same order on both sides.
      const int id = static_cast<int>(i);
      item->setTag(id);
      item->setTouchEnabled(true);
      item->addTouchEventListener(onEnded([this, id] { sendFun(id); }));
    }
  }
  // The card area lies over the table's buttons: it takes touches only while the panel is
  // open, so that a touch beside the panel closes it and nothing else is swallowed.
  if (Widget* cards = stage_.widget("pokercontainer")) {
    cards->setTouchEnabled(false);
    cards->addTouchEventListener([this](Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::Ended && isOpen()) close();
    });
  }
  // The input shows the notice in place of typed text; send checks matchRoom_ as well, so the
  // button sends nothing either.
  if (matchRoom_) {
    if (auto input = std::dynamic_pointer_cast<engine::ui::TextField>(
            engine::ui::findWidget(stage_.root(), "chatInput"))) {
      input->setEnabled(false);
      input->setText(Text("Match_CanNotChar"));
    }
  }
}

bool TableChat::isOpen() const {
  Widget* panel = stage_.widget("img_chat_bg");
  return panel != nullptr && panel->isVisible();
}

// Opens on the emotions tab, whichever was used last. The hand is locked only while one is
// running.
void TableChat::open() {
  Widget* panel = stage_.widget("img_chat_bg");
  if (panel == nullptr) return;
  panel->setVisible(true);
  if (Widget* cards = stage_.widget("pokercontainer")) cards->setTouchEnabled(true);
  selectMode(kEmotions);
  if (hooks_.handRunning && hooks_.handRunning()) stage_.enableHandTouch(false);
  // Actions still running are stopped first, so two scalings never work on the panel together. It
  // then grows from 0.2 to 1.1 in 0.1 s and settles at 1.0 in another 0.05 s.
  panel->stopAllActions();
  panel->setScale(0.2f);
  panel->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.05f, 1.0f)}));
}

void TableChat::close() {
  Widget* panel = stage_.widget("img_chat_bg");
  if (panel == nullptr) return;
  panel->stopAllActions();
  // The opening animation may have been stopped halfway, so the full size is set by hand.
  panel->setScale(1.0f);
  panel->setVisible(false);
  if (Widget* cards = stage_.widget("pokercontainer")) cards->setTouchEnabled(false);
  // Takes the focus from the text field, which would otherwise keep it after the panel is gone.
  if (auto* field = engine::ui::TextField::focused()) field->didNotSelectSelf();
  if (hooks_.handRunning && hooks_.handRunning()) stage_.enableHandTouch(true);
}

// Marks the chosen tab and remembers it for send, which uses it to tell a horn from a table line.
// A mode out of range changes nothing.
void TableChat::selectMode(int mode) {
  if (mode < kEmotions || mode > kHorn) return;
  mode_ = mode;
  for (int tab = kEmotions; tab <= kHorn; ++tab) {
    Widget* w = stage_.widget("btn_changechat" + std::to_string(tab));
    if (w == nullptr) continue;
    if (auto sel = engine::ui::findWidget(w, "textsel")) sel->setVisible(tab == mode);
    if (auto unsel = engine::ui::findWidget(w, "textunsel")) unsel->setVisible(tab != mode);
  }
  // The horn tab has no list of its own, so the list shown before stays in view.
  if (mode == kEmotions || mode == kPhrases) {
    stage_.show("sv_chat1", mode == kEmotions);
    stage_.show("sv_chat2", mode == kPhrases);
  }
}

// Order matters here: the room and the guide hand are ruled out first, then the text is judged,
// and only an accepted text goes out as a horn or a table line.
void TableChat::send() {
  if (matchRoom_ || guideMode_) return;
  auto input = std::dynamic_pointer_cast<engine::ui::TextField>(
      engine::ui::findWidget(stage_.root(), "chatInput"));
  if (!input) return;
  std::string text = input->getText();
  // The same judgement covers horns and table lines. A refusal decides for itself whether the
  // typed text is cleared or kept for the user to change.
  if (const auto refusal = horn::Judge(text)) {
    ShowTableToast(Text(refusal->textKey));
    if (refusal->clearInput) input->setText("");
    return;
  }
  if (mode_ == kHorn) {
    // The input is cleared whether or not the horn went out; a failure is told by the toast.
    if (!horn::SendOwnHorn(text)) ShowTableToast(Text("GAS_UserChat"));
    input->setText("");
    return;
  }
  auto* message = new net_send::CGfUserChat();
  message->head.dwSendUserID = CGamePlayer::getInstance()->CurrentUserID();
  message->head.dwTargetUserID = 0;  // the whole table
  // Converting before the copy makes kMaxText count GBK bytes, of which a Chinese character takes
  // two, and not UTF-8 bytes, of which it usually takes three.
  UTF8ToGBK(text);  // table texts travel in GBK
  std::strncpy(message->szText, text.c_str(), net_send::CGfUserChat::kMaxText);
  message->SendSelfToNetwork();
  input->setText("");
}

// Closes the panel even in the guide hand, where nothing is sent. Without an ownChair hook the
// message carries 0xFFFF as its chair.
void TableChat::sendFun(int id) {
  close();
  if (guideMode_) return;
  auto* message = new UserFunMessage();
  message->body.wChairID = hooks_.ownChair ? hooks_.ownChair() : 0xFFFF;
  message->body.wFunID = static_cast<uint16_t>(id);
  message->SendSelfToNetwork();
}

// A typed line names its sender by user id, which must be turned into a chair; a quick chat
// carries the chair itself. Other messages of command 23 are ignored.
void TableChat::onNetMessage(const CNetMsg* msg) {
  if (msg == nullptr || msg->wMainCmdID != 23) return;
  if (const auto* chat = dynamic_cast<const net_recv::CGfUserChatRecv*>(msg)) {
    // Built from the received length, so the text need not end in a zero byte.
    std::string text(chat->szText, chat->textLength);
    GBKToUTF8(text);
    showText(ChairOfUser(chat->head.dwSendUserID), text);
  } else if (const auto* fun = dynamic_cast<const UserFunMessage*>(msg)) {
    showFun(fun->body.wChairID, fun->body.wFunID);
  }
}

// Expects UTF-8, so onNetMessage converts the line first. A sender without a bubble at this table
// is logged and dropped.
void TableChat::showText(uint16_t chair, const std::string& utf8) {
  const uint16_t seat = hooks_.seatOf ? hooks_.seatOf(chair) : 0xFFFF;
  Widget* bubble = stage_.seatWidget("img_tk", seat);
  if (bubble == nullptr) {
    engine::log("TableChat: a chat line from chair %u, which has no seat here", chair);
    return;
  }
  // An emotion shown earlier is a child of this same bubble and would otherwise lie over the text.
  bubble->removeChildByName(kEmotionNode);
  if (auto bg = engine::ui::findWidget(bubble, "img_chatbg")) bg->setVisible(true);
  if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::findWidget(bubble, "lab_chat"))) {
    label->setText(utf8);
  }
  popBubble(bubble);
}

// Ids from 0 up to kFirstEmotion are phrases, the following kEmotionCount ids are emotions, and
// the rest is refused before any widget is touched.
void TableChat::showFun(uint16_t chair, int id) {
  if (id >= kFirstEmotion + kEmotionCount || id < 0) {
    engine::log("TableChat: quick chat %d is no phrase and no emotion; ignored", id);
    return;
  }
  if (!guideMode_ && CLandlordGame::Game()->MeGameInfo() == nullptr) return;
  const uint16_t seat = hooks_.seatOf ? hooks_.seatOf(chair) : 0xFFFF;
  Widget* bubble = stage_.seatWidget("img_tk", seat);
  if (bubble == nullptr) return;
  bubble->removeChildByName(kEmotionNode);
  auto bg = engine::ui::findWidget(bubble, "img_chatbg");
  auto label = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::findWidget(bubble, "lab_chat"));
  if (id < kFirstEmotion) {
    const std::string text = phraseText(id);
    // An id without a text leaves here, before the bubble pops, so no blank phrase appears and no
    // voice is played.
    if (text.empty()) {
      engine::log("TableChat: quick phrase %d is not in the list; ignored", id);
      return;
    }
    if (bg) bg->setVisible(true);
    if (label) label->setText(text);
    const bool male = table_seats::IsMale(chair, guideMode_);
    // The sound key is the voice plus the phrase id: phrase 3 from a male player plays
    // "EFFECTFILE_BOY3".
    PlaySEffect((male ? "EFFECTFILE_BOY" : "EFFECTFILE_GIRL") + std::to_string(id));
  } else {
    // The background and the old text are cleared, since an emotion stands alone in the bubble.
    if (bg) bg->setVisible(false);
    if (label) label->setText("");
    // Cannot be nullptr here: the range check above and the phrase branch leave only emotion ids.
    const char* name = EmotionName(id);
    if (LoadEmotion(name)) {
      auto armature = engine::Armature::create(name);
      armature->setName(kEmotionNode);
      armature->setPosition(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2);
      bubble->addChild(armature, 480);
      armature->getAnimation()->play(name, -1, 0);
    }
  }
  popBubble(bubble);
}

// Reads the text from the list on screen, so the shown phrase is the one the own list has in that
// row. A missing list, row or label gives an empty string.
std::string TableChat::phraseText(int index) const {
  auto* phrases = dynamic_cast<engine::ui::ListView*>(stage_.widget("sv_chat2"));
  Widget* item = phrases != nullptr ? phrases->getItem(static_cast<size_t>(index)) : nullptr;
  if (item == nullptr) return {};
  auto text = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::findWidget(item, "chatText"));
  return text ? text->getText() : std::string();
}

void TableChat::popBubble(engine::Node* bubble) {
  // Each bubble lasts 0.3 + 2.0 + 0.3 = 2.6 s. If the old sequence were left running, a second
  // message 2 s after the first would be hidden 0.6 s later.
  bubble->stopAllActions();
  bubble->setScale(0.0f);
  bubble->setVisible(true);
  bubble->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.3f, 1.0f), engine::DelayTime::create(2.0f),
       engine::ScaleTo::create(0.3f, 0.0f), engine::Hide::create()}));
}

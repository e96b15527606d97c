/*
 * Draws the three seat heads afresh from the table model and the hand controller. The face depends
 * on the landlord and on trustee just as the badges do, so drawBadges and drawTrusteeOf both
 * finish with drawAvatars. Outside the guide game drawAvatars also notes the user id drawn at each
 * seat, and clearSeatOfUser finds the seat by that id. Without a hand controller the heads are
 * drawn as between hands.
 */
#include "game/TableSeatHeads.h"

#include <cstring>

#include "base/Utils.h"
#include "database/CLandlordGame.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "game/HandController.h"
#include "game/TableSeats.h"
#include "game/TableStage.h"

using engine::ui::Widget;

// The stage creates this object inside its own constructor, so the reference is stored here and
// not yet used.
TableSeatHeads::TableSeatHeads(const TableStage& stage, bool guideMode)
    : stage_(stage), guideMode_(guideMode) {}

void TableSeatHeads::drawAvatars() {
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = table_seats::SeatOf(chair, guideMode_);
    if (seat > 2) continue;
    Widget* head = stage_.seatWidget("imgheadbg", seat);
    Widget* face = stage_.headPart(seat, "imghead");
    if (head == nullptr) continue;
    std::string name;
    // Stays -1 when nobody sits at the chair, which empties the seat below.
    int faceId = -1;
    bool male = true;
    if (guideMode_) {
      faceId = static_cast<int>(chair) + 1;
      name = chair == 0 ? "我" : (chair == 1 ? "小明" : "小红");
      male = chair != 0;
    } else if (const tagUserData* user = table_seats::UserAtChair(chair)) {
      faceId = user->wFaceID;
      // strnlen stops at the end of the array, so a nickname that fills it without a closing zero
      // is still read within bounds.
      name.assign(user->szNickName, strnlen(user->szNickName, sizeof(user->szNickName)));
      GBKToUTF8(name);
      seatUser_[seat] = user->dwUserID;
      male = user->cbGender != 0;
    }
    if (faceId < 0) {
      head->setTouchEnabled(false);
      head->setVisible(false);
      stage_.setText("labusrname" + std::to_string(seat), "");
      seatUser_[seat] = 0;
      continue;
    }
    head->setVisible(true);
    head->setTouchEnabled(true);
    stage_.setText("labusrname" + std::to_string(seat), name);
    const uint16_t landlord = CLandlordGame::Game()->GetGameTable().m_wBankerUser;
    std::string file;
    // Role pictures need a running hand and a known landlord; a chair of 3 or more means that none
    // is settled.
    if (hand_ != nullptr && hand_->inHand() && landlord < 3) {
      file = chair == landlord ? (male ? "common/userface/113.png" : "common/userface/115.png")
                               : (male ? "common/userface/114.png" : "common/userface/116.png");
    } else {
      // Between hands too every player keeps the own face.
      file = "common/userface/" + std::to_string(faceId) + ".png";
      if (engine::FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        engine::log("GameScene: no face picture %s, the default is shown", file.c_str());
        file = "common/userface/6.png";
      }
    }
    // Comes last so that it overrides both the role picture and the own face; seat 0 keeps its
    // face even in trustee.
    if (hand_ != nullptr && hand_->isTrustee(seat) && seat != 0) file = "game/trustee_1.png";
    stage_.loadImage(face, file);
  }
}

// Goes by the remembered ids, so it works even if the table model no longer lists the user.
void TableSeatHeads::clearSeatOfUser(uint32_t userId) {
  for (int seat = 0; seat < 3; ++seat) {
    if (seatUser_[seat] != userId) continue;
    stage_.show("ready" + std::to_string(seat), false);
    if (Widget* head = stage_.seatWidget("imgheadbg", seat)) {
      head->setTouchEnabled(false);
      head->setVisible(false);
    }
    seatUser_[seat] = 0;
    stage_.setText("labusrname" + std::to_string(seat), "");
  }
}

void TableSeatHeads::drawBadges() {
  const uint16_t landlord = CLandlordGame::Game()->GetGameTable().m_wBankerUser;
  if (landlord > 2) return;
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = table_seats::SeatOf(chair, guideMode_);
    if (seat > 2) continue;
    Widget* badge = stage_.headPart(seat, "loadlandtips");
    stage_.loadImage(badge, chair == landlord ? "game/landlord.png" : "game/farmer.png");
    // The badge gives way to the trustee mark, the same rule that drawTrusteeOf keeps.
    if (badge != nullptr) badge->setVisible(!(hand_ != nullptr && hand_->isTrustee(seat)));
  }
  drawAvatars();
}

// The mark and the badge follow the argument, but the face is chosen from the controller's
// isTrustee, so the controller must have taken on the new state before this call.
void TableSeatHeads::drawTrusteeOf(int seat, bool on) {
  if (Widget* mark = stage_.headPart(seat, "imgTrustee")) mark->setVisible(on);
  const uint16_t landlord = CLandlordGame::Game()->GetGameTable().m_wBankerUser;
  if (Widget* badge = stage_.headPart(seat, "loadlandtips")) badge->setVisible(!on && landlord < 3);
  drawAvatars();
}


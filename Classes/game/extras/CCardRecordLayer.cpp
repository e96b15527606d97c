/*
 * Loads the panel and copies the counters of CCardRecordData into its labels. create() hands out a
 * layer only when both the layout and its panel were found, so refresh() can rely on panel_.
 * Between onEnter and onExit the layer listens for EN_NOTIFY_CARD_RIVER, and each such message
 * rereads every counter; no count is kept in the layer itself.
 */
#include "game/extras/CCardRecordLayer.h"

#include <string>

#include "base/CMessageCenter.h"
#include "database/CCardRecordData.h"
#include "dialogs/CenteredLayout.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"

namespace {

constexpr int kFirstJoker = 13;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kBlack{0, 0, 0};

}  // namespace

std::shared_ptr<CCardRecordLayer> CCardRecordLayer::create() {
  auto layer = std::make_shared<CCardRecordLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

CCardRecordLayer::~CCardRecordLayer() {
  // Covers a layer destroyed without an onExit; after a normal exit listening_ is false and
  // nothing is removed twice.
  if (listening_) CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_CARD_RIVER, this);
}

bool CCardRecordLayer::init() {
  setTag(kTag);
  if (!AttachCenteredLayout(this, kLayoutFile, "CCardRecordLayer", group_, root_)) return false;
  panel_ = engine::ui::findWidget(root_.get(), "Panel_cardrecord").get();
  if (panel_ == nullptr) {
    engine::log("CCardRecordLayer: %s has no \"Panel_cardrecord\"", kLayoutFile);
    return false;
  }
  return true;
}

void CCardRecordLayer::onEnter() {
  engine::Layer::onEnter();
  if (!listening_) {
    CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_CARD_RIVER, this);
    listening_ = true;
  }
  // Messages sent while the layer was off the stage did not reach it, so the labels may be out of
  // date.
  refresh();
}

void CCardRecordLayer::onExit() {
  if (listening_) {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_CARD_RIVER, this);
    listening_ = false;
  }
  engine::Layer::onExit();
}

void CCardRecordLayer::Notify(CNotification* n) {
  if (n != nullptr && n->id == EN_NOTIFY_CARD_RIVER) refresh();
}

void CCardRecordLayer::refresh() {
  const CCardRecordData* record = CCardRecordData::getInstance();
  for (int i = 0; i < CCardRecordData::kRankCount; ++i) {
    const std::string name = "lab_" + std::to_string(i);
    auto label = engine::ui::findWidgetAs<engine::ui::Text>(panel_, name);
    if (!label) {
      engine::log("CCardRecordLayer: %s has no label \"%s\"", kLayoutFile, name.c_str());
      continue;
    }
    const int left = record->count(i);
    label->setText(std::to_string(left));
    label->setVisible(left != 0);
    // Index 12 with 4 left is red and with 3 left black; index 13 with 1 left is red.
    label->setTextColor(left == 4 || i >= kFirstJoker ? kRed : kBlack);
  }
}

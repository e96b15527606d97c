/*
 * Shows the same fixed title and text whichever screen it stands for; the screen name goes to the
 * log, and the kind and text are only stored for the getters. create returns a layer only if init
 * could attach the notice, and both the notice's callback and the back key end in close().
 */
#include "dialogs/CUnavailableLayer.h"

#include "base/CGlobal.h"
#include "engine/core/Log.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"

std::shared_ptr<CUnavailableLayer> CUnavailableLayer::create(const std::string& screen, int kind,
                                                             const std::string& text) {
  auto layer = std::make_shared<CUnavailableLayer>();
  if (!layer->init(screen, kind, text)) return nullptr;
  return layer;
}

CUnavailableLayer::CUnavailableLayer() { setEnteringTouch(dialog::kPriorityPassThrough, false); }

bool CUnavailableLayer::init(const std::string& screen, int kind, const std::string& text) {
  screen_ = screen;
  kind_ = kind;
  text_ = text;
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  // The back key stays off until onEnter turns it on, so a layer that is built but not yet shown
  // does not react to it.
  setKeypadEnabled(false);
  CGlobal* global = CGlobal::getInstance();
  if (!AttachTextNotice(this, "CUnavailableLayer", global->GetText("NTF_NotAvailableTitle"),
                        global->GetText("LBS_FeatureNotOpen"), [this] { close(); }, notice_)) {
    return false;
  }
  engine::log("CUnavailableLayer: \"%s\" is not part of this client", screen.c_str());
  return true;
}

void CUnavailableLayer::onEnter() {
  ModalLayer::onEnter();
  // The panel is used without a null test, which relies on create having handed out only layers
  // whose init succeeded.
  WidgetAction_ScaleTo(notice_.panel.get());
  setKeypadEnabled(true);
}

void CUnavailableLayer::keyBackClicked() { close(); }

void CUnavailableLayer::close() {
  auto self = shared_from_this();  // removal drops the parent's reference
  if (getParent()) removeFromParent(true);
}

// The attach and remove functions of the shared dialogs whose screens belong to the shop,
// exchange, activity and share side. This client has none of those screens: each
// function attaches the one "not available" notice (CUnavailableLayer) under the
// screen's tag and z-order, keeping the arguments the screen would take. An empty parent
// means the running scene, except where noted; a parent that already shows the screen
// keeps it. Remove functions take the tag off the parent and ignore an empty parent.
//
// The dialogs this client has are attached next to their classes: AppendLoadingLayer
// (DialogHelpers.h), AppendNotificationLayer (CNotificationLayer.h), AppendLoginLayer,
// AppendSettingLayer (lobby/).
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "dialogs/CUnavailableLayer.h"

using UnavailablePtr = std::shared_ptr<CUnavailableLayer>;

UnavailablePtr AppendRechargeLayer(engine::Node* parent);
// Both do nothing without a parent.
UnavailablePtr AppendPhysicalLayer(engine::Node* parent, const std::string& text);
void RemovePhysicalLayer(engine::Node* parent);
UnavailablePtr AppendExchangeMyInfoLayer(engine::Node* parent, int kind, const std::string& text);
void RemoveExchangeMyInfoLayer(engine::Node* parent);
UnavailablePtr AppendExchangeChooseLayer(engine::Node* parent, int kind);
void RemoveExchangeChooseLayer(engine::Node* parent);
UnavailablePtr AppendGetScoreLayer(engine::Node* parent);
void RemoveGetScoreLayer(engine::Node* parent);
// Nothing for kind 0, nor while the lucky-card layer (tag 26) is up.
UnavailablePtr AppendActiveTipsLayer(engine::Node* parent, int kind);
// Nothing while an activity tip (tag 1017) is up.
UnavailablePtr AppendLuckyLayer(engine::Node* parent);
UnavailablePtr AppendShareLayer(engine::Node* parent);
UnavailablePtr AppendShareRankLayer(engine::Node* parent);
UnavailablePtr AppendPackageLayer(engine::Node* parent);
UnavailablePtr AppendPrizeResultLayer(engine::Node* parent);
UnavailablePtr AppendMoreGame(engine::Node* parent);
UnavailablePtr AppendSpringActive(engine::Node* parent);
UnavailablePtr AppendVipRenewalLayer(engine::Node* parent);
UnavailablePtr AppendShenFuTongLayer(engine::Node* parent);
UnavailablePtr AppendFirstPayLayer(engine::Node* parent);
// The debug server chooser of development builds: does nothing.
void AppendDebugServerLayer(engine::Node* parent, bool flag);

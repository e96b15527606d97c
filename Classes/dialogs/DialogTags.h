// Fixed tags, z-orders and touch priorities of the shared dialogs. Every screen that
// opens, finds or closes a dialog uses these values, so they live in one place.
#pragma once

namespace dialog {

// Tags a dialog gets when it is attached.
constexpr int kTagMessageLayer = 11;  // the toast
constexpr int kTagLoadingLayer = 12;
constexpr int kTagHelpLayer = 14;
constexpr int kTagSettingLayer = 15;
constexpr int kTagExchangeMyInfoLayer = 17;
constexpr int kTagExchangeChooseLayer = 18;
constexpr int kTagGetScoreLayer = 19;
constexpr int kTagLoginLayer = 20;
constexpr int kTagBindPhoneLayer = 21;
constexpr int kTagRegisterLayer = 22;
constexpr int kTagNotificationLayer = 23;
constexpr int kTagNotificationLayerRelief = 30;  // notification kind 13
constexpr int kTagRechargeTipsLayer = 24;
constexpr int kTagShareLayer = 25;
constexpr int kTagLuckyLayer = 26;
constexpr int kTagCardRecordLayer = 27;
constexpr int kTagMoreGameLayer = 28;
constexpr int kTagSpringActive = 1008;
constexpr int kTagComplainLayer = 1009;
constexpr int kTagTurnTableLayer = 1011;
constexpr int kTagVipRenewalLayer = 1012;
constexpr int kTagShareRankLayer = 1013;
constexpr int kTagPhysicalLayer = 1014;
constexpr int kTagPackageLayer = 1015;
constexpr int kTagPrizeResultLayer = 1016;
constexpr int kTagActiveTipsLayer = 1017;
constexpr int kTagShenFuTongLayer = 1018;
constexpr int kTagFirstPayLayer = 1019;
constexpr int kTagMsgBox = 9999;

// z-orders they are attached at.
constexpr int kZDialog = 9999;
constexpr int kZExchangeDialog = 8888;  // the exchange info and physical-prize dialogs
constexpr int kZMsgBox = 10000;

// Touch priorities (lower is served first).
constexpr int kPriorityMsgBox = -129;
constexpr int kPriorityModal = -128;      // modal layers, loading, popups, menus
constexpr int kPriorityPassThrough = -1;  // dialogs that see every touch and let it through

}  // namespace dialog

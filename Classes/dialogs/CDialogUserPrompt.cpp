/*
 * Forwards the core's prompt calls to the dialog functions and holds no state of its own.
 */
#include "dialogs/CDialogUserPrompt.h"

#include "base/CGlobal.h"
#include "engine/core/Log.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/LoadingLayer.h"

void CDialogUserPrompt::ShowMessageBox(const std::string& text) {
  const std::string title = CGlobal::getInstance()->GetText("ML_SystemTips");
  // ShowMsg also returns null while the layer still has an open box, so a second message arriving
  // then becomes a toast as well.
  if (CMsgBox::ShowMsg(title, text, EN_MSG_BOX_OK)) return;
  engine::log("ShowMessageBox: no message box, showing \"%s\" as a toast", text.c_str());
  MessageBox(text);
}

void CDialogUserPrompt::ShowToast(const std::string& text) { MessageBox(text); }

void CDialogUserPrompt::ShowLoading(int kind) {
  AppendLoadingLayer(nullptr, kind == LoadingLayer::kModeFullPanel ? LoadingLayer::kModeFullPanel
                                                                   : LoadingLayer::kModeSpinner);
}

void CDialogUserPrompt::RemoveLoading() { RemoveLoadingLayer(); }

// The user interface's prompts for the core: message boxes, toasts and the loading
// overlay on the running scene. The application installs it with SetUserPrompt at start.
//
// Threads: main thread only.
#pragma once

#include <string>

#include "base/CUserPrompt.h"

class CDialogUserPrompt : public CUserPrompt {
 public:
  // A CMsgBox with one OK button titled with the system-tips text; when the scene has no
  // layer to hold a box the text is shown as a toast instead, so it is not lost.
  void ShowMessageBox(const std::string& text) override;
  void ShowToast(const std::string& text) override;
  // Kind 1 is the full loading panel, anything else the spinner.
  void ShowLoading(int kind) override;
  void RemoveLoading() override;
};

/*
 * Owns the one installed prompt and implements the recording one that serves as its default.
 * SetUserPrompt hands the old prompt to the caller, so a pointer taken earlier from GetUserPrompt
 * lives only as long as the caller keeps that result.
 */
#include "base/CUserPrompt.h"

#include "engine/core/Log.h"

namespace {

// A function-local static is built on first use, so the default exists however early it is asked
// for.
std::unique_ptr<CUserPrompt>& InstalledPrompt() {
  static std::unique_ptr<CUserPrompt> prompt = std::make_unique<CRecordingUserPrompt>();
  return prompt;
}

}  // namespace

void CRecordingUserPrompt::ShowMessageBox(const std::string& text) {
  engine::log("prompt: message box \"%s\"", text.c_str());
  entries_.push_back({Entry::Kind::MessageBox, text});
}

void CRecordingUserPrompt::ShowToast(const std::string& text) {
  engine::log("prompt: toast \"%s\"", text.c_str());
  entries_.push_back({Entry::Kind::Toast, text});
}

void CRecordingUserPrompt::ShowLoading(int kind) {
  entries_.push_back({Entry::Kind::ShowLoading, {}, kind});
}

void CRecordingUserPrompt::RemoveLoading() {
  entries_.push_back({Entry::Kind::RemoveLoading, {}});
}

CUserPrompt* GetUserPrompt() { return InstalledPrompt().get(); }

std::unique_ptr<CUserPrompt> SetUserPrompt(std::unique_ptr<CUserPrompt> prompt) {
  std::unique_ptr<CUserPrompt> previous = std::move(InstalledPrompt());
  InstalledPrompt() = prompt ? std::move(prompt) : std::make_unique<CRecordingUserPrompt>();
  return previous;
}

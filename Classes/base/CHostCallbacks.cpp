#include "base/CHostCallbacks.h"

#include <vector>

#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

void PostThirdLoginFinished() {
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_THIRD_LOGIN_FINISHED, nullptr, true, 0));
}

}  // namespace

CHostCallbacks* CHostCallbacks::getInstance() {
  static CHostCallbacks instance;
  return &instance;
}

void CHostCallbacks::SetHandler(Handler which, TextHandler handler) {
  if (handler) {
    handlers_[which] = std::move(handler);
  } else {
    handlers_.erase(which);
  }
}

bool CHostCallbacks::HasHandler(Handler which) const { return handlers_.count(which) != 0; }

void CHostCallbacks::ResetForTests() { handlers_.clear(); }

void CHostCallbacks::OnMainThread(std::function<void()> work) {
  engine::Director::getInstance()->getScheduler().performInMainThread(std::move(work));
}

// The texts can hold an account and a password, so only their length is ever logged.
void CHostCallbacks::RunHandler(Handler which, const char* what, const std::string& text) {
  auto it = handlers_.find(which);
  if (it == handlers_.end()) {
    engine::log("host callback %s: no handler installed, result of %zu bytes dropped", what,
                text.size());
    return;
  }
  // A copy, so a handler may replace or remove itself while it runs.
  TextHandler handler = it->second;
  handler(text);
}

void CHostCallbacks::OnDatingLoginFinished(std::string text) {
  OnMainThread([this, text = std::move(text)] {
    // Announced first, so the start scene reacts before the session moves on.
    PostThirdLoginFinished();
    RunHandler(Handler::KeepLoginText, "dating login", text);
  });
}

void CHostCallbacks::OnThirdLoginFinished(std::string text) {
  OnMainThread([text = std::move(text)] {
    PostThirdLoginFinished();
    std::vector<std::string> fields;
    int count = SplitString(text, fields, '|');
    engine::log("host callback third login: %d field(s), not used further", count);
  });
}

void CHostCallbacks::OnThirdLogoutFinished(std::string text) {
  OnMainThread(
      [this, text = std::move(text)] { RunHandler(Handler::ThirdLogout, "third logout", text); });
}

void CHostCallbacks::OnUCLoginNum(std::string text) {
  // The bridge reaches the host through the rendering thread's environment only.
  OnMainThread([text = std::move(text)] { setnumcont(text); });
}

void CHostCallbacks::OnShareSucceeded(std::string text) {
  OnMainThread([this, text = std::move(text)] {
    RunHandler(Handler::ShareSucceeded, "share succeeded", text);
  });
}

void CHostCallbacks::OnPayFinished(std::string text) {
  OnMainThread(
      [this, text = std::move(text)] { RunHandler(Handler::PayFinished, "pay finished", text); });
}

void CHostCallbacks::OnWebClosed() {
  OnMainThread([] {
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_WEBVIEW_CLOSED, nullptr, true, 0));
  });
}

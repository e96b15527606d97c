// Results of device services that the host reports through its exported callbacks:
// outside account logins and logouts, finished shares and payments, the closed web view
// and the UC login number.
//
// The host calls on a thread of its own. Every result is carried over to the main thread
// and takes effect at the start of the next frame, in the order the host reported them.
// The work that belongs to the session, the task data and the shop is done by handlers
// those parts install; while none is installed the result is logged and dropped.
//
// Threads: the On... entry points may be called from any thread. SetHandler and
// ResetForTests run on the main thread only, and so does every handler.
#pragma once

#include <functional>
#include <map>
#include <string>

class CHostCallbacks {
 public:
  enum class Handler {
    KeepLoginText,   // the local player keeps the text of the dating login
    ThirdLogout,     // the session's outside-account logout
    ShareSucceeded,  // the task data's share-completed report
    PayFinished,     // the shop's pay-finished handling (the text is the order)
  };
  using TextHandler = std::function<void(const std::string& text)>;

  static CHostCallbacks* getInstance();

  // Installs the handler of `which`; an empty function removes it.
  void SetHandler(Handler which, TextHandler handler);
  bool HasHandler(Handler which) const;
  // Removes every handler; test fixtures call it between cases. Results already queued
  // stay in the scheduler's queue (Director::resetForTests drops them).
  void ResetForTests();

  // Account and password separated by "|": announces EN_NOTIFY_THIRD_LOGIN_FINISHED,
  // then hands the text to KeepLoginText.
  void OnDatingLoginFinished(std::string text);
  // An outside service's login, fields separated by "|": announces
  // EN_NOTIFY_THIRD_LOGIN_FINISHED; the fields are not used further.
  void OnThirdLoginFinished(std::string text);
  void OnThirdLogoutFinished(std::string text);
  // Hands the text straight back to the host's `setnumcont`.
  void OnUCLoginNum(std::string text);
  void OnShareSucceeded(std::string text);
  void OnPayFinished(std::string text);
  // Announces EN_NOTIFY_WEBVIEW_CLOSED.
  void OnWebClosed();

  CHostCallbacks(const CHostCallbacks&) = delete;
  CHostCallbacks& operator=(const CHostCallbacks&) = delete;

 private:
  CHostCallbacks() = default;
  // Queues `work` for the next frame on the main thread.
  static void OnMainThread(std::function<void()> work);
  void RunHandler(Handler which, const char* what, const std::string& text);

  std::map<Handler, TextHandler> handlers_;
};

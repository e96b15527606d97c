// The core's one way to put something in front of the user: message boxes, toasts and
// the loading overlay belong to the user interface, which installs its implementation at
// start. Until then (and in tests without a window) prompts are logged and remembered.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CUserPrompt {
 public:
  virtual ~CUserPrompt() = default;

  // A box with one OK button showing `text` (already looked up, UTF-8).
  virtual void ShowMessageBox(const std::string& text) = 0;
  // A short text that fades by itself.
  virtual void ShowToast(const std::string& text) = 0;
  // The loading overlay of the given kind (0 = the plain one).
  virtual void ShowLoading(int kind) = 0;
  virtual void RemoveLoading() = 0;
};

// Logs every prompt and keeps it, so tests can read what the user would have seen.
class CRecordingUserPrompt : public CUserPrompt {
 public:
  struct Entry {
    enum class Kind { MessageBox, Toast, ShowLoading, RemoveLoading };
    Kind kind;
    std::string text;
    int loadingKind = 0;
  };

  void ShowMessageBox(const std::string& text) override;
  void ShowToast(const std::string& text) override;
  void ShowLoading(int kind) override;
  void RemoveLoading() override;

  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

// The installed prompt (a CRecordingUserPrompt until the user interface installs its own).
CUserPrompt* GetUserPrompt();
// Installs `prompt` (null restores a fresh recording one) and returns the previous one.
std::unique_ptr<CUserPrompt> SetUserPrompt(std::unique_ptr<CUserPrompt> prompt);

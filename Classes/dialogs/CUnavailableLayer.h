// CUnavailableLayer: the one notice that stands for every screen of the shop, exchange,
// activity and share side, which this client does not have. It says so in a plain text
// notice (TextNotice.h) and closes itself. It is attached under the tag of the screen it
// stands for, so code that looks for that screen by tag finds it, and keeps what its
// opener passed (a kind and a text) for the screen it stands in for.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "dialogs/ModalLayer.h"
#include "dialogs/TextNotice.h"

class CUnavailableLayer : public ModalLayer {
 public:
  // `screen` names the missing screen in the log. Null (logged) without its layout.
  static std::shared_ptr<CUnavailableLayer> create(const std::string& screen, int kind = 0,
                                                   const std::string& text = "");
  CUnavailableLayer();

  const std::string& getScreen() const { return screen_; }
  int getKind() const { return kind_; }
  const std::string& getText() const { return text_; }
  engine::ui::Widget* getRoot() const { return notice_.root.get(); }

  void onEnter() override;
  void keyBackClicked() override;

 private:
  bool init(const std::string& screen, int kind, const std::string& text);
  void close();

  std::string screen_;
  int kind_ = 0;
  std::string text_;
  TextNotice notice_;
};

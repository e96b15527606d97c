// MenuItem: a button built in code for a Menu: a normal, a selected and a disabled
// picture (any nodes; the selected and disabled ones fall back to the normal one) and a
// callback run when a touch taken by the menu ends on the item.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Node.h"

class MenuItem : public engine::Node {
 public:
  using Callback = std::function<void(MenuItem* sender)>;

  static std::shared_ptr<MenuItem> create(std::shared_ptr<engine::Node> normal,
                                          std::shared_ptr<engine::Node> selected,
                                          std::shared_ptr<engine::Node> disabled,
                                          Callback callback);
  // An item from two picture files (normal and selected).
  static std::shared_ptr<MenuItem> createWithImages(const std::string& normalFile,
                                                    const std::string& selectedFile,
                                                    Callback callback);
  MenuItem();

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  virtual void selected();
  virtual void unselected();
  // Runs the callback (when enabled).
  virtual void activate();
  bool isSelected() const { return selected_; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

  engine::Node* getNormalImage() const { return normal_.get(); }
  engine::Node* getSelectedImage() const { return selectedImage_.get(); }

 protected:
  void setImages(std::shared_ptr<engine::Node> normal, std::shared_ptr<engine::Node> selected,
                 std::shared_ptr<engine::Node> disabled);

 private:
  void showCurrentImage();

  std::shared_ptr<engine::Node> normal_, selectedImage_, disabled_;
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

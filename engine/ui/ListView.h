// ListView: a scroll view whose content is a column (or row) of items laid out one after
// the other, the first at the top (or the left), with a margin between them. Items are
// widgets; an item model is cloned for "default" items.
//
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
 public:
  enum class Gravity { Start, Center, End };  // left/top, centre, right/bottom

  static std::shared_ptr<ListView> create();
  ListView() = default;
  std::string getDescription() const override { return "ListView"; }

  void setItemModel(const std::shared_ptr<Widget>& model) { model_ = model; }
  Widget* getItemModel() const { return model_.get(); }
  // Appends / inserts a clone of the item model; nothing (logged) without a model.
  void pushBackDefaultItem();
  void insertDefaultItem(size_t index);
  void pushBackCustomItem(const std::shared_ptr<Widget>& item);
  void insertCustomItem(const std::shared_ptr<Widget>& item, size_t index);
  void removeItem(size_t index);
  void removeLastItem();
  void removeAllItems();
  // Null for an index past the end.
  Widget* getItem(size_t index) const;
  size_t getItemCount() const { return items_.size(); }
  // The item's place in the list, or -1.
  int getIndex(const Widget* item) const;

  void setItemsMargin(float margin);
  float getItemsMargin() const { return margin_; }
  void setGravity(Gravity gravity);

  // Lays the items out again (done after every change; call it after resizing items).
  void refreshView();

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;
  void copyClonedChildren(const Widget& source) override;

 private:
  std::vector<std::shared_ptr<Widget>> items_;
  std::shared_ptr<Widget> model_;
  float margin_ = 0;
  Gravity gravity_ = Gravity::Start;
};

}  // namespace engine::ui

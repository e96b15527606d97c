// Free functions that open and close the shared dialogs under their fixed tags (see
// DialogTags.h), plus small widget helpers every screen uses. An empty parent means the
// running scene for the Append functions; Remove functions ignore an empty parent.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "dialogs/MenuItem.h"

class LoadingLayer;

// The toast: shows `text` (UTF-8) on the running scene under tag 11 unless a toast is
// already up (the new text is then dropped). The companion node is removed together
// with the toast when the player confirms it with the back key.
void MessageBox(const std::string& text, const std::shared_ptr<engine::Node>& companion = nullptr,
                bool tapToClose = true);
// The same for a GBK text.
void MessageBoxGBK(const std::string& text,
                   const std::shared_ptr<engine::Node>& companion = nullptr,
                   bool tapToClose = true);

// Attaches the loading overlay in `mode` (1 the full panel, otherwise the spinner) under
// tag 12. A parent that already has one keeps it (a second overlay could never be
// removed). Returns the overlay shown, or null without a parent or running scene.
std::shared_ptr<LoadingLayer> AppendLoadingLayer(engine::Node* parent, int mode);
// Removes tag 12 from `parent`, or from the running scene when it is null.
void RemoveLoadingLayer(engine::Node* parent = nullptr);

// Whether `node` has a child with `tag`; removes it (with clean-up) when `remove` is set.
bool RemoveChildNodeByTag(engine::Node* node, int tag, bool remove);
// Pops a node in: scale 0.8, then to 1.0 in 0.1 s.
void WidgetAction_ScaleTo(engine::Node* node);
// Shows or hides a node (popping it in when shown with `animate`); a UI widget is also
// enabled exactly while visible.
void SetWidgetVisibleStatus(engine::Node* node, bool visible, bool animate);
// A blue button of "buttons.plist" with a centred label ("Arial" 50): the normal text on
// the normal and disabled frames, the selected text on the selected frame. The image
// arguments are kept for callers; the frames are fixed.
std::shared_ptr<MenuItem> CreateMenueItem(const std::string& normalText,
                                          const std::string& selectedText,
                                          const std::string& normalImage,
                                          const std::string& selectedImage,
                                          MenuItem::Callback callback);

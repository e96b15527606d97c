// LayoutLoader: builds a widget tree from a layout file in our JSON layout format (see
// LAYOUT_FORMAT.md beside this file). Layout files are read with the engine's JSON reader
// (size and depth limits, UTF-8 checked), so a damaged or hostile file cannot crash the
// program.
//
// A file that is not valid JSON, does not follow the format, or names an unknown widget
// type gives null and one clear log line naming the file and the widget's place in the
// tree; nothing of it is kept. A picture that cannot be found is logged and the widget is
// built without it.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LayoutLoader {
 public:
  // Reads `fileName` through the search paths.
  static std::shared_ptr<Widget> loadFile(const std::string& fileName,
                                          std::string* error = nullptr);
  // Builds from JSON text; `sourceName` names it in messages.
  static std::shared_ptr<Widget> loadString(const std::string& json,
                                            const std::string& sourceName,
                                            std::string* error = nullptr);
};

}  // namespace engine::ui

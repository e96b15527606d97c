// Feeds hostile JSON to the layout loader and to the animation reader.
//
// The first byte picks the reader:
//   even: the rest is a layout file; the widget tree it gives is searched by name;
//   odd:  the rest is an animation file; each layer is sampled at chosen times (before
//         the start, inside, past the end), then an armature built from it plays its
//         first movements for a few frames.
// Nothing opens a window: the search path is an empty folder, so pictures and fonts
// the files name are missing (logged) and nothing is drawn.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/actions/AnimationData.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/ui/LayoutLoader.h"

namespace {

namespace fs = std::filesystem;

// Longest play of one movement: enough frames to pass a few keys and one loop.
constexpr int kPlayFrames = 8;

struct Sandbox {
  std::string root;
  Sandbox() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (fs::temp_directory_path() / "fuzz_layout_XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    root = pattern + "/";
    engine::setLogSink([](const std::string&) {});  // bad files are expected and many
    engine::FileUtils::getInstance()->setSearchPaths({root});
    atexit([] {
      std::error_code ignored;
      fs::remove_all(get().root, ignored);
    });
  }
  static Sandbox& get() {
    static Sandbox* s = new Sandbox();  // never destroyed: the exit handler uses it
    return *s;
  }
};

void FeedLayout(const std::string& text) {
  std::string error;
  std::shared_ptr<engine::ui::Widget> root =
      engine::ui::LayoutLoader::loadString(text, "fuzz.json", &error);
  if (!root) return;
  (void)root->findChildByName("btn_ok");
}

void FeedAnimation(const std::string& text) {
  std::string error;
  std::optional<engine::AnimationData> parsed = engine::parseAnimationData(text, &error);
  if (!parsed) return;
  auto data = std::make_shared<const engine::AnimationData>(std::move(*parsed));
  for (const engine::AnimationMovement& movement : data->movements) {
    for (const engine::AnimationLayer& layer : movement.layers) {
      const float times[] = {
          -1.0f, 0.0f, 0.5f, float(movement.duration) / 2, float(movement.duration), 1e9f};
      for (float t : times) (void)engine::sampleLayer(layer, t);
    }
  }
  auto armature = std::make_shared<engine::Armature>(data);
  armature->onEnter();
  for (size_t i = 0; i < data->movements.size() && i < 16; ++i) {
    armature->getAnimation()->playWithIndex(static_cast<int>(i));
    for (int f = 0; f < kPlayFrames; ++f) armature->update(1.0f / 24);
  }
  armature->onExit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sandbox::get();
  if (size < 1) return 0;
  const bool layout = data[0] % 2 == 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (layout) {
    FeedLayout(text);
  } else {
    FeedAnimation(text);
  }
  engine::ActionManager::resetForTests();
  engine::Director::resetForTests();
  return 0;
}

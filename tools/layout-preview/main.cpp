// ddz-layout-preview: renders a layout file to a PNG without a display.
//
//   ddz-layout-preview [--resources DIR]... [--size WxH] LAYOUT.json OUT.png
//
// The layout and its pictures are found through the resource folders (default:
// "Resources" in the current folder). The root is centred in the 800 x 480 design
// screen like the screens do; the picture is drawn at --size pixels (default 800x480).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/LayoutLoader.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: ddz-layout-preview [--resources DIR]... [--size WxH] LAYOUT.json "
               "OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> resources;
  std::vector<std::string> positional;
  int width = 800, height = 480;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc) {
      resources.push_back(std::string(argv[++i]) + "/");
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
          width > 8192 || height > 8192) {
        std::fprintf(stderr, "ddz-layout-preview: bad --size \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return usage();
  if (resources.empty()) resources.push_back("Resources/");

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::FileUtils::getInstance()->setSearchPaths(resources);
  engine::Director* director = engine::Director::getInstance();
  director->setFrameSize(float(width), float(height));
  director->setDesignResolutionSize(800, 480, engine::ResolutionPolicy::ExactFit);

  std::string error;
  std::shared_ptr<engine::ui::Widget> root = engine::ui::LayoutLoader::loadFile(positional[0], &error);
  if (!root) {
    std::fprintf(stderr, "ddz-layout-preview: %s: %s\n", positional[0].c_str(), error.c_str());
    return 1;
  }
  std::unique_ptr<engine::RenderTarget> target =
      engine::RenderTarget::createOffscreen(width, height);
  if (!target) {
    std::fprintf(stderr, "ddz-layout-preview: no offscreen renderer\n");
    return 1;
  }
  engine::RenderTarget::setCurrent(target.get());

  auto scene = engine::SceneNode::create();
  const engine::Size win = director->getWinSize();
  const engine::Size size = root->getContentSize();
  // The root's box centred in the screen, whatever its anchor.
  root->setPosition((win.width - size.width) * 0.5f + root->getAnchorPoint().x * size.width,
                    (win.height - size.height) * 0.5f + root->getAnchorPoint().y * size.height);
  scene->addChild(root);
  director->runWithScene(scene);
  director->step(0);  // enters the scene and draws it
  scene->render();
  const bool saved = target->saveScreenshot(positional[1]);
  engine::RenderTarget::setCurrent(nullptr);
  if (!saved) {
    std::fprintf(stderr, "ddz-layout-preview: cannot write %s\n", positional[1].c_str());
    return 1;
  }
  std::printf("%s\n", positional[1].c_str());
  return 0;
}

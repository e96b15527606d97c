#include "CAndroidSurface.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"

CAndroidSurface& CAndroidSurface::instance() {
  static CAndroidSurface* surface = new CAndroidSurface();  // lives as long as the process
  return *surface;
}

bool CAndroidSurface::Create(int width, int height) {
  std::unique_ptr<engine::RenderTarget> target =
      engine::RenderTarget::createOffscreen(width, height);
  if (!target) {
    engine::log("surface %d x %d: no render target could be made; the old one stays", width,
                height);
    return false;
  }
  if (engine::RenderTarget::getCurrent() == target_.get()) engine::RenderTarget::setCurrent(nullptr);
  target_ = std::move(target);
  engine::RenderTarget::setCurrent(target_.get());
  engine::Director::getInstance()->setFrameSize(static_cast<float>(width),
                                                static_cast<float>(height));
  return true;
}

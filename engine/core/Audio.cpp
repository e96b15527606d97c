#include "engine/core/Audio.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& installed() {
  // Never destroyed: the engine may be used by code running at exit.
  static auto* engine = new std::unique_ptr<AudioEngine>(std::make_unique<SilentAudioEngine>());
  return *engine;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() { return installed().get(); }

std::unique_ptr<AudioEngine> AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
  if (!engine) engine = std::make_unique<SilentAudioEngine>();
  std::unique_ptr<AudioEngine> previous = std::move(installed());
  installed() = std::move(engine);
  return previous;
}

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool /*loop*/) {
  music_ = path;
  playing_ = true;
}

// Stopped music cannot be resumed, so the silent engine forgets it either way.
void SilentAudioEngine::stopBackgroundMusic(bool /*release*/) {
  playing_ = false;
  music_.clear();
}

void SilentAudioEngine::pauseBackgroundMusic() { playing_ = false; }

void SilentAudioEngine::resumeBackgroundMusic() {
  if (!music_.empty()) playing_ = true;
}

bool SilentAudioEngine::isBackgroundMusicPlaying() const { return playing_; }

unsigned SilentAudioEngine::playEffect(const std::string& /*path*/) { return 0; }

void SilentAudioEngine::stopAllEffects() {}

}  // namespace engine

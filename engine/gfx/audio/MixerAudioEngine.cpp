/*
 * Turns the engine's audio calls into SDL2_mixer calls on one output device. The constructor
 * starts SDL's audio subsystem and then opens the device, noting each stage in its own flag so the
 * destructor undoes just the stages that succeeded. Playback calls go to silent_ when the device
 * is not open; otherwise the name is resolved to a full path, which identifies the cached music
 * and effects. InstallMixerAudio picks a driver, builds the engine, retries once if no device
 * opened, and hands ownership to AudioEngine.
 */
#include "engine/gfx/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <typeinfo>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;  // stereo
// Mix_OpenAudio counts this in sample frames: 2048 / 44100 is about 46 ms of sound per buffer.
constexpr int kChunkBytes = 2048;

// The full path of `name` through the search paths, or "" with a log line.
std::string resolve(const std::string& name, const char* what) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(name);
  if (full.empty()) log("audio: no %s file \"%s\"", what, name.c_str());
  return full;
}

}  // namespace

void MixerAudioEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void MixerAudioEngine::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

MixerAudioEngine::MixerAudioEngine(int channels, const std::string& driver) {
  // SDL reads the driver's name when the subsystem starts; the hint is dropped again so
  // that it does not outlive this engine.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) {
    log("audio: no audio device (%s); sound is off", SDL_GetError());
    return;
  }
  // Set before the device is opened, so a failure there still lets the destructor shut the
  // subsystem down.
  audioSubsystem_ = true;
  // Ogg support is optional in a mixer build; without it Ogg files fail to load one by one.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    log("audio: no Ogg support in SDL2_mixer (%s)", Mix_GetError());
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkBytes) != 0) {
    log("audio: no audio device (%s); sound is off", Mix_GetError());
    return;
  }
  deviceOpen_ = true;
  // At least one channel, because Mix_AllocateChannels(0) frees them all and a negative count
  // changes nothing.
  Mix_AllocateChannels(channels > 0 ? channels : 1);
}

MixerAudioEngine::~MixerAudioEngine() {
  if (deviceOpen_) {
    // Nothing may play from a chunk or music while it is freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Freed by hand because members are destroyed after this body, when Mix_CloseAudio would
    // already have run.
    chunks_.clear();
    music_.reset();
    Mix_CloseAudio();
  }
  if (audioSubsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

std::string MixerAudioEngine::driverName() const {
  const char* name = deviceOpen_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return name != nullptr ? name : "";
}

void MixerAudioEngine::releaseMusic() {
  Mix_HaltMusic();
  music_.reset();
  musicPath_.clear();
}

void MixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  if (!deviceOpen_) {
    silent_.playBackgroundMusic(path, loop);
    return;
  }
  std::string full = resolve(path, "music");
  // A name that does not resolve still ends the music playing before it.
  if (full.empty()) {
    releaseMusic();
    return;
  }
  // The same file again skips the load and restarts from the beginning. For another file the old
  // music goes first, so a failed load leaves silence and an empty cache.
  if (!music_ || full != musicPath_) {
    releaseMusic();
    Mix_Music* music = Mix_LoadMUS(full.c_str());
    if (music == nullptr) {
      log("audio: cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
      return;
    }
    music_.reset(music);
    musicPath_ = full;
  }
  if (trace_) log("audio: music %s", path.c_str());
  if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
    log("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
  }
}

void MixerAudioEngine::stopBackgroundMusic(bool release) {
  if (!deviceOpen_) {
    silent_.stopBackgroundMusic(release);
    return;
  }
  if (release) {
    releaseMusic();
  } else {
    Mix_HaltMusic();
  }
}

void MixerAudioEngine::pauseBackgroundMusic() {
  if (!deviceOpen_) {
    silent_.pauseBackgroundMusic();
    return;
  }
  Mix_PauseMusic();
}

void MixerAudioEngine::resumeBackgroundMusic() {
  if (!deviceOpen_) {
    silent_.resumeBackgroundMusic();
    return;
  }
  Mix_ResumeMusic();
}

bool MixerAudioEngine::isBackgroundMusicPlaying() const {
  if (!deviceOpen_) return silent_.isBackgroundMusicPlaying();
  // Mix_PlayingMusic stays non-zero while music is paused, hence the second test.
  return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* MixerAudioEngine::chunkFor(const std::string& path) {
  std::string full = resolve(path, "effect");
  if (full.empty()) return nullptr;
  auto found = chunks_.find(full);
  if (found != chunks_.end()) return found->second.get();
  Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
  if (chunk == nullptr) {
    // Not cached: a file fixed later (a voice pack unpacked again) loads on the next try.
    log("audio: cannot load effect \"%s\": %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  // Keyed by full path, so two names that resolve to one file share a chunk. The map owns it;
  // callers get a borrowed pointer.
  chunks_[full].reset(chunk);
  return chunk;
}

unsigned MixerAudioEngine::playEffect(const std::string& path) {
  if (!deviceOpen_) return silent_.playEffect(path);
  Mix_Chunk* chunk = chunkFor(path);
  if (chunk == nullptr) return 0;
  if (Mix_PlayChannel(-1, chunk, 0) < 0) return 0;  // every channel busy: the effect is dropped
  if (trace_) log("audio: effect %s", path.c_str());
  unsigned id = nextEffectId_++;
  // Unsigned wrap-around: after id 4294967295 the counter becomes 0 and is moved on to 1.
  if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 means "nothing plays"
  return id;
}

void MixerAudioEngine::stopAllEffects() {
  if (!deviceOpen_) {
    silent_.stopAllEffects();
    return;
  }
  // Music does not use these channels, so it plays on.
  Mix_HaltChannel(-1);
}

MixerAudioEngine* InstallMixerAudio(const std::string& preferredDriver) {
  AudioEngine* current = AudioEngine::getInstance();
  if (auto* mixer = dynamic_cast<MixerAudioEngine*>(current)) return mixer;
  // Compares the exact type, so an engine derived from SilentAudioEngine also stays in place.
  if (typeid(*current) != typeid(SilentAudioEngine)) return nullptr;  // a test's own engine

  const char* fromEnvironment = SDL_getenv("SDL_AUDIODRIVER");
  const std::string driver =
      fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : preferredDriver;
  auto engine = std::make_unique<MixerAudioEngine>(16, driver);
  if (!engine->hasDevice() && driver != "dummy") {
    // Assignment alone would build the second engine while the first still held the subsystem; SDL
    // would then only raise its reference count and keep the old driver.
    engine.reset();  // closes the audio subsystem before it starts again
    log("audio: playing into SDL's dummy driver (no sound is heard)");
    engine = std::make_unique<MixerAudioEngine>(16, "dummy");
  }
  // Taken before the move below, which leaves `engine` null.
  MixerAudioEngine* installed = engine.get();
  if (installed->hasDevice()) {
    log("audio: SDL2_mixer on the \"%s\" driver", installed->driverName().c_str());
  } else {
    log("audio: SDL2_mixer without a device; sound is off");
  }
  AudioEngine::setInstance(std::move(engine));
  return installed;
}

}  // namespace engine

// Shared fixture of the application tests: a fresh director, hub, delegate and host
// callbacks, the configuration of tests/fixtures/app, and recording stand-ins for the
// crash reporter, the audio engine and the device host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "base/CCrashReporter.h"
#include "base/CGlobal.h"
#include "base/CHostCallbacks.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

// The fixture hands this object to CCrashReporter and reads it back through its crash pointer, so
// Init calls show up in inits in call order, while user ids are dropped.
struct RecordingCrashReporter : CCrashReporter {
  std::vector<std::pair<std::string, std::string>> inits;
  void Init(const std::string& key, const std::string& channel) override {
    inits.emplace_back(key, channel);
  }
  void SetUserId(const std::string&) override {}
};

// Counts pause and resume and then passes both on to the silent engine, so that whatever it does
// on them still happens.
struct CountingAudio : engine::SilentAudioEngine {
  int pauses = 0;
  int resumes = 0;
  void pauseBackgroundMusic() override {
    ++pauses;
    SilentAudioEngine::pauseBackgroundMusic();
  }
  void resumeBackgroundMusic() override {
    ++resumes;
    SilentAudioEngine::resumeBackgroundMusic();
  }
};

// Records the void host calls; finds no getter.
struct RecordingHost : CDeviceHost {
  std::vector<std::pair<std::string, std::string>> calls;  // method, first text argument
  // The false return leaves the output argument untouched, so a caller sees only what it had put
  // there itself.
  bool CallStaticString(const std::string&, std::string&) override { return false; }
  bool CallStaticInt(const std::string&, int&) override { return false; }
  bool CallStaticVoid(const std::string& method, const std::string&,
                      const std::vector<CHostArg>& args) override {
    // Keeps the text of the first argument alone, or "" for a call without arguments; the empty()
    // test must come first because args[0] on an empty vector is undefined.
    calls.emplace_back(method, args.empty() ? "" : args[0].text);
    return true;
  }
};

// Records every notification of the ids it listens to, into a shared event list.
class RecordingMonitor : public CNotifyMonitor {
 public:
  explicit RecordingMonitor(std::vector<std::string>* events) : events_(events) {}
  // The center was given a raw pointer in Listen, so the monitor has to leave the list of each id
  // before it dies.
  ~RecordingMonitor() override {
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }
  void Listen(EN_NOTIFY_ID id) {
    ids_.push_back(id);
    CMessageCenter::getInstance()->AddListenner(id, this);
  }
  void Notify(CNotification* n) override {
    events_->push_back("notify " + std::to_string(n->id) + " size " + std::to_string(n->size) +
                       (n->data ? " data" : " nodata"));
  }

 private:
  std::vector<std::string>* events_;
  std::vector<EN_NOTIFY_ID> ids_;
};

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // The search path has to be in place before CGlobal is reset, because the reset makes the
    // tables load again from there.
    engine::FileUtils::getInstance()->setSearchPaths({DDZ_SOURCE_DIR "/tests/fixtures/app/"});
    CGlobal::ResetForTests();
    auto reporter = std::make_unique<RecordingCrashReporter>();
    // The raw pointer is taken before the move empties reporter; CCrashReporter then owns the
    // object and crash only borrows it. The audio engine and the host below follow the same
    // pattern.
    crash = reporter.get();
    CCrashReporter::setInstance(std::move(reporter));
    auto audioEngine = std::make_unique<CountingAudio>();
    audio = audioEngine.get();
    engine::AudioEngine::setInstance(std::move(audioEngine));
    auto recordingHost = std::make_unique<RecordingHost>();
    host = recordingHost.get();
    SetDeviceHost(std::move(recordingHost));
  }
  void TearDown() override {
    Reset();
    // From these three calls on, crash, audio and host must not be used: the objects they point to
    // are replaced.
    CCrashReporter::setInstance(nullptr);
    engine::AudioEngine::setInstance(nullptr);
    SetDeviceHost(nullptr);
    engine::FileUtils::resetForTests();
    engine::LogCapture quiet;  // the reload without search paths finds no file
    CGlobal::ResetForTests();
  }
  static void Reset() {
    AppDelegate::resetForTests();
    CHostCallbacks::getInstance()->ResetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    engine::Director::resetForTests();
  }

  RecordingCrashReporter* crash = nullptr;
  CountingAudio* audio = nullptr;
  RecordingHost* host = nullptr;
};

// SDL events to engine input: mouse and fingers become touches in design points
// (stretched per axis), Escape becomes one back press, typing and window focus pass
// through, and a drag cut off by losing focus ends as cancelled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/InputTranslator.h"

namespace engine {
namespace {

class RecordingSink : public InputSink {
 public:
  void touchBegan(int id, const Vec2& p) override { add("began", id, p); }
  void touchMoved(int id, const Vec2& p) override { add("moved", id, p); }
  void touchEnded(int id, const Vec2& p) override { add("ended", id, p); }
  void touchCancelled(int id, const Vec2&) override {
    events.push_back("cancelled " + std::to_string(id));
  }
  void backKey() override { events.push_back("back"); }
  void textInput(const std::string& text) override { events.push_back("text " + text); }
  void deleteBackward() override { events.push_back("delete"); }
  void enterBackground() override { events.push_back("background"); }
  void enterForeground() override { events.push_back("foreground"); }
  std::vector<std::string> events;

 private:
  void add(const char* what, int id, const Vec2& p) {
    events.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(int(p.x)) +
                     "," + std::to_string(int(p.y)));
  }
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class InputTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window twice as wide and half as tall as the design.
    translator_.setSizes(Size{1600, 240}, Size{800, 480});
    translator_.setSink(&sink_);
  }
  InputTranslator translator_;
  RecordingSink sink_;
};

TEST_F(InputTranslatorTest, MouseDragBecomesTouchZeroInDesignPoints) {
  translator_.translate(mouseMotion(10, 10));  // no button held: not a touch
  translator_.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 800, 120));
  translator_.translate(mouseMotion(1600, 0));
  translator_.translate(mouseButton(SDL_MOUSEBUTTONUP, 0, 240));
  translator_.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // ignored
  EXPECT_EQ(sink_.events,
            (std::vector<std::string>{"began 0 400,240", "moved 0 800,480", "ended 0 0,0"}));
}

TEST_F(InputTranslatorTest, FingersKeepTheirOwnTouchIdsAndTouchMiceAreIgnored) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 77;
  down.tfinger.x = 0.25f;
  down.tfinger.y = 0.25f;
  translator_.translate(down);
  SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 400, 60);
  synthetic.button.which = SDL_TOUCH_MOUSEID;  // the same finger seen as a mouse
  translator_.translate(synthetic);
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  up.tfinger.x = 0.5f;
  translator_.translate(up);
  translator_.translate(up);  // a finger that is not down: nothing
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"began 1 200,360", "ended 1 400,360"}));
}

TEST_F(InputTranslatorTest, KeysTextAndFocus) {
  translator_.translate(key(SDLK_ESCAPE));
  translator_.translate(key(SDLK_ESCAPE, true));  // held down: still one press
  translator_.translate(key(SDLK_AC_BACK));
  translator_.translate(key(SDLK_BACKSPACE));
  translator_.translate(key(SDLK_a));  // letters come as text
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "地主");
  translator_.translate(text);

  translator_.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  translator_.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  translator_.translate(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already in background
  translator_.translate(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));  // its touch has ended
  translator_.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(sink_.events,
            (std::vector<std::string>{"back", "back", "delete", "text 地主", "began 0 5,460",
                                      "cancelled 0", "background", "foreground"}));
}

}  // namespace
}  // namespace engine

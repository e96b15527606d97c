// SDL events to engine input: mouse and fingers become touches in design points
// (stretched per axis, or kept in aspect between bars where a press reaches nothing),
// Escape becomes one back press, typing and window focus pass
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

SDL_Event finger(Uint32 type, long long id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A click (down and up at one window point) in windows of several shapes, stretched and
// letterboxed. "" marks a click on a bar, which begins no touch.
TEST(InputTranslatorFitTest, WindowPointsMapToDesignPointsByThePolicy) {
  const ResolutionPolicy kStretch = ResolutionPolicy::ExactFit;
  const ResolutionPolicy kLetterbox = ResolutionPolicy::Letterbox;
  struct Case {
    ResolutionPolicy policy;
    float width, height;
    int x, y;
    const char* design;
  };
  const Case cases[] = {
      {kStretch, 800, 480, 400, 240, "400,240"},
      {kStretch, 800, 480, 0, 0, "0,480"},
      {kStretch, 1600, 960, 100, 900, "50,30"},
      {kStretch, 1000, 480, 50, 240, "40,240"},
      {kStretch, 800, 800, 400, 100, "400,420"},
      {kLetterbox, 800, 480, 400, 240, "400,240"},
      {kLetterbox, 800, 480, 799, 479, "799,1"},
      {kLetterbox, 1600, 960, 100, 900, "50,30"},
      // Bars of 100 pixels left and right.
      {kLetterbox, 1000, 480, 500, 240, "400,240"},
      {kLetterbox, 1000, 480, 100, 0, "0,480"},
      {kLetterbox, 1000, 480, 899, 479, "799,1"},
      {kLetterbox, 1000, 480, 99, 240, ""},
      {kLetterbox, 1000, 480, 900, 240, ""},
      {kLetterbox, 1000, 480, 20, 10, ""},
      // Bars of 160 pixels at the top and the bottom.
      {kLetterbox, 800, 800, 400, 400, "400,240"},
      {kLetterbox, 800, 800, 0, 160, "0,480"},
      {kLetterbox, 800, 800, 0, 639, "0,1"},
      {kLetterbox, 800, 800, 400, 159, ""},
      {kLetterbox, 800, 800, 400, 640, ""},
  };
  for (const Case& c : cases) {
    InputTranslator translator;
    RecordingSink sink;
    translator.setSink(&sink);
    translator.setSizes(Size{c.width, c.height}, Size{800, 480}, c.policy);
    translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    translator.translate(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
    const std::string where = std::string(c.policy == kStretch ? "stretch " : "letterbox ") +
                              std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)) +
                              " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    const std::vector<std::string> expected =
        *c.design == '\0' ? std::vector<std::string>{}
                          : std::vector<std::string>{std::string("began 0 ") + c.design,
                                                     std::string("ended 0 ") + c.design};
    EXPECT_EQ(sink.events, expected) << where;
  }
}

// In a letterboxed window with bars left and right: a finger on a bar begins no touch and
// its later moves are dropped; a drag begun on the picture keeps its true point over a
// bar (outside the design), as past the edge of a stretched window.
TEST(InputTranslatorFitTest, BarsBeginNoTouchButADragMayCrossThem) {
  InputTranslator translator;
  RecordingSink sink;
  translator.setSink(&sink);
  translator.setSizes(Size{1000, 480}, Size{800, 480}, ResolutionPolicy::Letterbox);
  translator.translate(finger(SDL_FINGERDOWN, 5, 0.05f, 0.5f));
  translator.translate(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
  translator.translate(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  translator.translate(finger(SDL_FINGERDOWN, 6, 0.5f, 0.25f));
  translator.translate(finger(SDL_FINGERUP, 6, 0.5f, 0.25f));
  translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 150, 240));
  translator.translate(mouseMotion(50, 240));
  translator.translate(mouseButton(SDL_MOUSEBUTTONUP, 50, 240));
  translator.translate(mouseMotion(500, 240));  // the button is up: no touch
  EXPECT_EQ(sink.events,
            (std::vector<std::string>{"began 1 400,360", "ended 1 400,360", "began 0 50,240",
                                      "moved 0 -50,240", "ended 0 -50,240"}));
}

}  // namespace
}  // namespace engine

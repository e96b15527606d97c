/*
 * Builds a widget tree from a JSON layout. loadFile reads the text and hands it to loadString,
 * which parses it and runs a Builder over the document. The Builder loads the atlases, then
 * creates widgets recursively from "root", applying type properties, common properties and
 * children in that order. A format error is thrown as LayoutError and ends the whole build with a
 * null result, while a missing picture, a missing atlas or an unknown member is only logged.
 */
#include "engine/ui/LayoutLoader.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine::ui {
namespace {

using rapidjson::Value;

// A format error: stops the build; the loader turns it into one log line.
struct LayoutError {
  std::string message;
};

// Members accepted on every widget type. A name found neither here nor in typeKeys is reported by
// warnUnknownMembers, but does not stop the build.
const std::set<std::string> kCommonKeys = {
    "type",  "name",   "tag",          "position", "size",  "anchor",  "scale",   "rotation",
    "zOrder", "visible", "enabled", "touchEnabled", "bright", "color", "opacity", "children"};

// Members that belong to one type. A property newly read in applyTypeProperties must be listed
// here too, or it is logged as ignored although it takes effect. The returned reference points to
// static data and stays valid.
const std::set<std::string>& typeKeys(const std::string& type) {
  static const std::map<std::string, std::set<std::string>> keys = {
      {"Panel", {"backgroundColor", "backgroundImage", "clip"}},
      {"Button", {"normal", "pressed", "disabled", "title", "zoomOnPress"}},
      {"Label", {"text", "fontSize", "textColor", "font", "areaSize", "hAlign", "vAlign"}},
      {"DigitLabel", {"text", "charMap", "itemWidth", "itemHeight", "startChar"}},
      {"ImageView", {"image", "flipX", "flipY"}},
      {"TextField",
       {"text", "fontSize", "textColor", "font", "placeholder", "placeholderColor", "maxLength",
        "passwordEnabled", "passwordChar"}},
      {"CheckBox", {"box", "boxDisabled", "cross", "selected"}},
      {"ListView", {"direction", "itemsMargin", "gravity"}},
      {"PageView", {"currentPage"}},
      {"ScrollView", {"direction", "innerSize"}},
      {"LoadingBar", {"image", "percent", "direction"}},
  };
  static const std::set<std::string> none;
  auto it = keys.find(type);
  return it == keys.end() ? none : it->second;
}

// Holds the state of one build: path_ and atlases_ are filled along the way and not cleared, so
// each document gets its own Builder.
class Builder {
 public:
  explicit Builder(std::string source) : source_(std::move(source)) {}

  std::shared_ptr<Widget> build(const Value& doc) {
    if (!doc.IsObject()) fail("the document is not a JSON object");
    // The version may be left out; when present it must be the integer 1.
    if (doc.HasMember("version")) {
      const Value& v = doc["version"];
      if (!v.IsInt() || v.GetInt() != 1) fail("\"version\" must be 1");
    }
    if (doc.HasMember("atlases")) {
      const Value& list = doc["atlases"];
      if (!list.IsArray()) fail("\"atlases\" must be an array of file names");
      for (const Value& a : list.GetArray()) {
        if (!a.IsString()) fail("\"atlases\" must be an array of file names");
        atlases_.emplace_back(a.GetString(), a.GetStringLength());
      }
    }
    if (!doc.HasMember("root")) fail("no \"root\" widget");
    // Atlases first, so frame pictures resolve while the tree is built.
    for (const std::string& atlas : atlases_) {
      // An atlas that fails to load is logged and the build goes on, unlike a malformed "atlases"
      // member, which ends it.
      if (!SpriteFrameCache::getInstance()->loadAtlas(atlas)) {
        log("ui: layout \"%s\": atlas \"%s\" could not be loaded", source_.c_str(),
            atlas.c_str());
      }
    }
    // Until here path_ is empty, so fail() reports document-level errors without a location in
    // front.
    path_ = "root";
    return widget(doc["root"]);
  }

 private:
  // Being noreturn lets image() and choice() end in a call to this without returning a value.
  [[noreturn]] void fail(const std::string& what) const {
    throw LayoutError{path_.empty() ? what : path_ + ": " + what};
  }

  // ---- typed members -------------------------------------------------------------------
  bool has(const Value& o, const char* key) const { return o.HasMember(key); }

  // The typed readers share one rule: an absent member gives the default, while a present one of
  // the wrong type fails the build.
  std::string str(const Value& o, const char* key, const std::string& def = "") const {
    if (!has(o, key)) return def;
    const Value& v = o[key];
    if (!v.IsString()) fail(std::string("\"") + key + "\" must be a string");
    // Passing the length keeps any zero character inside the JSON string from cutting it short.
    return std::string(v.GetString(), v.GetStringLength());
  }
  bool boolean(const Value& o, const char* key, bool def) const {
    if (!has(o, key)) return def;
    if (!o[key].IsBool()) fail(std::string("\"") + key + "\" must be true or false");
    return o[key].GetBool();
  }
  double number(const Value& o, const char* key, double def) const {
    if (!has(o, key)) return def;
    if (!o[key].IsNumber()) fail(std::string("\"") + key + "\" must be a number");
    return o[key].GetDouble();
  }
  // Both bounds are included. The default is returned unchecked, so it may lie outside them. A
  // number written as 3.0 is refused, because RapidJSON stores it as a double.
  int integer(const Value& o, const char* key, int def, int lo, int hi) const {
    if (!has(o, key)) return def;
    const Value& v = o[key];
    if (!v.IsInt() || v.GetInt() < lo || v.GetInt() > hi) {
      fail(std::string("\"") + key + "\" must be an integer from " + std::to_string(lo) +
           " to " + std::to_string(hi));
    }
    return v.GetInt();
  }
  // The member must exist: callers test has() first, since RapidJSON's operator[] asserts on a
  // missing name. The array must have exactly `count` finite numbers.
  std::vector<double> numbers(const Value& o, const char* key, size_t count) const {
    const Value& v = o[key];
    if (!v.IsArray() || v.Size() != count) {
      fail(std::string("\"") + key + "\" must be an array of " + std::to_string(count) +
           " numbers");
    }
    std::vector<double> out;
    for (const Value& x : v.GetArray()) {
      if (!x.IsNumber() || !std::isfinite(x.GetDouble())) {
        fail(std::string("\"") + key + "\" must be an array of " + std::to_string(count) +
             " numbers");
      }
      out.push_back(x.GetDouble());
    }
    return out;
  }
  Vec2 vec2(const Value& o, const char* key, Vec2 def) const {
    if (!has(o, key)) return def;
    auto n = numbers(o, key, 2);
    return Vec2(float(n[0]), float(n[1]));
  }
  Size size(const Value& o, const char* key, Size def) const {
    if (!has(o, key)) return def;
    auto n = numbers(o, key, 2);
    // Zero is allowed, so a widget may be given an empty size.
    if (n[0] < 0 || n[1] < 0) fail(std::string("\"") + key + "\" must not be negative");
    return Size{float(n[0]), float(n[1])};
  }
  std::vector<uint8_t> channels(const Value& o, const char* key, size_t count) const {
    auto n = numbers(o, key, count);
    std::vector<uint8_t> out;
    for (double c : n) {
      // Checking for range and whole numbers first makes the cast below exact: 128.0 passes, while
      // 127.5, -1 and 256 fail.
      if (c < 0 || c > 255 || c != std::floor(c)) {
        fail(std::string("\"") + key + "\" must hold integers from 0 to 255");
      }
      out.push_back(static_cast<uint8_t>(c));
    }
    return out;
  }
  Color3B color3(const Value& o, const char* key, Color3B def) const {
    if (!has(o, key)) return def;
    auto c = channels(o, key, 3);
    return Color3B{c[0], c[1], c[2]};
  }
  // Has no default, so the caller must check that the member exists, as the Panel branch does.
  Color4B color4(const Value& o, const char* key) const {
    auto c = channels(o, key, 4);
    return Color4B{c[0], c[1], c[2], c[3]};
  }

  // A kind of None means the member was absent, which callers use to skip the load or to demand
  // the picture.
  struct ImageRef {
    std::string name;
    ImageSourceKind kind = ImageSourceKind::None;
  };
  ImageRef image(const Value& o, const char* key, bool fileOnly = false) const {
    if (!has(o, key)) return {};
    const Value& v = o[key];
    const std::string what = std::string("\"") + key + "\" must be an image: {\"file\": ...}" +
                             (fileOnly ? "" : " or {\"frame\": ...}");
    // Exactly one member is required, so an object naming both a file and a frame fails instead of
    // one silently winning.
    if (!v.IsObject() || v.MemberCount() != 1) fail(what);
    if (v.HasMember("file") && v["file"].IsString()) {
      return {v["file"].GetString(), ImageSourceKind::File};
    }
    if (!fileOnly && v.HasMember("frame") && v["frame"].IsString()) {
      return {v["frame"].GetString(), ImageSourceKind::Frame};
    }
    fail(what);
  }
  // Maps a string member to an enum value through `options`. The names are collected while
  // searching, so a failed search can list them all: "hAlign" given as "middle" reports that it
  // must be one of "left", "center", "right".
  template <class T>
  T choice(const Value& o, const char* key, const std::vector<std::pair<const char*, T>>& options,
           T def) const {
    if (!has(o, key)) return def;
    const std::string value = str(o, key);
    std::string list;
    for (const auto& [name, v] : options) {
      if (value == name) return v;
      list += std::string(list.empty() ? "" : ", ") + "\"" + name + "\"";
    }
    fail(std::string("\"") + key + "\" must be one of " + list);
  }

  // ---- widgets ---------------------------------------------------------------------------
  static std::shared_ptr<Widget> make(const std::string& type) {
    // The type names here must match those in typeKeys and applyTypeProperties. An unknown one
    // gives null, which widget() turns into a format error.
    if (type == "Panel") return Panel::create();
    if (type == "Button") return Button::create();
    if (type == "Label") return Text::create();
    if (type == "DigitLabel") return DigitText::create();
    if (type == "ImageView") return ImageView::create();
    if (type == "TextField") return TextField::create();
    if (type == "CheckBox") return CheckBox::create();
    if (type == "ListView") return ListView::create();
    if (type == "PageView") return PageView::create();
    if (type == "ScrollView") return ScrollView::create();
    if (type == "LoadingBar") return LoadingBar::create();
    return nullptr;
  }

  void warnUnknownMembers(const Value& o, const std::string& type) const {
    const auto& own = typeKeys(type);
    for (auto m = o.MemberBegin(); m != o.MemberEnd(); ++m) {
      const std::string key(m->name.GetString(), m->name.GetStringLength());
      if (kCommonKeys.count(key) == 0 && own.count(key) == 0) {
        log("ui: layout \"%s\": %s: unknown member \"%s\" ignored", source_.c_str(),
            path_.c_str(), key.c_str());
      }
    }
  }

  // Only reports: the load has already run as the first argument, and `ok` is its result. A
  // missing picture leaves the rest of the layout usable.
  void loadPicture(bool ok, const ImageRef& ref) const {
    if (!ok) {
      log("ui: layout \"%s\": %s: picture \"%s\" not found; the widget has none",
          source_.c_str(), path_.c_str(), ref.name.c_str());
    }
  }

  // Creates one widget and, through recursion, everything below it. It appends the widget's name
  // to path_ and leaves it there, so the caller has to restore the path afterwards.
  std::shared_ptr<Widget> widget(const Value& o) {
    if (!o.IsObject()) fail("a widget must be a JSON object");
    if (!o.HasMember("type")) fail("the widget has no \"type\"");
    const std::string type = str(o, "type");
    const std::string name = str(o, "name");
    // Builds locations for messages, such as root ("menu")/children[2] ("ok") for the third child
    // of the root.
    if (!name.empty()) path_ += " (\"" + name + "\")";
    std::shared_ptr<Widget> w = make(type);
    if (!w) fail("unknown widget type \"" + type + "\"");
    warnUnknownMembers(o, type);

    w->setName(name);
    w->setTag(integer(o, "tag", Node::kInvalidTag, INT32_MIN, INT32_MAX));
    // The default is the anchor the new widget already has, so each type keeps its own when the
    // layout names none.
    w->setAnchorPoint(vec2(o, "anchor", w->getAnchorPoint()));
    // Type properties first: pictures and texts give the natural size that "size" overrides.
    applyTypeProperties(*w, type, o);
    // Called only when the member exists. On an ImageView any explicit size sets sizeSet_, which
    // would stop later pictures from resizing the view.
    if (has(o, "size")) w->setContentSize(size(o, "size", Size{}));
    w->setPosition(vec2(o, "position", Vec2()));
    if (has(o, "scale")) {
      // One number scales both axes alike; a pair such as [2, 0.5] scales x and y separately.
      if (o["scale"].IsArray()) {
        const Vec2 s = vec2(o, "scale", Vec2(1, 1));
        w->setScale(s.x, s.y);
      } else {
        w->setScale(float(number(o, "scale", 1)));
      }
    }
    w->setRotation(float(number(o, "rotation", 0)));
    w->setLocalZOrder(integer(o, "zOrder", 0, INT32_MIN, INT32_MAX));
    w->setVisible(boolean(o, "visible", true));
    w->setEnabled(boolean(o, "enabled", true));
    // The default is the widget's current setting, because Button and CheckBox turn touch on in
    // their constructors and a fixed false would switch it off.
    w->setTouchEnabled(boolean(o, "touchEnabled", w->isTouchEnabled()));
    w->setBright(boolean(o, "bright", true));
    w->setColor(color3(o, "color", Color3B::white()));
    w->setOpacity(static_cast<uint8_t>(integer(o, "opacity", 255, 0, 255)));
    if (auto* list = dynamic_cast<ListView*>(w.get())) {
      // Items are placed by the list; a size given after the type properties re-lays them.
      list->refreshView();
    }

    if (has(o, "children")) {
      const Value& children = o["children"];
      if (!children.IsArray()) fail("\"children\" must be an array of widgets");
      // Saved because the child's widget() call extends path_. Without the reset, one sibling's
      // name would show up in the location of later errors.
      const std::string here = path_;
      for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
        path_ = here + "/children[" + std::to_string(i) + "]";
        // A child is complete, with its size and its own children, before it is attached, so a
        // list or page view receives it in its final form.
        std::shared_ptr<Widget> child = widget(children[i]);
        path_ = here;
        attach(*w, child);
      }
    }
    if (auto* pages = dynamic_cast<PageView*>(w.get())) {
      pages->scrollToPage(static_cast<size_t>(integer(o, "currentPage", 0, 0, 1 << 20)));
    }
    return w;
  }

  static void attach(Widget& parent, const std::shared_ptr<Widget>& child) {
    // The order of the tests matters: a ListView is also a ScrollView, so testing for ScrollView
    // first would add list items as plain content. Lists and page views are given no z order with
    // the child.
    if (auto* list = dynamic_cast<ListView*>(&parent)) {
      list->pushBackCustomItem(child);
    } else if (auto* pages = dynamic_cast<PageView*>(&parent)) {
      pages->addPage(child);
    } else if (auto* scroll = dynamic_cast<ScrollView*>(&parent)) {
      scroll->addContent(child, child->getLocalZOrder());
    } else {
      parent.addChild(child, child->getLocalZOrder());
    }
  }

  // Every property is written even when absent from the layout, so a label starts from size 20,
  // white and no text whatever the widget's own defaults are.
  void applyText(Text& t, const Value& o) const {
    t.setFontName(str(o, "font"));
    t.setFontSize(float(number(o, "fontSize", 20)));
    t.setTextColor(color3(o, "textColor", Color3B::white()));
    t.setText(str(o, "text"));
  }

  void applyTypeProperties(Widget& w, const std::string& type, const Value& o) {
    if (type == "Panel") {
      auto& p = static_cast<Panel&>(w);
      if (has(o, "backgroundColor")) p.setBackgroundColor(color4(o, "backgroundColor"));
      const ImageRef bg = image(o, "backgroundImage");
      if (bg.kind != ImageSourceKind::None) loadPicture(p.setBackgroundImage(bg.name, bg.kind), bg);
      p.setClippingEnabled(boolean(o, "clip", false));
    } else if (type == "Button") {
      auto& b = static_cast<Button&>(w);
      const ImageRef n = image(o, "normal"), p = image(o, "pressed"), d = image(o, "disabled");
      // Absent pictures are skipped without a log line. The normal picture may size the button
      // here, before widget() applies an explicit "size" over it.
      if (n.kind != ImageSourceKind::None) loadPicture(b.loadTextureNormal(n.name, n.kind), n);
      if (p.kind != ImageSourceKind::None) loadPicture(b.loadTexturePressed(p.name, p.kind), p);
      if (d.kind != ImageSourceKind::None) loadPicture(b.loadTextureDisabled(d.name, d.kind), d);
      if (has(o, "title")) {
        const Value& t = o["title"];
        // The title's members are read from this nested object, which warnUnknownMembers does not
        // look into, so a misspelt name there goes unreported.
        if (!t.IsObject()) fail("\"title\" must be an object with \"text\"");
        b.setTitleFontName(str(t, "font"));
        b.setTitleFontSize(float(number(t, "fontSize", 20)));
        b.setTitleColor(color3(t, "textColor", Color3B::white()));
        b.setTitleText(str(t, "text"));
      }
      b.setPressedActionEnabled(boolean(o, "zoomOnPress", false));
    } else if (type == "Label") {
      auto& t = static_cast<Text&>(w);
      applyText(t, o);
      t.setTextHorizontalAlignment(choice<TextHAlignment>(
          o, "hAlign",
          {{"left", TextHAlignment::Left}, {"center", TextHAlignment::Center},
           {"right", TextHAlignment::Right}},
          TextHAlignment::Left));
      t.setTextVerticalAlignment(choice<TextVAlignment>(
          o, "vAlign",
          {{"top", TextVAlignment::Top}, {"center", TextVAlignment::Center},
           {"bottom", TextVAlignment::Bottom}},
          TextVAlignment::Top));
      t.setTextAreaSize(size(o, "areaSize", Size{}));
    } else if (type == "DigitLabel") {
      auto& d = static_cast<DigitText&>(w);
      const ImageRef map = image(o, "charMap");
      // Leaving out the map is a format error, but naming one that cannot be loaded is only
      // logged, since the label can still measure its text from the cell size.
      if (map.kind == ImageSourceKind::None) fail("a DigitLabel needs \"charMap\"");
      // Needed because integer() does not check its default: a missing width would otherwise pass
      // as 0, below the minimum of 1.
      if (!has(o, "itemWidth") || !has(o, "itemHeight")) {
        fail("a DigitLabel needs \"itemWidth\" and \"itemHeight\"");
      }
      const int iw = integer(o, "itemWidth", 0, 1, 4096);
      const int ih = integer(o, "itemHeight", 0, 1, 4096);
      const std::string start = str(o, "startChar", "0");
      // The size counts bytes, so a character outside ASCII, which takes two or more in UTF-8, is
      // refused as well.
      if (start.size() != 1) fail("\"startChar\" must be one character");
      loadPicture(d.setProperty(str(o, "text"), map.name, map.kind, iw, ih, start[0]), map);
    } else if (type == "ImageView") {
      auto& v = static_cast<ImageView&>(w);
      const ImageRef img = image(o, "image");
      if (img.kind != ImageSourceKind::None) loadPicture(v.loadTexture(img.name, img.kind), img);
      v.setFlippedX(boolean(o, "flipX", false));
      v.setFlippedY(boolean(o, "flipY", false));
    } else if (type == "TextField") {
      auto& f = static_cast<TextField&>(w);
      f.setFontName(str(o, "font"));
      f.setFontSize(float(number(o, "fontSize", 20)));
      f.setTextColor(color3(o, "textColor", Color3B::white()));
      f.setPlaceHolderColor(color3(o, "placeholderColor", Color3B{128, 128, 128}));
      f.setPlaceHolder(str(o, "placeholder"));
      f.setMaxLength(static_cast<size_t>(integer(o, "maxLength", 0, 0, 1 << 20)));
      f.setPasswordEnabled(boolean(o, "passwordEnabled", false));
      f.setPasswordStyleText(str(o, "passwordChar", "*"));
      // Set last, so the length limit and password settings are already in place when the text
      // arrives.
      f.setText(str(o, "text"));
    } else if (type == "CheckBox") {
      auto& c = static_cast<CheckBox&>(w);
      const ImageRef box = image(o, "box"), dis = image(o, "boxDisabled"), cross = image(o, "cross");
      if (box.kind != ImageSourceKind::None) loadPicture(c.loadTextureBox(box.name, box.kind), box);
      if (dis.kind != ImageSourceKind::None) {
        loadPicture(c.loadTextureBoxDisabled(dis.name, dis.kind), dis);
      }
      if (cross.kind != ImageSourceKind::None) {
        loadPicture(c.loadTextureCross(cross.name, cross.kind), cross);
      }
      c.setSelected(boolean(o, "selected", false));
    } else if (type == "ListView" || type == "ScrollView") {
      // Both types share the direction setting, but "both" is offered to a ScrollView only; a
      // ListView that asks for it fails with the two names it accepts.
      auto& s = static_cast<ScrollView&>(w);
      const bool list = type == "ListView";
      s.setDirection(choice<ScrollView::Direction>(
          o, "direction",
          list ? std::vector<std::pair<const char*, ScrollView::Direction>>{
                     {"vertical", ScrollView::Direction::Vertical},
                     {"horizontal", ScrollView::Direction::Horizontal}}
               : std::vector<std::pair<const char*, ScrollView::Direction>>{
                     {"vertical", ScrollView::Direction::Vertical},
                     {"horizontal", ScrollView::Direction::Horizontal},
                     {"both", ScrollView::Direction::Both}},
          ScrollView::Direction::Vertical));
      // Applied before the margin, gravity and inner size, so these are set on a view that already
      // has its size. widget() sets the same size again afterwards.
      if (has(o, "size")) s.setContentSize(size(o, "size", Size{}));
      if (list) {
        auto& l = static_cast<ListView&>(w);
        l.setItemsMargin(float(number(o, "itemsMargin", 0)));
        // Gravity works across the scrolling direction, so the direction set above decides the
        // accepted names: "left" is valid in a vertical list but fails in a horizontal one, which
        // takes "top", "center" or "bottom".
        const bool vertical = l.getDirection() == ScrollView::Direction::Vertical;
        l.setGravity(choice<ListView::Gravity>(
            o, "gravity",
            vertical ? std::vector<std::pair<const char*, ListView::Gravity>>{
                           {"left", ListView::Gravity::Start},
                           {"center", ListView::Gravity::Center},
                           {"right", ListView::Gravity::End}}
                     : std::vector<std::pair<const char*, ListView::Gravity>>{
                           {"top", ListView::Gravity::Start},
                           {"center", ListView::Gravity::Center},
                           {"bottom", ListView::Gravity::End}},
            ListView::Gravity::Start));
      } else if (has(o, "innerSize")) {
        // Reached for a ScrollView only. On a ListView "innerSize" is logged as an unknown member
        // and has no effect.
        s.setInnerContainerSize(size(o, "innerSize", Size{}));
      }
    } else if (type == "PageView") {
      if (has(o, "size")) w.setContentSize(size(o, "size", Size{}));
      integer(o, "currentPage", 0, 0, 1 << 20);  // checked here, applied once pages exist
    } else if (type == "LoadingBar") {
      auto& b = static_cast<LoadingBar&>(w);
      const ImageRef img = image(o, "image");
      // The picture must be named, as with a DigitLabel's map, though one that cannot be found is
      // only logged.
      if (img.kind == ImageSourceKind::None) fail("a LoadingBar needs \"image\"");
      loadPicture(b.loadTexture(img.name, img.kind), img);
      b.setPercent(float(number(o, "percent", 0)));
      b.setDirection(choice<LoadingBar::Direction>(
          o, "direction",
          {{"left", LoadingBar::Direction::Left}, {"right", LoadingBar::Direction::Right}},
          LoadingBar::Direction::Left));
    }
  }

  // Used in log lines only; messages thrown by fail() carry the path but not the source.
  std::string source_;
  // Location of the widget being built, put in front of error and log messages.
  std::string path_;
  std::vector<std::string> atlases_;
};

}  // namespace

// Returns null on failure and writes the reason to `error` if given. On success `error` is left
// untouched, so callers should test the returned pointer.
std::shared_ptr<Widget> LayoutLoader::loadString(const std::string& json,
                                                 const std::string& sourceName,
                                                 std::string* error) {
  std::string parseError;
  std::unique_ptr<JsonDocument> doc = parseJson(json, &parseError);
  std::string message;
  std::shared_ptr<Widget> root;
  if (!doc) {
    message = "not valid JSON: " + parseError;
  } else {
    // An error deep in the tree unwinds through all the widget() calls, and their shared pointers
    // release the partly built widgets. Exceptions of other types are not caught here.
    try {
      root = Builder(sourceName).build(*doc);
    } catch (const LayoutError& e) {
      message = e.message;
      root.reset();
    }
  }
  if (!root) {
    log("ui: layout \"%s\" not loaded: %s", sourceName.c_str(), message.c_str());
    if (error != nullptr) *error = message;
  }
  return root;
}

std::shared_ptr<Widget> LayoutLoader::loadFile(const std::string& fileName, std::string* error) {
  std::string text;
  // A file that cannot be read is logged and reported here, as loadString never runs for it.
  // Otherwise the file name serves as the source name in later log lines.
  if (!FileUtils::getInstance()->getContents(fileName, text)) {
    const std::string message = "the file cannot be read";
    log("ui: layout \"%s\" not loaded: %s", fileName.c_str(), message.c_str());
    if (error != nullptr) *error = message;
    return nullptr;
  }
  return loadString(text, fileName, error);
}

}  // namespace engine::ui

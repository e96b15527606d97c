// The table's shipped pictures under Resources/: every file the table scenes load by a
// fixed path, and every picture, atlas frame and digit map the table layouts name. A
// missing or broken picture only shows at run time as an empty widget (the loaders log and
// go on), so this catches it at build time.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two tests share a small set of readers that take paths relative to the resource folder and
// report failure through their return values, leaving the gtest expectations to the callers. The
// first test runs a fixed list of paths, then two numbered animation sets, through those readers.
// The second parses each layout as JSON and hands it to a fresh LayoutChecker, which must load the
// layout's atlases before it walks the widget tree, because frame names are looked up in the set
// that loading fills. Pictures are judged by their leading bytes and are not decoded.
const std::string kResources = DDZ_SOURCE_DIR "/Resources/";

// An empty optional means the file could not be opened; a file of no bytes comes back as an empty
// string. Binary mode keeps the bytes unchanged, which the fixed offsets in inspectPicture rely
// on.
std::optional<std::string> readFile(const std::string& relative) {
  std::ifstream in(kResources + relative, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Picture {
  bool ok = false;
  std::string problem;
  // Both stay 0 for a JPEG even when ok is true, so a caller that needs a size must test for 0
  // first.
  uint32_t width = 0, height = 0;
};

// The caller must make sure that at + 3 is inside the string. Each char goes through uint8_t
// first, since a signed char of 0x80 or more would otherwise sign-extend and overwrite the higher
// bytes. Bytes 00 00 01 2C give 300.
uint32_t bigEndian32(const std::string& bytes, size_t at) {
  return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// A PNG with its signature and a non-empty IHDR, or a JPEG with its start marker.
Picture inspectPicture(const std::string& relative) {
  Picture picture;
  std::optional<std::string> bytes = readFile(relative);
  if (!bytes) {
    picture.problem = "missing";
    return picture;
  }
  static const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes->compare(0, 8, kPngSignature) == 0) {
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 for length, 4 for type, 13 for
    // data and 4 for the checksum. The type therefore sits at 12, the width at 16 and the height
    // at 20, and this test must come before those reads.
    if (bytes->size() < 33 || bytes->compare(12, 4, "IHDR") != 0) {
      picture.problem = "PNG without an IHDR chunk";
      return picture;
    }
    picture.width = bigEndian32(*bytes, 16);
    picture.height = bigEndian32(*bytes, 20);
    picture.ok = picture.width > 0 && picture.height > 0;
    if (!picture.ok) picture.problem = "PNG of size 0";
    return picture;
  }
  if (bytes->size() > 3 && uint8_t((*bytes)[0]) == 0xFF && uint8_t((*bytes)[1]) == 0xD8) {
    picture.ok = true;  // JPEG; its size is not needed here
    return picture;
  }
  picture.problem = "neither PNG nor JPEG";
  return picture;
}

// The frame names of a property-list atlas and its picture's name.
struct Atlas {
  bool ok = false;
  std::set<std::string> frames;
  std::string texture;
};

// Scans the text for tags instead of parsing XML, and uses whatever follows a key to decide what
// the key is. The result is ok only when at least one frame and a texture name were found.
Atlas readAtlas(const std::string& relative) {
  Atlas atlas;
  std::optional<std::string> text = readFile(relative);
  if (!text) return atlas;
  // frames: "<key>name.png</key>" followed by "<dict>"; the texture file follows its key
  size_t at = 0;
  while ((at = text->find("<key>", at)) != std::string::npos) {
    size_t end = text->find("</key>", at);
    if (end == std::string::npos) break;
    std::string key = text->substr(at + 5, end - at - 5);
    size_t next = text->find_first_not_of(" \t\r\n", end + 6);
    // The containers "frames" and "metadata" are also keys followed by a dictionary, so they are
    // excluded by name. Keys with a plain value, such as a string, fail the "<dict>" comparison.
    if (next != std::string::npos && text->compare(next, 6, "<dict>") == 0 && key != "frames" &&
        key != "metadata") {
      atlas.frames.insert(key);
    }
    if (key == "textureFileName" && next != std::string::npos &&
        text->compare(next, 8, "<string>") == 0) {
      size_t close = text->find("</string>", next);
      if (close != std::string::npos) atlas.texture = text->substr(next + 8, close - next - 8);
    }
    // Resuming at the closing tag moves past the key just read, so the next search cannot find it
    // again and the loop ends.
    at = end;
  }
  atlas.ok = !atlas.frames.empty() && !atlas.texture.empty();
  return atlas;
}

// Keeps the trailing slash, so "game/game_ani/game0" gives "game/game_ani/". A path without a
// slash gives an empty string, and a name appended to it stays relative to the resource folder.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TEST(TableAssetsTest, TheFilesTheTableLoadsByFixedPathArePictures) {
  std::vector<std::string> pictures = {"game/cardback.png",
                                       "common/userface/6.png",
                                       "common/userface/113.png",
                                       "common/userface/114.png",
                                       "common/userface/115.png",
                                       "common/userface/116.png",
                                       "game/landlord.png",
                                       "game/farmer.png",
                                       "game/trustee_1.png",
                                       "game/tips/call_1.png",
                                       "game/tips/call_0.png",
                                       "game/tips/grab_1.png",
                                       "game/tips/grab_0.png",
                                       "game/+.png",
                                       "game/-.png",
                                       "game/card/laizi.png",
                                       "game/card/lz_small.png",
                                       "game/landlordflag.png"};
  for (int rank = 1; rank <= 13; ++rank)
    pictures.push_back("game/card/h" + std::to_string(rank) + ".png");
  for (const std::string& path : pictures) {
    Picture picture = inspectPicture(path);
    EXPECT_TRUE(picture.ok) << path << ": " << picture.problem;
  }

  struct Animation {
    const char* name;
    int parts;
  };
  // The parts are numbered from 0: cardtype0 to cardtype6 and game0 to game12.
  for (const Animation& animation : {Animation{"cardtype", 7}, Animation{"game", 13}}) {
    const std::string base = std::string("game/game_ani/") + animation.name;
    EXPECT_TRUE(readFile(base + ".ExportJson")) << base << ".ExportJson missing";
    for (int part = 0; part < animation.parts; ++part) {
      const std::string stem = base + std::to_string(part);
      Atlas atlas = readAtlas(stem + ".plist");
      EXPECT_TRUE(atlas.ok) << stem << ".plist missing or without frames";
      // An atlas names its texture relative to its own folder, so the folder is put back before
      // comparing. For the stem "game/game_ani/cardtype0" the texture must be exactly
      // "cardtype0.png".
      EXPECT_EQ(folderOf(stem) + atlas.texture, stem + ".png") << stem;
      Picture picture = inspectPicture(stem + ".png");
      EXPECT_TRUE(picture.ok) << stem << ".png: " << picture.problem;
    }
  }
}

// Walks a layout: pictures by file, frames of the listed atlases, digit maps whose size is
// a whole number of cells.
class LayoutChecker {
 public:
  explicit LayoutChecker(std::string layout) : layout_(std::move(layout)) {}

  void loadAtlases(const rapidjson::Value& list) {
    for (const auto& entry : list.GetArray()) {
      // A failed ASSERT returns from this method only. The entries after it are not loaded, but
      // the calling test carries on and still walks the layout.
      ASSERT_TRUE(entry.IsString()) << layout_ << ": an atlas entry is not a file name";
      Atlas atlas = readAtlas(entry.GetString());
      EXPECT_TRUE(atlas.ok) << layout_ << ": atlas " << entry.GetString() << " missing or empty";
      frames_.insert(atlas.frames.begin(), atlas.frames.end());
      checkPicture(folderOf(entry.GetString()) + atlas.texture, "atlas picture");
    }
  }

  // Visits a widget, then its children, depth first. The names joined on the way down form the
  // path shown in failures, such as "/root/panel"; a widget without a name adds an empty part.
  void walk(const rapidjson::Value& widget, const std::string& where) {
    if (!widget.IsObject()) return;
    const std::string name =
        widget.HasMember("name") && widget["name"].IsString() ? widget["name"].GetString() : "";
    const std::string here = where + "/" + name;
    const bool digitLabel = widget.HasMember("type") && widget["type"].IsString() &&
                            std::string(widget["type"].GetString()) == "DigitLabel";
    for (auto member = widget.MemberBegin(); member != widget.MemberEnd(); ++member) {
      const rapidjson::Value& value = member->value;
      // Picture references are objects held directly by the widget. Scalars and arrays are passed
      // over here, including "children", which is handled after the loop.
      if (!value.IsObject()) continue;
      const std::string role = member->name.GetString();
      if (value.HasMember("file") && value["file"].IsString()) {
        Picture picture = checkPicture(value["file"].GetString(), here + " " + role);
        if (digitLabel && role == "charMap" && picture.ok) checkCells(widget, picture, here);
      } else if (value.HasMember("frame") && value["frame"].IsString()) {
        EXPECT_TRUE(frames_.count(value["frame"].GetString()))
            << layout_ << here << " " << role << ": frame " << value["frame"].GetString()
            << " is in none of the layout's atlases";
      }
    }
    if (widget.HasMember("children") && widget["children"].IsArray()) {
      for (const auto& child : widget["children"].GetArray()) walk(child, here);
    }
  }

  int pictures() const { return pictures_; }

 private:
  Picture checkPicture(const std::string& path, const std::string& what) {
    // Counts references before inspecting them, so missing pictures, repeated ones and atlas
    // textures count too. The total tells whether a layout names pictures, not whether they are
    // good.
    ++pictures_;
    Picture picture = inspectPicture(path);
    EXPECT_TRUE(picture.ok) << layout_ << " " << what << ": " << path << " " << picture.problem;
    return picture;
  }

  void checkCells(const rapidjson::Value& widget, const Picture& map, const std::string& here) {
    if (map.width == 0) return;  // a JPEG map: no size read
    ASSERT_TRUE(widget.HasMember("itemWidth") && widget["itemWidth"].IsInt() &&
                widget.HasMember("itemHeight") && widget["itemHeight"].IsInt())
        << layout_ << here << ": digit label without its cell size";
    const int w = widget["itemWidth"].GetInt(), h = widget["itemHeight"].GetInt();
    // Both sizes must be positive before the remainders below: zero would divide by zero, and a
    // negative value would turn into a huge unsigned one.
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(map.width % uint32_t(w), 0u) << layout_ << here << ": map width " << map.width
                                           << " is not a whole number of " << w << "-pixel cells";
    EXPECT_EQ(map.height % uint32_t(h), 0u) << layout_ << here << ": map height " << map.height
                                            << " is not a whole number of " << h << "-pixel cells";
    // the digits 0..9 must all be in the map
    const std::string start = widget.HasMember("startChar") && widget["startChar"].IsString()
                                  ? widget["startChar"].GetString()
                                  : "0";
    ASSERT_EQ(start.size(), 1u) << layout_ << here;
    // Cells are counted over all rows, so the digits may wrap. A 200 by 30 map with 20 by 30 cells
    // holds 10.
    const uint32_t cells = (map.width / uint32_t(w)) * (map.height / uint32_t(h));
    EXPECT_LE(start[0], '0') << layout_ << here;
    // Cells follow character codes from the start character, so the map must reach '9'. Starting
    // at '0' takes 10 cells; starting at '.' takes 57 - 46 + 1 = 12.
    EXPECT_GE(cells, uint32_t('9' - start[0] + 1)) << layout_ << here << ": the map lacks digits";
  }

  std::string layout_;
  // Union of the frames of all atlases loaded so far; a frame name is accepted whichever of them
  // holds it.
  std::set<std::string> frames_;
  int pictures_ = 0;
};

TEST(TableAssetsTest, EveryPictureTheTableLayoutsNameExists) {
  for (const char* layout : {"game.json", "gamelz.json", "laza_active.json"}) {
    std::optional<std::string> text = readFile(layout);
    // ASSERT here is in the test body, so a failure ends the whole test and the remaining layouts
    // are not checked.
    ASSERT_TRUE(text) << layout << " is missing";
    SCOPED_TRACE(layout);
    rapidjson::Document doc;
    doc.Parse(text->c_str());
    ASSERT_FALSE(doc.HasParseError()) << layout << " is not JSON";
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("root")) << layout << " has no root";
    // A new checker for each layout keeps frames from one layout's atlases from satisfying a name
    // in another.
    LayoutChecker checker(layout);
    if (doc.HasMember("atlases") && doc["atlases"].IsArray()) checker.loadAtlases(doc["atlases"]);
    checker.walk(doc["root"], "");
    EXPECT_GT(checker.pictures(), 0) << layout << " names no picture";
  }
}

}  // namespace

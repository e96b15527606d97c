/*
 * Exercises the configuration singleton against real XML files: how key and value entries are read
 * into maps, how damaged files are refused, and how texts, error codes, masking, scale factor and
 * sounds come out of the loaded tables. CGlobal depends on its surroundings at a reset, so a test
 * first sets the search paths or the frame size and then calls ResetForTests before asking for
 * values. Sound calls end in a recording engine whose journal belongs to the fixture. Tests that
 * need special content write it to a temporary folder and put that on the search path.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

const std::string kFixtures = std::string(DDZ_SOURCE_DIR) + "/tests/fixtures/";

// The journal lives outside the engine because AudioEngine owns the engine once it is installed;
// the fixture can then read the journal without a pointer to the engine.
class RecordingAudio : public engine::AudioEngine {
 public:
  struct Journal {
    std::vector<std::string> effects;
    std::vector<std::pair<std::string, bool>> music;
    std::vector<bool> stops;  // the release flag of each stop
  };
  explicit RecordingAudio(Journal* journal) : journal_(journal) {}
  void playBackgroundMusic(const std::string& path, bool loop) override {
    journal_->music.emplace_back(path, loop);
  }
  void stopBackgroundMusic(bool release) override { journal_->stops.push_back(release); }
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  bool isBackgroundMusicPlaying() const override { return !journal_->music.empty(); }
  unsigned playEffect(const std::string& path) override {
    journal_->effects.push_back(path);
    return 1;
  }
  void stopAllEffects() override {}

 private:
  Journal* journal_;
};

class CGlobalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->setSearchPaths({kFixtures});
    engine::Director::getInstance()->setFrameSize(800, 480);
    ResetSoundSwitchesForTests();
    previousAudio_ = engine::AudioEngine::setInstance(std::make_unique<RecordingAudio>(&audio_));
    // Last on purpose: the tables and the scale factor come from the search path and the frame
    // size set above.
    CGlobal::ResetForTests();
  }
  void TearDown() override {
    // Puts the earlier engine back while audio_ still exists, because the recording engine writes
    // into it through a bare pointer.
    engine::AudioEngine::setInstance(std::move(previousAudio_));
    ResetSoundSwitchesForTests();
    engine::FileUtils::resetForTests();
    engine::Director::resetForTests();
    CGlobal::ResetForTests();
  }

  CGlobal* global() { return CGlobal::getInstance(); }

  RecordingAudio::Journal audio_;
  std::unique_ptr<engine::AudioEngine> previousAudio_;
};

TEST_F(CGlobalTest, LoadsEveryTableAndLooksUpByKeyOrCode) {
  EXPECT_EQ(global()->GetMainConfig("login_ip"), "127.0.0.1");
  EXPECT_EQ(global()->GetMainConfig("login_port"), "8100");
  EXPECT_EQ(global()->GetText("GAS_UserChat"), "发送\n成功");
  EXPECT_EQ(global()->GetSEffect("EFFECTFILE_BTNCLICK"), "sound/btn_click.ogg");
  EXPECT_EQ(global()->GetMusic("MUSICFILE_GAMEBG"), "music/table.ogg");
  EXPECT_EQ(global()->GetError(9), "nine");
  EXPECT_EQ(global()->GetError(-3), "minus three");
  // 91 is looked up as the text "91", never as 9 or 1.
  EXPECT_EQ(global()->GetError(91), "");
  // The two error tables are separate: 91 has a text only here and 9 only in the other, so a
  // mixed-up lookup would show.
  EXPECT_EQ(global()->GetWebError(91), "网络繁忙");
  EXPECT_EQ(global()->GetWebError(9), "");
  // Unknown keys and keys of another table give the empty text.
  EXPECT_EQ(global()->GetText("login_ip"), "");
  EXPECT_EQ(global()->GetMusic("EFFECTFILE_BTNCLICK"), "");
}

TEST_F(CGlobalTest, ReadKeyValueFileHandlesDuplicateEmptyAndMultiLineEntries) {
  CGlobal::TextMap map;
  engine::LogCapture log;
  // Every child is counted, the skipped ones included.
  EXPECT_EQ(global()->ReadKeyValueFile("config/main_config.xml", map), 8);

  EXPECT_EQ(map["dup"], "2");
  EXPECT_EQ(map["two\nlines"], "x\ny");
  // count comes before the lookup because operator[] would add a missing key and hide that it was
  // never read.
  EXPECT_EQ(map.count("no_value"), 1u);
  EXPECT_EQ(map["no_value"], "");
  EXPECT_EQ(map.count(""), 0u);
  // Five kept keys, one repeat and two entries without a key make the eight children counted
  // above. An absent key looked up with [] before this line would raise the size.
  EXPECT_EQ(map.size(), 5u);

  int duplicates = 0, rejected = 0;
  for (const std::string& line : log.lines()) {
    if (line == "ReadKeyValueFile->there is a same key(dup) with value(2) already!!") {
      ++duplicates;
    }
    if (line.rfind("main config have a error:name= value=", 0) == 0) ++rejected;
  }
  EXPECT_EQ(duplicates, 1);
  EXPECT_EQ(rejected, 2);
  EXPECT_TRUE(log.contains("main config have a error:name= value=orphan"));
  EXPECT_TRUE(log.contains("main config have a error:name= value=no key at all"));
}

TEST_F(CGlobalTest, LoadLogLinesNameTheFileAndItsLength) {
  engine::LogCapture log;
  CGlobal::TextMap map;
  ASSERT_EQ(global()->ReadKeyValueFile("config/effect.xml", map), 1);
  const std::string length =
      std::to_string(std::filesystem::file_size(kFixtures + "config/effect.xml"));
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  const std::string first = "->load xml file config/effect.xml";
  EXPECT_EQ(lines[0].rfind("CGlobal.cpp:", 0), 0u) << lines[0];
  // The size test must stay in front: for a shorter line the unsigned subtraction would wrap and
  // compare would throw out_of_range. The text between file name and message is left unchecked.
  EXPECT_TRUE(lines[0].size() > first.size() &&
              lines[0].compare(lines[0].size() - first.size(), first.size(), first) == 0)
      << lines[0];
  EXPECT_NE(lines[1].find("->load xml file config/effect.xml get data len:" + length),
            std::string::npos);
  EXPECT_NE(lines[2].find("->load xml file config/effect.xml success! get data len:" + length),
            std::string::npos);
}

TEST_F(CGlobalTest, UnloadableFilesReturnMinusOneAndLeaveTheMapAlone) {
  struct Case {
    const char* path;
    int expected;
  };
  const Case cases[] = {
      {"config/missing.xml", -1},
      {"config/broken.xml", -1},
      {"config/no_root.xml", 0},  // a well-formed document without entries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts with an entry so that a reader which clears the map on failure, or on an empty
    // document, is noticed.
    CGlobal::TextMap map{{"kept", "yes"}};
    engine::LogCapture log;
    EXPECT_EQ(global()->ReadKeyValueFile(c.path, map), c.expected);
    EXPECT_EQ(map, (CGlobal::TextMap{{"kept", "yes"}}));
    const std::string failure = std::string("load xml file ") + c.path + " error!";
    bool plainFailureLine = false, sourcedFailureLine = false;
    for (const std::string& line : log.lines()) {
      // A failure is logged twice, once as the bare text and once behind a source prefix ending in
      // "->"; the two flags keep them apart, as the first asks for equality and the second for
      // containment.
      plainFailureLine |= line == failure;
      sourcedFailureLine |= line.find("->" + failure) != std::string::npos;
    }
    EXPECT_EQ(plainFailureLine, c.expected == -1);
    EXPECT_EQ(sourcedFailureLine, c.expected == -1);
  }
  EXPECT_EQ(CGlobal::CreateDocumentFromFile("config/broken.xml"), nullptr);
  // A document without a root still parses, so callers have to test RootElement() for null as well
  // as the document.
  auto empty = CGlobal::CreateDocumentFromFile("config/no_root.xml");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->RootElement(), nullptr);
}

TEST_F(CGlobalTest, AMissingOrBrokenFileDoesNotStopTheOthers) {
  TempFolder folder;
  folder.Write("config/main_config.xml", "<c><i key='login_ip' value='10.0.0.1'/></c>");
  folder.Write("config/language.xml", "<c><i key='a' value='b'/>");  // cut short
  folder.Write("config/music.xml", "<c><i key='MUSICFILE_MUSICBG' value='m.ogg'/></c>");
  engine::FileUtils::getInstance()->setSearchPaths({folder.path()});

  engine::LogCapture log;
  CGlobal::ResetForTests();
  EXPECT_EQ(global()->GetMainConfig("login_ip"), "10.0.0.1");
  EXPECT_EQ(global()->GetMusic("MUSICFILE_MUSICBG"), "m.ogg");
  // The entry for a was complete before the cut, yet it is not kept: a file that does not parse
  // contributes nothing.
  EXPECT_EQ(global()->GetText("a"), "");
  EXPECT_TRUE(global()->GetSensitiveWords().empty());
  EXPECT_TRUE(log.contains("load xml file config/language.xml error!"));
  EXPECT_TRUE(log.contains("load xml file config/SensitiveWordsConfig.xml error!"));
  EXPECT_TRUE(log.contains("load xml file config/errorcode.xml error!"));
}

// The parser steps over a UTF-8 sequence as a whole: one cut by the end of the file must
// not take it past the end of the bytes read, and the file is refused as not well-formed.
// (The over-read itself lands where only the XML fuzz target reliably sees it.)
TEST_F(CGlobalTest, AFileEndingInACutUtf8SequenceIsRefusedWithoutReadingPastIt) {
  // E6 opens a sequence of three bytes and F0 one of four, so the strings lack two, three and one
  // byte.
  const char* cut[] = {
      "<config><item key='a' value='b'/><\xE6",            // in an element name
      "<config><item key='a' value='b'/><item key='\xF0",  // in an attribute value
      "<config><item key='a' value='b'/>some text \xE6\xBA",
  };
  TempFolder folder;
  engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
  for (const char* content : cut) {
    SCOPED_TRACE(content);
    folder.Write("config/cut.xml", content);
    CGlobal::TextMap map;
    EXPECT_EQ(global()->ReadKeyValueFile("config/cut.xml", map), -1);
    EXPECT_TRUE(map.empty());
  }
}

TEST_F(CGlobalTest, SensitiveWordsAreMaskedEverywhere) {
  // "坏蛋,,cheat": the doubled comma leaves no empty word.
  EXPECT_EQ(global()->GetSensitiveWords(), (std::vector<std::string>{"坏蛋", "cheat"}));
  std::string text = "坏蛋 says cheat, 坏蛋!";
  global()->ReplaceXXWords(text);
  // The mask is three stars whatever the word's length: the two characters and the five letters
  // both become "***".
  EXPECT_EQ(text, "*** says ***, ***!");
  std::string clean = "all fine";
  global()->ReplaceXXWords(clean);
  EXPECT_EQ(clean, "all fine");
}

TEST_F(CGlobalTest, MaskingEndsWhenAWordOccursInsideTheMask) {
  // Later words are searched in the masks of earlier ones; the search goes on behind
  // each inserted mask, so "*" and "**" end.
  TempFolder folder;
  folder.Write("config/SensitiveWordsConfig.xml",
               "<w><i key='SensitiveWordsConfig' value='ab,*,**'/></w>");
  // The folder comes first so that its word list hides the one in the fixtures, which still supply
  // the other tables.
  engine::FileUtils::getInstance()->setSearchPaths({folder.path(), kFixtures});
  CGlobal::ResetForTests();
  std::string text = "xaby*";
  global()->ReplaceXXWords(text);
  // "ab" -> "x***y*"; each "*" -> "***": "x" + 9 stars + "y" + 3 stars; each "**" -> "***"
  // without rescanning the mask: 9 stars become 13, 3 become 4.
  EXPECT_EQ(text, "x" + std::string(13, '*') + "y" + std::string(4, '*'));
}

TEST_F(CGlobalTest, ReplaceStrOverloads) {
  struct Case {
    std::string text, search, replacement, expected;
  };
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not searched again
      {"abc", "", "x", "abc"},       // an empty search changes nothing
      {"", "a", "b", ""},
      {"%d of %d", "%d", "7", "7 of 7"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    CGlobal::ReplaceStr(text, c.search, c.replacement);
    EXPECT_EQ(text, c.expected) << c.text;
  }
  std::string withNumber = "Room {n} of {n}";
  CGlobal::ReplaceStr(withNumber, "{n}", -12);
  EXPECT_EQ(withNumber, "Room -12 of -12");
  // An array, not a pointer to a literal, because this overload writes into the buffer. It swaps
  // one character for one, so the length stays and the doubled bar gives two breaks.
  char buffer[] = "a|b||c";
  CGlobal::ReplaceStr(buffer, '|', '\n');
  EXPECT_STREQ(buffer, "a\nb\n\nc");
  CGlobal::ReplaceStr(static_cast<char*>(nullptr), 'a', 'b');  // ignored
}

TEST_F(CGlobalTest, GetAttrFromXmlTurnsBarsIntoLineBreaks) {
  TiXmlDocument document;
  document.Parse("<e a='x|y' b=''/>", nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* element = document.RootElement();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(CGlobal::GetAttrFromXml(element, "a"), "x\ny");
  EXPECT_EQ(CGlobal::GetAttrFromXml(element, "b"), "");
  // A missing attribute, an empty one and a null element read alike as "", so a caller cannot tell
  // them apart.
  EXPECT_EQ(CGlobal::GetAttrFromXml(element, "missing"), "");
  EXPECT_EQ(CGlobal::GetAttrFromXml(nullptr, "a"), "");
}

TEST_F(CGlobalTest, ScaleFactorFitsTheArtworkIntoTheWindow) {
  struct Case {
    float width, height, expected;
  };
  // The factor is the smaller of width / 1280 and height / 720: for 800x480 that is 0.625 against
  // 0.667, for 1600x720 it is 1.25 against 1.
  const Case cases[] = {
      {800, 480, 0.625f},                     // the design size
      {1280, 720, 1.0f},  {1600, 720, 1.0f},  // wider than the artwork: the height decides
      {1280, 1080, 1.0f},                     // taller: the width decides
      {640, 720, 0.5f},
  };
  for (const Case& c : cases) {
    engine::Director::getInstance()->setFrameSize(c.width, c.height);
    CGlobal::ResetForTests();
    EXPECT_FLOAT_EQ(global()->GetScaleFactor(), c.expected) << c.width << "x" << c.height;
  }
  EXPECT_FLOAT_EQ(CGlobal::getResSize().width, 1280);
  EXPECT_FLOAT_EQ(CGlobal::getResSize().height, 720);
}

TEST_F(CGlobalTest, SoundsFollowTheSwitches) {
  PlaySEffect("EFFECTFILE_BTNCLICK");
  PlayMusic("MUSICFILE_MUSICBG");
  PlayMusic("MUSICFILE_GAMEBG");
  global()->StopMusic();
  EXPECT_EQ(audio_.effects, (std::vector<std::string>{"sound/btn_click.ogg"}));
  using Track = std::pair<std::string, bool>;
  EXPECT_EQ(audio_.music,
            (std::vector<Track>{{"music/lobby.ogg", true}, {"music/table.ogg", true}}));
  EXPECT_EQ(audio_.stops, std::vector<bool>{false});  // the music stays cached

  {
    engine::LogCapture log;
    PlaySEffect("EFFECTFILE_NOPE");
    PlayMusic("MUSICFILE_NOPE");
    EXPECT_TRUE(log.contains("PlaySEffect not find sound effect with key:EFFECTFILE_NOPE"));
    EXPECT_TRUE(log.contains("PlayMusic not find sound effect with key:MUSICFILE_NOPE"));
  }

  // With the switches off even the unknown keys pass without a log line, so the switch is looked
  // at before the key. The sizes 1 and 2 below also show that the unknown keys above did not reach
  // the engine.
  g_EffectState = false;
  g_EnableMusic = false;
  engine::LogCapture log;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  PlaySEffect("EFFECTFILE_NOPE");
  PlayMusic("MUSICFILE_MUSICBG");
  PlayMusic("MUSICFILE_NOPE");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(audio_.effects.size(), 1u);
  EXPECT_EQ(audio_.music.size(), 2u);
}

}  // namespace

// Runs without the fixture, so it drops its own override at the end. The pointer stays in use
// across the reset, which must therefore keep the same instance alive.
TEST(CGlobalOverride, SetMainConfigReplacesOrAddsAValueButNeverAnEmptyKey) {
  CGlobal* global = CGlobal::getInstance();
  global->SetMainConfig("login_port", "4321");
  global->SetMainConfig("", "ignored");
  EXPECT_EQ(global->GetMainConfig("login_port"), "4321");
  EXPECT_EQ(global->GetMainConfig(""), "");
  CGlobal::ResetForTests();
  EXPECT_NE(global->GetMainConfig("login_port"), "4321");
}

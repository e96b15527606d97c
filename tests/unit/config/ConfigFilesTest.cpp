// Checks the shipped configuration files under Resources/config/: their format, the keys
// the client looks up, the printf conversions of the format texts, the sound tables and
// the main settings. A missing key only shows up on a screen at run time (as an empty
// text or a silent sound), so these tests catch it at build time instead.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "base/Utils.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"

namespace {

// The source folder macro must be a string literal, since it is joined to the text beside it by
// literal concatenation. The trailing slashes matter: the loaders below append a bare file name to
// these prefixes.
const std::string kConfigDir = DDZ_SOURCE_DIR "/Resources/config/";
const std::string kKeysDir = DDZ_SOURCE_DIR "/tests/fixtures/config_keys/";

// This list drives just the format test, which checks encoding, entries and unique keys. What each
// file must contain is checked in the tests further down, so a new file needs a place in both.
const char* const kConfigFiles[] = {
    "main_config.xml", "errorcode.xml", "web_errorcode.xml",       "language.xml",
    "effect.xml",      "music.xml",     "SensitiveWordsConfig.xml"};

// A missing attribute and an empty one both leave an empty string here. The two flags tell them
// apart, so that the format test can report them as different mistakes.
struct Entry {
  std::string key;
  std::string value;
  bool hasKey = false;
  bool hasValue = false;
};

// The result of one load, failures included. When loaded is false, loadError alone is filled in;
// the other fields keep their defaults and say nothing about the file.
struct ConfigFile {
  bool loaded = false;
  std::string loadError;
  std::string encoding;
  bool hasRoot = false;
  std::vector<Entry> entries;
};

// Reads a file without any test assertion of its own, so each caller decides what counts as a
// failure. Entries keep their file order and repeated keys stay in the list, which the check for
// unique keys depends on.
ConfigFile LoadConfigFile(const std::string& name) {
  ConfigFile file;
  TiXmlDocument doc(kConfigDir + name);
  // Passing the encoding makes TinyXML parse as UTF-8 whatever the declaration says. The declared
  // encoding therefore has no effect here and is recorded separately below.
  file.loaded = doc.LoadFile(TIXML_ENCODING_UTF8);
  if (!file.loaded) {
    file.loadError = doc.ErrorDesc();
    return file;
  }
  // The declaration counts only as the very first node. With a comment ahead of it the encoding
  // stays empty, and the format test then fails.
  const TiXmlNode* first = doc.FirstChild();
  if (first != nullptr && first->ToDeclaration() != nullptr) {
    file.encoding = first->ToDeclaration()->Encoding();
  }
  const TiXmlElement* root = doc.RootElement();
  file.hasRoot = root != nullptr;
  if (root == nullptr) return file;
  // The tag name of a child is not looked at, so every direct child of the root becomes an entry.
  // Elements nested deeper are not visited.
  for (const TiXmlElement* item = root->FirstChildElement(); item != nullptr;
       item = item->NextSiblingElement()) {
    Entry entry;
    const char* key = item->Attribute("key");
    const char* value = item->Attribute("value");
    entry.hasKey = key != nullptr;
    entry.hasValue = value != nullptr;
    entry.key = key != nullptr ? key : "";
    entry.value = value != nullptr ? value : "";
    file.entries.push_back(entry);
  }
  return file;
}

// A lookup view of a file. For a repeated key the last value wins, and a file that cannot be
// loaded gives an empty map with no failure reported here, so callers must assert that the keys
// they need exist.
std::map<std::string, std::string> LoadMap(const std::string& name) {
  std::map<std::string, std::string> map;
  // The loop binds directly to a member of the temporary ConfigFile, which keeps the whole
  // temporary alive until the loop ends. An accessor returning a reference to the entries would
  // not extend its life in the same way.
  for (const Entry& entry : LoadConfigFile(name).entries) map[entry.key] = entry.value;
  return map;
}

// First tab-separated field of every line that is neither blank nor a "#" comment.
std::vector<std::string> ReadListFile(const std::string& name) {
  std::vector<std::string> items;
  std::ifstream in(kKeysDir + name);
  // This is EXPECT because ASSERT cannot be used in a function that returns a value. After a
  // failed open the loop reads nothing and the caller receives an empty list.
  EXPECT_TRUE(in.good()) << "cannot read " << name;
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a Windows line ending in place, and a key carrying it
    // would match nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Without a tab, find gives npos and substr takes the whole line, so a line may hold just the
    // item. "ok", a tab and a note gives "ok".
    items.push_back(line.substr(0, line.find('\t')));
  }
  return items;
}

// Every printf conversion in `text`, as written ("%d", "%02d", "%s", "%%", ...).
std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> found;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
    // The scan steps over flags, then width and precision, then length letters. In "%02d" the 0
    // goes as a flag, the 2 as width and d as the letter. A stray percent sign is reported too:
    // "50% off" yields "% o", because a blank is a valid flag.
    size_t end = at + 1;
    while (end < text.size() && std::string("-+ #0").find(text[end]) != std::string::npos) ++end;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) != 0 || text[end] == '.')) {
      ++end;
    }
    while (end < text.size() && std::string("hlLqjzt").find(text[end]) != std::string::npos) ++end;
    if (end < text.size()) ++end;  // the conversion letter itself
    found.push_back(text.substr(at, end - at));
    // The search resumes behind the conversion, not one character after its start. Otherwise the
    // second sign of "%%" would be taken for the start of another conversion.
    at = end;
  }
  return found;
}

// Accepts what strtol accepts, including leading blanks and a sign, so a caller that needs the
// exact spelling must compare it itself. On failure out may still have changed: "12x" returns
// false but leaves 12 there.
bool ParseDecimal(const std::string& text, long& out) {
  // strtol would read an empty text as 0 and stop at its terminator, which the final test would
  // take for success.
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number fail.
  errno = 0;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

// An empty text passes, which is why the callers check the length as well.
bool IsLowerHex(const std::string& text) {
  for (char c : text) {
    // isdigit is undefined for negative values, and bytes of non-ASCII text are negative where
    // char is signed; hence the cast.
    if (std::isdigit(static_cast<unsigned char>(c)) == 0 && (c < 'a' || c > 'f')) return false;
  }
  return true;
}

TEST(ConfigFilesTest, EveryFileIsAUtf8ListOfUniqueKeyValueEntries) {
  for (const char* name : kConfigFiles) {
    SCOPED_TRACE(name);
    const ConfigFile file = LoadConfigFile(name);
    ASSERT_TRUE(file.loaded) << file.loadError;
    EXPECT_EQ("UTF-8", file.encoding);
    ASSERT_TRUE(file.hasRoot);
    EXPECT_FALSE(file.entries.empty());
    std::set<std::string> seen;
    for (const Entry& entry : file.entries) {
      EXPECT_TRUE(entry.hasKey && entry.hasValue) << "entry without key or value: " << entry.key;
      EXPECT_FALSE(entry.key.empty()) << "entry with an empty key, value: " << entry.value;
      // The second member is false when the key was already in the set. LoadMap would hide such a
      // repeat by keeping the last value, so it has to be caught on the raw entries.
      EXPECT_TRUE(seen.insert(entry.key).second) << "key repeated: " << entry.key;
    }
  }
}

TEST(ConfigFilesTest, LanguageHasATextForEveryKeyTheClientUses) {
  const auto language = LoadMap("language.xml");
  const std::vector<std::string> keys = ReadListFile("language_keys.txt");
  // With an empty key list the loop would check nothing and the test would pass.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    // This has to be an ASSERT ahead of the lookup, because at() throws for a missing key.
    ASSERT_EQ(1u, language.count(key)) << "language key missing: " << key;
    EXPECT_FALSE(language.at(key).empty()) << "language text empty: " << key;
  }
}

// The client fills these texts with printf-style arguments in a fixed order, so each must
// carry exactly these conversions; every other text must hold no "%" at all.
struct FormatText {
  const char* key;
  std::vector<std::string> conversions;
};

// The table of texts allowed to hold conversions. Order and spelling both count, so "%02d" does
// not match "%d". A new format text in language.xml needs a row here, or the test below reports
// its percent sign.
const std::vector<FormatText>& FormatTexts() {
  static const std::vector<FormatText> texts = {
      {"Unit_Wan", {"%d"}},
      {"Unit_Chips", {"%d"}},
      {"Unit_Score", {"%d"}},
      {"Unit_Fen", {"%d"}},
      {"Unit_ZhuanSi", {"%d"}},
      {"Unit_DaShiFen", {"%d"}},
      {"VIP_TimeDetail", {"%d", "%d", "%d"}},  // days, hours, minutes
      {"VIP_VIPRemainDay", {"%d", "%d"}},      // days, hours
      {"NL_Chips", {"%d"}},                    // ten-thousands
      {"PropName_VIP", {"%d"}},
      {"PropName_BUGLE", {"%d"}},
      {"NL_TurnTable_ImageURL", {"%d"}},  // prop id
      {"GAS_ChipsNotEnough", {"%d"}},     // room minimum
      {"GAS_AwardNums", {"%d"}},
      {"GAS_BonusResTips", {"%s"}},       // prize title
      {"GAS_RandomTask0", {"%s"}},        // card value
      {"GAS_RandomTask1", {"%s", "%s"}},  // card value, card type
      {"GAS_RandomTask2", {"%s"}},        // card type
      {"remainHours", {"%d", "%d"}},      // hours, minutes
      {"remainDays", {"%d"}},
      {"MYS_WarRecord", {"%d", "%d"}},  // wins, losses
      {"LBS_EnterMaxLimit", {"%d"}},
      {"LBS_EnterMinLimit", {"%d"}},
      {"LBS_HornNum", {"%d"}},
      {"LBS_LoginBonus", {"%d"}},  // chips granted
      {"Refresh_Task", {"%d"}},
      {"NL_GetFirstRecharge", {"%d"}},
      {"NL_GetTaskPackage", {"%d"}},
      {"NL_GetChipsTips", {"%d"}},
      {"NL_GetScoreTips", {"%d"}},
      {"GetNewTaskReward_gift", {"%d"}},
      {"GetNewTaskReward_chips", {"%d"}},
      {"MatchUnit_Chips", {"%s"}},  // amount text ("2万")
      {"MatchUnit_ZhuanSi", {"%s"}},
      {"MatchUnit_Score", {"%s"}},
      {"MatchUnit_DaShiFen", {"%s"}},
      {"Match_SignUpCount", {"%d"}},
      {"Match_Free1", {"%d"}},
      {"Match_Free2", {"%d"}},
      {"Match_UserCount", {"%d"}},
      {"Match_UserCount_dss", {"%d"}},
      {"Match_Time1", {"%d", "%d"}},           // month, day
      {"Match_Time2", {"%02d", "%02d"}},       // hour, minute
      {"Match_WillBegin", {"%d"}},             // seconds
      {"Match_RefSignUpCount", {"%d", "%d"}},  // signed up, needed
      {"Match_LevelUpCount", {"%d"}},
      {"Match_CurrentMatchTitle", {"%s"}},     // match name
      {"Match_TipsLast", {"%s", "%d", "%d"}},  // stage name, stage, count
      {"Match_TipsLast0", {"%s", "%d"}},
      {"Match_Tips", {"%s", "%d", "%d", "%d"}},  // ... and promoted players
      {"Match_Tips0", {"%s", "%d", "%d"}},
      {"Match_TipsScore", {"%d", "%d"}},  // score line, promoted players
  };
  return texts;
}

TEST(ConfigFilesTest, FormatTextsCarryExactlyTheirConversions) {
  const auto language = LoadMap("language.xml");
  std::set<std::string> formatKeys;
  for (const FormatText& format : FormatTexts()) {
    SCOPED_TRACE(format.key);
    formatKeys.insert(format.key);
    ASSERT_EQ(1u, language.count(format.key));
    const std::string& text = language.at(format.key);
    EXPECT_EQ(format.conversions, Conversions(text)) << text;

    // Rows containing "%s" are left out of the formatter check, since that call supplies integers
    // alone. "%02d" still counts as an integer.
    bool integersOnly = true;
    for (const std::string& conversion : format.conversions) integersOnly &= conversion != "%s";
    if (integersOnly) {
      // The client's own formatter must accept the text with that many integers.
      std::string out;
      // The parentheses build one 7 per conversion, so VIP_TimeDetail gets 7, 7, 7. Braces would
      // instead make a list of two numbers, the count and 7.
      EXPECT_TRUE(FormatIntegers(text, std::vector<long long>(format.conversions.size(), 7), out))
          << text;
    }
  }
  // The opposite direction of the loop above: it finds texts that hold a percent sign but have no
  // row in the table.
  for (const auto& [key, text] : language) {
    if (formatKeys.count(key) != 0) continue;
    EXPECT_EQ(std::string::npos, text.find('%')) << key << " is not a format: " << text;
  }
}

TEST(ConfigFilesTest, ErrorTablesAreKeyedByDecimalCodes) {
  struct Table {
    const char* file;
    std::vector<int> requiredCodes;
  };
  const Table tables[] = {{"errorcode.xml", {0, 91, 9999}}, {"web_errorcode.xml", {1, 91}}};
  for (const Table& table : tables) {
    SCOPED_TRACE(table.file);
    const auto errors = LoadMap(table.file);
    for (const auto& [key, text] : errors) {
      long code = 0;
      // Codes are looked up as their decimal text: "091" or "+1" would never match.
      EXPECT_TRUE(ParseDecimal(key, code) && std::to_string(code) == key) << key;
      EXPECT_FALSE(text.empty()) << key;
    }
    // These codes also guard against a file that did not load: its map is empty, so the loop above
    // would pass without checking anything.
    for (int code : table.requiredCodes) {
      EXPECT_EQ(1u, errors.count(std::to_string(code))) << "code missing: " << code;
    }
  }
}

// Sound keys the table scenes play; gender 1 male, 0 female, -1 for sounds of no one.
struct SoundKey {
  std::string key;
  int gender;
};

// Builds the names as the patterns compose them: 8 shared sounds, 12 calls, 43 for each gender and
// 20 phrases, 126 in all. A key missing from this list is not checked for the right voice folder.
std::vector<SoundKey> SoundKeysPlayed() {
  std::vector<SoundKey> keys;
  for (const char* name :
       {"BTNCLICK", "SENDCARD", "LINK", "PLANE", "BOMB", "ROCK", "WIN", "LOSE"}) {
    keys.push_back({std::string("EFFECTFILE_") + name, -1});
  }
  for (const char* name : {"CALL", "NOCALL", "GRAB", "NOGRAB", "BRIGHT", "NOBRIGHT"}) {
    keys.push_back({std::string("EFFECTFILE_") + name + "_M", 1});
    keys.push_back({std::string("EFFECTFILE_") + name + "_F", 0});
  }
  for (int gender = 0; gender <= 1; ++gender) {
    // These keys end in the gender number, whereas the calls above end in _M or _F and the phrases
    // below carry BOY or GIRL in the name.
    const std::string g = std::to_string(gender);
    for (const char* name : {"THREE", "SINGLELINE", "DOUBLELINE", "THREETAKEONE", "THREETAKETWO",
                             "FOURTAKEONE", "BOOOOMB", "MISSILE", "AIRPLANE"}) {
      keys.push_back({std::string("EFFECTFILE_") + name + "_" + g, gender});
    }
    // A single names its card's low nibble: 1..13, 14 small joker, 15 big joker.
    for (int value = 1; value <= 15; ++value) {
      keys.push_back({"EFFECTFILE_SINGLE_" + std::to_string(value) + "_" + g, gender});
    }
    // Pairs stop at 13 because a deck holds one card of each joker, so neither joker value can
    // form a pair.
    for (int value = 1; value <= 13; ++value) {
      keys.push_back({"EFFECTFILE_DOUBLE_" + std::to_string(value) + "_" + g, gender});
    }
    for (int counter = 0; counter <= 2; ++counter) {
      keys.push_back({"EFFECTFILE_BIGGER_" + std::to_string(counter) + "_" + g, gender});
      keys.push_back({"EFFECTFILE_PASS_" + std::to_string(counter) + "_" + g, gender});
    }
  }
  for (int phrase = 0; phrase <= 9; ++phrase) {
    keys.push_back({"EFFECTFILE_BOY" + std::to_string(phrase), 1});
    keys.push_back({"EFFECTFILE_GIRL" + std::to_string(phrase), 0});
  }
  return keys;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // compare clips the length to the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size test must come first: for a shorter text the unsigned subtraction would wrap round
  // and compare would throw.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(ConfigFilesTest, EverySoundKeyPlayedHasAFileInTheRightVoice) {
  const auto effects = LoadMap("effect.xml");
  for (const SoundKey& sound : SoundKeysPlayed()) {
    SCOPED_TRACE(sound.key);
    ASSERT_EQ(1u, effects.count(sound.key));
    const std::string& path = effects.at(sound.key);
    // The voice follows from the gender, not from the key's spelling: EFFECTFILE_CALL_M carries 1
    // and must lie under the man folder, while EFFECTFILE_BOMB carries -1 and must lie under
    // effect.
    const char* folder = sound.gender == 1   ? "sound/voice/man/"
                         : sound.gender == 0 ? "sound/voice/woman/"
                                             : "sound/effect/";
    EXPECT_TRUE(StartsWith(path, folder)) << path;
  }
  const auto music = LoadMap("music.xml");
  for (const char* key :
       {"MUSICFILE_MUSICBG", "MUSICFILE_GAMEBG", "MUSICFILE_BOMBEDBG", "MUSICFILE_MATCHBG"}) {
    ASSERT_EQ(1u, music.count(key)) << key;
    EXPECT_TRUE(StartsWith(music.at(key), "sound/music/")) << key;
  }
}

TEST(ConfigFilesTest, SoundTablesNameOggFilesUnderSoundThatTheAssetListHolds) {
  // A set, because several keys may share one sound file while the asset list names each path
  // once.
  std::set<std::string> tablePaths;
  for (const char* file : {"effect.xml", "music.xml"}) {
    const std::string prefix = std::string(file) == "effect.xml" ? "EFFECTFILE_" : "MUSICFILE_";
    for (const auto& [key, path] : LoadMap(file)) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(StartsWith(key, prefix));
      EXPECT_TRUE(StartsWith(path, "sound/") && EndsWith(path, ".ogg")) << path;
      EXPECT_EQ(std::string::npos, path.find("..")) << path;
      EXPECT_EQ(std::string::npos, path.find_first_of("\\ \n")) << path;
      tablePaths.insert(path);
    }
  }
  const std::vector<std::string> listed = ReadListFile("sound_files.txt");
  const std::set<std::string> listedPaths(listed.begin(), listed.end());
  EXPECT_EQ(listed.size(), listedPaths.size()) << "a path is listed twice";
  // Equality checks both directions: a path used by a table but not listed fails, and so does a
  // listed path that no key uses.
  EXPECT_EQ(tablePaths, listedPaths);
}

TEST(ConfigFilesTest, MainConfigHoldsServerAddressesAndSaneSettings) {
  const auto config = LoadMap("main_config.xml");
  for (const char* key : {"login_ip", "webservice_ip", "webservice_url", "net_probe_host"}) {
    ASSERT_EQ(1u, config.count(key)) << key;
    EXPECT_FALSE(config.at(key).empty()) << key;
  }
  for (const char* key : {"login_port", "webservice_port"}) {
    ASSERT_EQ(1u, config.count(key)) << key;
    // The port is parsed into a long, so a value such as 70000 is seen as too large and not
    // wrapped into the valid range.
    long port = 0;
    EXPECT_TRUE(ParseDecimal(config.at(key), port) && port >= 1 && port <= 65535)
        << key << "=" << config.at(key);
  }
  long flag = -1;
  ASSERT_EQ(1u, config.count("game_use_domain"));
  EXPECT_TRUE(ParseDecimal(config.at("game_use_domain"), flag)) << config.at("game_use_domain");
  long retry = 0;
  ASSERT_EQ(1u, config.count("net_retry_interval"));
  EXPECT_TRUE(ParseDecimal(config.at("net_retry_interval"), retry) && retry > 0);

  // The IPv6 probe is numeric: how this machine resolves a name must not decide the
  // family of every connection.
  const std::string probe = config.at("net_probe_host");
  // The IPv6 structure has room for either family, as inet_pton writes 4 bytes for IPv4 and 16 for
  // IPv6. It returns 1 only for a numeric address, so a host name fails both calls.
  in6_addr probeAddress{};
  EXPECT_TRUE(inet_pton(AF_INET, probe.c_str(), &probeAddress) == 1 ||
              inet_pton(AF_INET6, probe.c_str(), &probeAddress) == 1)
      << probe;

  ASSERT_EQ(1u, config.count("crash_reporter_app_key"));
  const std::string appKey = config.at("crash_reporter_app_key");
  EXPECT_EQ(32u, appKey.size());
  EXPECT_TRUE(IsLowerHex(appKey)) << appKey;

  for (const char* key : {"voice_pack_url", "upgrade_url"}) {
    ASSERT_EQ(1u, config.count(key)) << key;
    EXPECT_TRUE(StartsWith(config.at(key), "http://") && EndsWith(config.at(key), "/")) << key;
  }
  ASSERT_EQ(1u, config.count("device_whitelist_md5"));
  EXPECT_EQ(32u, config.at("device_whitelist_md5").size());
  EXPECT_TRUE(IsLowerHex(config.at("device_whitelist_md5")));
}

TEST(ConfigFilesTest, SensitiveWordListMasksEveryWord) {
  const auto config = LoadMap("SensitiveWordsConfig.xml");
  ASSERT_EQ(1u, config.count("SensitiveWordsConfig"));
  std::vector<std::string> words;
  const std::string& list = config.at("SensitiveWordsConfig");
  // Splits at commas and skips empty pieces. For "ab,,c" it takes "ab", finds nothing at 3, then
  // takes "c", where min turns the missing comma into the size 5; start becomes 6 and the loop
  // ends.
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) words.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  // A lower bound, so that a list cut short or emptied by mistake does not pass the loop below
  // with little to check.
  EXPECT_GE(words.size(), 20u);
  for (size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i]);
    // "*" would be matched inside earlier masks; blanks never occur inside a chat word.
    EXPECT_EQ(std::string::npos, words[i].find_first_of("* \t|"));
    // Words are masked in list order: a word after one it contains could never match.
    for (size_t earlier = 0; earlier < i; ++earlier) {
      EXPECT_EQ(std::string::npos, words[i].find(words[earlier]))
          << "hidden behind the earlier word " << words[earlier];
    }
  }
}

// The shipped files read through the client's own loader and engine file lookup, as the
// application reads them at start.
class ShippedConfigThroughCGlobalTest : public ::testing::Test {
 protected:
  // The search path and frame size are set before the test first asks for CGlobal, and the reset
  // keeps an instance used by an earlier test from serving this one.
  void SetUp() override {
    engine::FileUtils::getInstance()->setSearchPaths({DDZ_SOURCE_DIR "/Resources/"});
    engine::Director::getInstance()->setFrameSize(800, 480);
    CGlobal::ResetForTests();
  }
  // GoogleTest runs this even after a fatal failure, so the changed singletons are reset before
  // later tests in the same process.
  void TearDown() override {
    engine::FileUtils::resetForTests();
    engine::Director::resetForTests();
    CGlobal::ResetForTests();
  }
};

TEST_F(ShippedConfigThroughCGlobalTest, TextsFormatsAndSoundsResolve) {
  CGlobal* global = CGlobal::getInstance();
  // The values here are compared exactly, so changing these entries in the shipped files means
  // changing this test too.
  EXPECT_EQ("127.0.0.1", global->GetMainConfig("login_ip"));
  EXPECT_EQ("9100", global->GetMainConfig("login_port"));
  EXPECT_EQ("确定", global->GetText("ok"));
  EXPECT_FALSE(global->GetError(9999).empty());
  EXPECT_FALSE(global->GetWebError(1).empty());
  EXPECT_EQ("sound/effect/btn_click.ogg", global->GetSEffect("EFFECTFILE_BTNCLICK"));
  EXPECT_EQ("sound/music/lobby_bg.ogg", global->GetMusic("MUSICFILE_MUSICBG"));
  // Amounts are cut down to whole ten-thousands, not rounded: 19999 shows as 1, not 2.
  EXPECT_EQ("1万", NumToMoney("19999"));
  EXPECT_EQ("1天1小时1分钟", GetDateTimeBySecond(86400 + 3600 + 60));

  // The first masked word has three characters and the second two, yet both become three stars, so
  // the mask does not follow the word's length.
  std::string chat = "你他妈的真是个白痴";
  global->ReplaceXXWords(chat);
  EXPECT_EQ("你***真是个***", chat);
}

}  // namespace

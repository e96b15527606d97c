/*
 * Checks that the key-value store keeps strings and integers in a settings file, falls back to
 * defaults, and copes with damaged, unreadable and unwritable files. Each test points FileUtils at
 * a fresh temporary folder before it touches the store, since the file's place follows from the
 * writable path. Resetting the store drops its values from memory, so reading again afterwards
 * shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "TempDir.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::resetForTests();
    ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(dir.path() + "data/"));
    KeyValueStore::resetForTests();
  }
  void TearDown() override {
    // Clears both singletons, so that neither values nor the path into this test's folder reach
    // the next test.
    KeyValueStore::resetForTests();
    FileUtils::resetForTests();
  }
  // Forgets the values in memory, so the next read comes from the file.
  KeyValueStore& reloaded() {
    KeyValueStore::resetForTests();
    return *KeyValueStore::getInstance();
  }
  std::string storePath() const { return dir.path() + "data/settings.kv"; }

  TempDir dir;
  KeyValueStore& store = *KeyValueStore::getInstance();
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReloadFromDisk) {
  // Holds the characters that clash with a file of space-separated fields and lines: blanks, tab,
  // newline, carriage return, DEL and backslashes, plus UTF-8 text. The literal \x41 has to come
  // back as those four characters and not as "A".
  const std::string awkward = "a b\tc\nd\\x41\\\r\x7f end \xe4\xbd\xa0\xe5\xa5\xbd";
  ASSERT_TRUE(store.setStringForKey("PHONE_ACCOUNT", "13800000000"));
  ASSERT_TRUE(store.setStringForKey("key with spaces\n", awkward));
  ASSERT_TRUE(store.setStringForKey("", "empty key"));
  ASSERT_TRUE(store.setStringForKey("empty value", ""));
  ASSERT_TRUE(store.setIntegerForKey("USER_CONFIG_MUSIC", 1));
  ASSERT_TRUE(store.setIntegerForKey("min", INT_MIN));
  ASSERT_TRUE(store.setIntegerForKey("max", INT_MAX));
  ASSERT_TRUE(store.setIntegerForKey("gone", 5));
  // The removal must reach the file too, or the key would be back after the reload.
  ASSERT_TRUE(store.removeKey("gone"));
  EXPECT_EQ(store.filePath(), storePath());

  KeyValueStore& again = reloaded();
  EXPECT_EQ(again.getStringForKey("PHONE_ACCOUNT"), "13800000000");
  EXPECT_EQ(again.getStringForKey("key with spaces\n"), awkward);
  EXPECT_EQ(again.getStringForKey(""), "empty key");
  // A stored empty string counts as a value and wins over the default.
  EXPECT_EQ(again.getStringForKey("empty value", "default"), "");
  EXPECT_EQ(again.getIntegerForKey("USER_CONFIG_MUSIC"), 1);
  EXPECT_EQ(again.getIntegerForKey("min"), INT_MIN);
  EXPECT_EQ(again.getIntegerForKey("max"), INT_MAX);
  EXPECT_EQ(again.getIntegerForKey("gone", -7), -7);
}

// An integer reads as its decimal text, and text reads as an integer only when all of it is a
// number that fits. "-12" gives -12, while "12 apples" and 99999999999 give the default.
TEST_F(KeyValueStoreTest, MissingKeysAndOtherTypesReadAsDefaults) {
  EXPECT_EQ(store.getStringForKey("nothing"), "");
  EXPECT_EQ(store.getIntegerForKey("nothing"), 0);
  EXPECT_EQ(store.getStringForKey("nothing", "x"), "x");
  EXPECT_EQ(store.getIntegerForKey("nothing", 3), 3);
  EXPECT_FALSE(std::filesystem::exists(storePath()));  // reading writes nothing

  ASSERT_TRUE(store.setIntegerForKey("number", 42));
  ASSERT_TRUE(store.setStringForKey("numeric text", "-12"));
  ASSERT_TRUE(store.setStringForKey("words", "12 apples"));
  ASSERT_TRUE(store.setStringForKey("too big", "99999999999"));
  EXPECT_EQ(store.getStringForKey("number"), "42");
  EXPECT_EQ(store.getIntegerForKey("numeric text"), -12);
  EXPECT_EQ(store.getIntegerForKey("words", -1), -1);
  EXPECT_EQ(store.getIntegerForKey("too big", -1), -1);
}

TEST_F(KeyValueStoreTest, DamagedFileLoadsItsIntactEntriesAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> intactKeys;
    const char* logged;
  };
  // A complete file has a version line, its entries and an end line with their count, so "end 5"
  // after two entries is an error. The garbage case passes its length of 11 because the text
  // starts with a NUL.
  const std::vector<Case> cases = {
      {"truncated mid-line", "ddz-kv 1\ns a 1\ni b 2\ns c unfinis", {"a", "b"}, "incomplete"},
      {"truncated at a line end", "ddz-kv 1\ns a 1\ni b 2\n", {"a", "b"}, "truncated"},
      {"bad lines in the middle",
       "ddz-kv 1\ns a 1\nx what\ni n notanumber\ns bad\\q esc\ns too many fields\ni b 2\nend 2\n",
       {"a", "b"},
       "line 3 is damaged"},
      {"wrong count", "ddz-kv 1\ns a 1\ni b 2\nend 5\n", {"a", "b"}, "end line"},
      {"binary garbage", std::string("\x00\xff\x01garbage\n", 11), {}, "version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir::writeFile(storePath(), c.content);
    // Has to exist before the reload, or the lines logged while loading would be missed.
    LogCapture capture;
    KeyValueStore& loaded = reloaded();
    // In the first case the entry for c is cut off in its value, and such a half-written value
    // must not be returned.
    EXPECT_EQ(loaded.getStringForKey("c", "none"), "none");
    for (const auto& key : c.intactKeys) EXPECT_FALSE(loaded.getStringForKey(key).empty()) << key;
    EXPECT_TRUE(capture.contains(c.logged));

    // The first write keeps the damaged file aside, then writes a clean one.
    ASSERT_TRUE(loaded.setStringForKey("new", "v"));
    // The copy holds the damaged bytes unchanged. Each case compares against its own content, so a
    // copy left by the case before must have been replaced.
    EXPECT_EQ(TempDir::readFile(storePath() + ".damaged"), c.content);
    // Drops the lines from the damaged load, so the empty log below speaks for the rewritten file
    // alone.
    capture.clear();
    KeyValueStore& clean = reloaded();
    EXPECT_EQ(clean.getStringForKey("new"), "v");
    for (const auto& key : c.intactKeys) EXPECT_FALSE(clean.getStringForKey(key).empty()) << key;
    EXPECT_TRUE(capture.lines().empty());
  }
}

TEST_F(KeyValueStoreTest, UnreadableFileStartsEmptyWithALogLine) {
  std::filesystem::create_directories(storePath());  // a folder where the file should be
  LogCapture capture;
  EXPECT_EQ(reloaded().getStringForKey("a", "default"), "default");
  EXPECT_TRUE(capture.contains("settings.kv"));
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsTheValueInMemoryAndTheOldFileOnDisk) {
  ASSERT_TRUE(store.setStringForKey("kept", "old"));
  ASSERT_EQ(store.filePath(), storePath());
  // Move the folder away and put a regular file in its place: every write now fails,
  // whatever the permissions of the user running the tests.
  const std::string folder = dir.path() + "data";
  std::filesystem::rename(folder, dir.path() + "moved");
  TempDir::writeFile(folder, "not a folder");

  LogCapture capture;
  // The return value reports the failed write, but the new value is still what later reads in this
  // run see.
  EXPECT_FALSE(store.setStringForKey("kept", "new"));
  EXPECT_FALSE(store.setIntegerForKey("added", 7));
  EXPECT_TRUE(capture.contains("stay in memory"));
  EXPECT_EQ(store.getStringForKey("kept"), "new");
  EXPECT_EQ(store.getIntegerForKey("added"), 7);

  // Brings back the folder with the file from before the failed writes, so the reload finds "old"
  // and no "added" entry.
  std::filesystem::remove(folder);
  std::filesystem::rename(dir.path() + "moved", folder);
  KeyValueStore& fromDisk = reloaded();
  EXPECT_EQ(fromDisk.getStringForKey("kept"), "old");
  EXPECT_EQ(fromDisk.getIntegerForKey("added", -1), -1);
}

}  // namespace
}  // namespace engine

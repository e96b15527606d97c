/*
 * Builds small archives in a fresh temporary folder, runs CZipUnpacker::Unpack on them and
 * compares the file tree left behind with the expected one. A test writes pack.zip with WriteZip,
 * unpacks it into writable/newsound/1, then checks the result, a fragment of the error text and
 * the paths under the root. Comparing whole trees, rather than looking for known files, also
 * catches strays such as a leftover temporary folder. The refusal tests share one rule: after a
 * failure the tree must look as it did before the call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ZipFixture.h"
#include "web/CZipUnpacker.h"

namespace {

namespace fs = std::filesystem;

class CZipUnpackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "ddz_unzip_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer. The template must end with them, which is why the slash is added afterwards.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root_ = pattern + "/";
    // The pack folder lives two levels down so that escapes by one or two levels land in
    // folders the test watches.
    fs::create_directories(root_ + "writable/newsound");
    // Just the parent exists at this point. A test that wants an old pack creates this folder
    // itself; in the others it must still be absent after a refusal.
    target_ = root_ + "writable/newsound/1";
    zip_ = root_ + "pack.zip";
  }
  void TearDown() override { fs::remove_all(root_); }

  CZipUnpacker::Result Unpack(const CZipUnpacker::Limits& limits = {}) {
    return CZipUnpacker::Unpack(zip_, target_, limits);
  }

  // Everything under the test folder except the archive itself.
  std::set<std::string> Everything() const {
    // ListTree gives paths relative to root_, so the archive is erased by its bare name.
    std::set<std::string> all = ListTree(root_);
    all.erase("pack.zip");
    return all;
  }

  std::string root_, target_, zip_;
};

// The members left out take their defaults: a regular file with mode 0644, no password and an
// honest size.
const ZipEntrySpec kGoodSound{"sound/voice/man/call.ogg", "OggS-call"};

TEST_F(CZipUnpackerTest, KeepsOnlyTheSoundFilesAndReplacesTheOldPack) {
  // An earlier pack with a file the new archive lacks. The exact listing below has no stale.ogg,
  // so merging the new files into the old folder would fail.
  fs::create_directories(target_ + "/sound");
  std::ofstream(target_ + "/sound/stale.ogg") << "old";
  ASSERT_TRUE(WriteZip(zip_, {
                                 {"sound/", "", S_IFDIR | 0755},
                                 {"sound/voice/", "", S_IFDIR | 0755},
                                 kGoodSound,
                                 {"sound/effect/Bomb.WAV", std::string(20000, 'b')},
                                 {"sound/music/bg.mp3", "ID3"},
                                 {"config/main_config.xml", "<config/>"},
                                 {"start.json", "{}"},
                                 {"sound/readme.txt", "text"},
                                 {"sound.ogg", "not under sound/"},
                             }));
  const CZipUnpacker::Result result = Unpack();
  ASSERT_TRUE(result.ok) << result.error;
  // The three are call.ogg, Bomb.WAV and bg.mp3. Folder entries are not counted, the upper-case
  // extension is accepted, readme.txt fails on its type, and sound.ogg lacks the "sound/" prefix.
  EXPECT_EQ(result.filesWritten, 3u);
  // 9 + 20000 + 3 = 20012 bytes, counted after decompression.
  EXPECT_EQ(result.bytesWritten, kGoodSound.data.size() + 20000 + 3);
  EXPECT_EQ(ListTree(target_),
            (std::set<std::string>{"sound/", "sound/voice/", "sound/voice/man/",
                                   "sound/voice/man/call.ogg", "sound/effect/",
                                   "sound/effect/Bomb.WAV", "sound/music/", "sound/music/bg.mp3"}));
  EXPECT_EQ(ReadWholeFile(target_ + "/sound/voice/man/call.ogg"), kGoodSound.data);
  EXPECT_EQ(ReadWholeFile(target_ + "/sound/effect/Bomb.WAV"), std::string(20000, 'b'));
  // No temporary or retired folder is left beside the pack.
  EXPECT_EQ(ListTree(root_ + "writable/newsound").count("1/"), 1u);
  // rfind with position 0 is a prefix test: a sibling such as "1.tmp/" would not start with "1/"
  // and would fail here.
  for (const std::string& path : ListTree(root_ + "writable/newsound")) {
    EXPECT_EQ(path.rfind("1/", 0), 0u) << path;
  }
}

// Each hostile archive holds a good sound first, so a refusal must also take back what
// could already have been written; the old pack must survive untouched.
TEST_F(CZipUnpackerTest, HostileEntriesRefuseTheWholeArchiveAndWriteNothing) {
  // This absolute path points inside root_, so a file written there would show up in the tree and
  // be removed by TearDown.
  const std::string absolute = root_ + "abs.ogg";
  struct Case {
    ZipEntrySpec entry;
    const char* why;
  };
  // The names and modes break one rule each. "sound/../../../x.ogg" would resolve to
  // writable/x.ogg, still inside the watched tree. The long name has 6 + 507 + 4 = 517 characters,
  // over the limit of 512. The link entry's data is its target, and the last entry repeats the
  // name of kGoodSound.
  const std::vector<Case> cases = {
      {{"../x.ogg", "up"}, "\"..\" path part"},
      {{"sound/../../../x.ogg", "up"}, "\"..\" path part"},
      {{"sound/voice/..", ""}, "\"..\" path part"},
      {{absolute, "abs"}, "absolute path"},
      {{"sound\\..\\..\\x.ogg", "bs"}, "backslash"},
      {{"C:/sound/x.ogg", "drive"}, "colon"},
      {{"sound//x.ogg", "empty"}, "empty path part"},
      {{"sound/./x.ogg", "dot"}, "\".\" path part"},
      {{"sound/x\n.ogg", "ctl"}, "control character"},
      {{"sound/" + std::string(507, 'n') + ".ogg", "long"}, "more than 512"},
      {{"sound/link.ogg", "../../../x.ogg", S_IFLNK | 0777}, "symbolic link"},
      {{"sound/pipe.ogg", "", S_IFIFO | 0644}, "neither a regular file nor a folder"},
      {{"sound/folder", "", S_IFDIR | 0755}, "does not end with"},
      {{"sound/secret.ogg", "data", S_IFREG | 0644, "password"}, "encrypted"},
      {{"sound/voice/man/call.ogg", "twice"}, "listed twice"},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters so that the 517-character name does not flood the failure output.
    SCOPED_TRACE(c.entry.name.substr(0, 40));
    // Rebuilds the old pack so that a case does not depend on what the previous one left.
    fs::remove_all(target_);
    fs::create_directories(target_ + "/sound");
    std::ofstream(target_ + "/sound/old.ogg") << "old pack";
    const std::set<std::string> before = Everything();
    ASSERT_TRUE(WriteZip(zip_, {kGoodSound, c.entry}));

    const CZipUnpacker::Result result = Unpack();
    EXPECT_FALSE(result.ok);
    // Matching the reason makes sure the archive was refused for the rule under test and not for
    // some other defect.
    EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    EXPECT_EQ(result.filesWritten, 0u);
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(ReadWholeFile(target_ + "/sound/old.ogg"), "old pack");
  }
  EXPECT_FALSE(fs::exists(root_ + "x.ogg"));
  EXPECT_FALSE(fs::exists(absolute));
}

TEST_F(CZipUnpackerTest, SizeCapsStopBombsAndLiesBeforeAnythingStays) {
  CZipUnpacker::Limits small;
  small.maxEntryBytes = 64 * 1024;
  small.maxTotalBytes = 100 * 1024;
  small.maxEntries = 8;
  struct Case {
    const char* label;
    std::vector<ZipEntrySpec> entries;
    const char* why;
  };
  // Each case trips one limit while staying within the others. In "total" both files are 61440
  // bytes, under the 65536 per entry, but their sum of 122880 exceeds 102400. In "entries" nine
  // files of 9 bytes exceed the count of 8. In "lie" the declared 10 bytes pass the caps, so the
  // refusal has to come from reading the data.
  const std::vector<Case> cases = {
      // 4 MiB of zeros deflate to a few KiB: the declared size stops it.
      {"bomb", {kGoodSound, {"sound/bomb.ogg", std::string(4 << 20, '\0')}}, "per entry"},
      {"total",
       {{"sound/a.ogg", std::string(60 * 1024, 'a')}, {"sound/b.ogg", std::string(60 * 1024, 'b')}},
       "add up to more than"},
      {"entries", std::vector<ZipEntrySpec>(9, kGoodSound), "entries, more than"},
      // Declares 10 bytes but holds 5000: the CRC check at the end of the entry fails.
      {"lie",
       {kGoodSound, {"sound/lie.ogg", std::string(5000, 'l'), S_IFREG | 0644, nullptr, 10}},
       "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<ZipEntrySpec> entries = c.entries;
    // The nine copies share one name. Numbering them keeps the duplicate-name rule from being a
    // second reason for refusal.
    if (std::string(c.label) == "entries") {
      for (size_t i = 0; i < entries.size(); ++i)
        entries[i].name = "sound/" + std::to_string(i) + ".ogg";
    }
    ASSERT_TRUE(WriteZip(zip_, entries));
    const CZipUnpacker::Result result = Unpack(small);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    EXPECT_EQ(Everything(), (std::set<std::string>{"writable/", "writable/newsound/"}));
  }
}

TEST_F(CZipUnpackerTest, DamagedOrEmptyArchivesAreRefused) {
  ASSERT_TRUE(WriteZip(zip_, {kGoodSound, {"sound/b.ogg", std::string(3000, 'x')}}));
  const std::string whole = ReadWholeFile(zip_);
  struct Case {
    const char* label;
    std::string bytes;
    const char* why;
  };
  // The first entry's data starts after the 30-byte local header and its name.
  std::string corrupted = whole;
  // The name has 24 characters, so the data starts at offset 54 and this changes the byte at 56.
  // XOR with a nonzero value is certain to alter it. The directory at the end of the archive stays
  // intact, so the archive still opens and the failure appears while this entry is read.
  corrupted[30 + kGoodSound.name.size() + 2] ^= 0x5A;
  // A zip file is opened through the directory at its end, which the first half does not contain.
  // That is why truncation gives the same error as a file that is no zip at all.
  const std::vector<Case> cases = {
      {"truncated", whole.substr(0, whole.size() / 2), "can not open downloaded zip file"},
      {"empty file", "", "can not open downloaded zip file"},
      {"not a zip", "<html>404</html>", "can not open downloaded zip file"},
      {"flipped byte in the first entry's data", corrupted, "call.ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before
    // Unpack opens the file.
    std::ofstream(zip_, std::ios::binary | std::ios::trunc) << c.bytes;
    const CZipUnpacker::Result result = Unpack();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    EXPECT_EQ(Everything(), (std::set<std::string>{"writable/", "writable/newsound/"}));
  }

  // This archive is well formed but has nothing to keep, which counts as a failure with its own
  // message instead of an empty pack.
  ASSERT_TRUE(WriteZip(zip_, {{"config/main_config.xml", "<config/>"}}));
  const CZipUnpacker::Result noSound = Unpack();
  EXPECT_FALSE(noSound.ok);
  EXPECT_NE(noSound.error.find("no sound files"), std::string::npos) << noSound.error;
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(CZipUnpackerTest, AnAbortLeavesNoHalfPack) {
  ASSERT_TRUE(WriteZip(zip_, {kGoodSound, {"sound/b.ogg", std::string(100000, 'x')}}));
  // The flag is raised before the call, so the outcome does not depend on timing.
  std::atomic<bool> abort{true};
  const CZipUnpacker::Result result = CZipUnpacker::Unpack(zip_, target_, {}, &abort);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "cancelled");
  EXPECT_EQ(Everything(), (std::set<std::string>{"writable/", "writable/newsound/"}));
}

}  // namespace

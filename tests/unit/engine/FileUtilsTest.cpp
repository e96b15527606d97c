/*
 * Checks how file names are turned into paths, where the writable folder lies, and how files are
 * replaced on disk. Lookups try the search paths in order, with extra paths for sound files ahead
 * of them. Each test builds its files in a temporary folder and compares the resulting paths or
 * contents. The file utilities are shared by the process, so the fixture resets them before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::resetForTests(); }
  void TearDown() override { FileUtils::resetForTests(); }
  FileUtils& files = *FileUtils::getInstance();
  TempDir dir;
};

TEST_F(FileUtilsTest, LooksUpRelativeNamesInSearchOrderAndAbsoluteNamesAsTheyAre) {
  const std::string downloads = dir.path() + "downloads";  // no trailing slash on purpose
  const std::string resources = dir.path() + "Resources/";
  TempDir::writeFile(resources + "config/main_config.xml", "shipped");
  TempDir::writeFile(resources + "only_shipped.png", "png");
  TempDir::writeFile(downloads + "/config/main_config.xml", "downloaded");

  files.setSearchPaths({resources});
  EXPECT_EQ(files.fullPathForFilename("config/main_config.xml"),
            resources + "config/main_config.xml");
  // Placed in front, so the downloaded copy now hides the shipped one of the same name. The
  // comparison below also shows that the missing slash was added.
  files.addSearchPath(downloads, /*front=*/true);
  EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{downloads + "/", resources}));

  std::string text;
  ASSERT_TRUE(files.getContents("config/main_config.xml", text));
  EXPECT_EQ(text, "downloaded");
  // A file missing from the first folder is still found in the next one.
  EXPECT_EQ(files.fullPathForFilename("only_shipped.png"), resources + "only_shipped.png");
  EXPECT_TRUE(files.isFileExist("only_shipped.png"));

  // A folder is not a file, and absolute names bypass the search paths.
  EXPECT_FALSE(files.isFileExist("config"));
  EXPECT_TRUE(files.isFileExist(resources + "only_shipped.png"));
  EXPECT_FALSE(files.isFileExist(dir.path() + "only_shipped.png"));

  LogCapture capture;
  EXPECT_FALSE(files.getContents("missing.xml", text));
  // A failed read empties the output, so the text of the earlier successful read cannot be
  // mistaken for this file's.
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(capture.contains("missing.xml"));
  EXPECT_EQ(files.fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, SoundSearchPathsServeOnlySoundFiles) {
  const std::string resources = dir.path() + "Resources/";
  const std::string pack = dir.path() + "pack";
  for (const char* name : {"sound/effect/click.ogg", "config/main_config.xml", "start.json"}) {
    TempDir::writeFile(resources + name, "shipped");
    TempDir::writeFile(pack + "/" + name, "pack");
  }
  TempDir::writeFile(resources + "sound/only_shipped.ogg", "shipped");
  files.setSearchPaths({resources});
  files.setSoundSearchPaths({pack});

  EXPECT_EQ(files.fullPathForFilename("sound/effect/click.ogg"), pack + "/sound/effect/click.ogg");
  // A sound that the pack lacks falls back to the ordinary search paths.
  EXPECT_EQ(files.fullPathForFilename("sound/only_shipped.ogg"),
            resources + "sound/only_shipped.ogg");
  // Everything else, and names that climb out of "sound/", ignore the pack.
  EXPECT_EQ(files.fullPathForFilename("config/main_config.xml"),
            resources + "config/main_config.xml");
  EXPECT_EQ(files.fullPathForFilename("start.json"), resources + "start.json");
  // The name starts with "sound/" but leads out of it, so the prefix alone must not select the
  // pack. The path comes back with its ".." still in it.
  EXPECT_EQ(files.fullPathForFilename("sound/../config/main_config.xml"),
            resources + "sound/../config/main_config.xml");

  files.setSoundSearchPaths({});
  EXPECT_EQ(files.fullPathForFilename("sound/effect/click.ogg"),
            resources + "sound/effect/click.ogg");
}

TEST_F(FileUtilsTest, WritableFolderFollowsXdgDataHomeThenHome) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "xdg").c_str());
    // SetUp() has already reset the utilities, but under the old environment. Resetting again
    // makes the folder be worked out from the variable just set.
    FileUtils::resetForTests();
    EXPECT_EQ(files.getWritablePath(), dir.path() + "xdg/ddz/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "xdg/ddz"));
  }
  // An unset variable and a relative path are treated alike: the XDG rules accept only absolute
  // paths, so both cases fall back to .local/share below HOME.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "relative/ignored"}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    ScopedEnv home("HOME", (dir.path() + "home").c_str());
    FileUtils::resetForTests();
    EXPECT_EQ(files.getWritablePath(), dir.path() + "home/.local/share/ddz/");
  }

  ASSERT_TRUE(files.setWritablePath(dir.path() + "moved"));
  EXPECT_EQ(files.getWritablePath(), dir.path() + "moved/");
}

TEST_F(FileUtilsTest, UncreatableWritableFolderIsReportedAndTheOldOneKept) {
  ASSERT_TRUE(files.setWritablePath(dir.path() + "good/"));
  TempDir::writeFile(dir.path() + "plainfile", "x");
  LogCapture capture;
  // A folder cannot be created below a regular file, so this fails whatever the user's rights are.
  EXPECT_FALSE(files.setWritablePath(dir.path() + "plainfile/sub/"));
  EXPECT_FALSE(capture.lines().empty());
  EXPECT_EQ(files.getWritablePath(), dir.path() + "good/");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFilesAndFailsCleanly) {
  const std::string path = dir.path() + "data.bin";
  // The length is given because the text contains a zero byte; without it the string would end
  // after the "a". It counts a, zero, b, line feed and c.
  const std::string binary("a\0b\nc", 5);
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, "old"));
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, binary));
  EXPECT_EQ(TempDir::readFile(path), binary);

  // The target's parent is a regular file: nothing can be written, even as root.
  LogCapture capture;
  EXPECT_FALSE(FileUtils::writeFileAtomically(path + "/inner", "new"));
  EXPECT_TRUE(capture.contains("data.bin"));
  // The failed write must leave the existing file's bytes as they were.
  EXPECT_EQ(TempDir::readFile(path), binary);
  // Only the file itself is left: no temporary files behind.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace engine

// The protected store: secrets round-trip encrypted, a plain value is migrated, the key
// file is private, and values that do not open are handled without losing anything.
#include "base/CProtectedStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"
#include "base/CFileSecretKeySource.h"
#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace {

const char* const kKey = "81A59A39-71D7-4A5B-A0E6-975318D2D9D0";
const char* const kDigest = "0cc175b9c0f1b6a831c399e269772661";

class CProtectedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(folder_.path()));
    engine::KeyValueStore::resetForTests();
    CProtectedStore::ResetForTests();
  }
  void TearDown() override {
    CProtectedStore::ResetForTests();
    engine::KeyValueStore::resetForTests();
    engine::FileUtils::resetForTests();
  }
  std::string KeyFile() const { return folder_.path() + CFileSecretKeySource::kDefaultFileName; }
  CProtectedStore* store() { return CProtectedStore::getInstance(); }

  TempFolder folder_;
};

TEST_F(CProtectedStoreTest, RoundTripStoresNoPlainTextAndSurvivesARestart) {
  engine::LogCapture log;
  ASSERT_TRUE(store()->SaveSecret(kKey, kDigest));
  const std::string stored = loadDataByKey(kKey);
  EXPECT_TRUE(CProtectedStore::IsProtected(stored));
  EXPECT_EQ(stored.find(kDigest), std::string::npos);
  EXPECT_EQ(store()->LoadSecret(kKey), kDigest);

  // Two writes of one secret differ (fresh nonce) and both open.
  ASSERT_TRUE(store()->SaveSecret(kKey, kDigest));
  EXPECT_NE(loadDataByKey(kKey), stored);

  // A new run reads the store file and the key file again.
  engine::KeyValueStore::resetForTests();
  CProtectedStore::ResetForTests();
  EXPECT_EQ(store()->LoadSecret(kKey), kDigest);
  EXPECT_EQ(store()->LoadSecret("missing"), "");
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kDigest), std::string::npos);
}

TEST_F(CProtectedStoreTest, KeyFileIsCreatedOnFirstUseOwnerOnly) {
  struct stat st {};
  ASSERT_NE(::stat(KeyFile().c_str(), &st), 0);
  ASSERT_TRUE(store()->SaveSecret(kKey, kDigest));
  ASSERT_EQ(::stat(KeyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  // A key file opened up by someone is narrowed again and still used.
  ASSERT_EQ(::chmod(KeyFile().c_str(), 0644), 0);
  CProtectedStore::ResetForTests();
  EXPECT_EQ(store()->LoadSecret(kKey), kDigest);
  ASSERT_EQ(::stat(KeyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CProtectedStoreTest, PlainValueIsReadAndRewrittenProtected) {
  ASSERT_TRUE(saveDataByKeyValue(kKey, kDigest));
  EXPECT_EQ(store()->LoadSecret(kKey), kDigest);
  const std::string stored = loadDataByKey(kKey);
  EXPECT_TRUE(CProtectedStore::IsProtected(stored));
  EXPECT_EQ(store()->LoadSecret(kKey), kDigest);
}

TEST_F(CProtectedStoreTest, ValuesThatDoNotOpenReadEmptyAndStayStored) {
  ASSERT_TRUE(store()->SaveSecret(kKey, kDigest));
  const std::string good = loadDataByKey(kKey);
  std::string flipped = good;
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
  const std::string cases[] = {
      flipped,                                  // cipher text or tag changed
      std::string(CProtectedStore::kPrefix),    // nothing after the prefix
      std::string(CProtectedStore::kPrefix) + "not base64!",
      std::string(CProtectedStore::kPrefix) + "QUJD",  // shorter than nonce and tag
  };
  for (const std::string& damaged : cases) {
    SCOPED_TRACE(damaged);
    ASSERT_TRUE(saveDataByKeyValue(kKey, damaged));
    EXPECT_EQ(store()->LoadSecret(kKey), "");
    EXPECT_EQ(loadDataByKey(kKey), damaged);
  }

  // A value moved under another key does not open there.
  ASSERT_TRUE(saveDataByKeyValue("other", good));
  EXPECT_EQ(store()->LoadSecret("other"), "");

  // A damaged key file is kept aside; the old value cannot open, new ones work.
  ASSERT_TRUE(saveDataByKeyValue(kKey, good));
  folder_.Write(CFileSecretKeySource::kDefaultFileName, "short");
  CProtectedStore::ResetForTests();
  EXPECT_EQ(store()->LoadSecret(kKey), "");
  EXPECT_EQ(folder_.Read(std::string(CFileSecretKeySource::kDefaultFileName) + ".damaged"),
            "short");
  ASSERT_TRUE(store()->SaveSecret(kKey, kDigest));
  EXPECT_EQ(store()->LoadSecret(kKey), kDigest);
}

// A platform key source that has no key: nothing is stored, nothing opens.
class NoKeySource : public CSecretKeySource {
 public:
  bool GetKey(Key&) override { return false; }
};

TEST_F(CProtectedStoreTest, WithoutAKeyNothingIsStoredInTheClear) {
  ASSERT_TRUE(store()->SaveSecret(kKey, kDigest));
  store()->SetKeySource(std::make_unique<NoKeySource>());
  EXPECT_FALSE(store()->SaveSecret("another", kDigest));
  EXPECT_EQ(loadDataByKey("another"), "");
  EXPECT_EQ(store()->LoadSecret(kKey), "");
}

}  // namespace

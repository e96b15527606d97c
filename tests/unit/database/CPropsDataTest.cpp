// The props data: remaining amounts, the credit, the configuration from the remote
// configuration's JSON, display names from the language table, logout.
#include "CGamePlayerFixture.h"
#include "database/CPropsData.h"
#include "engine/core/Json.h"

namespace {

// The props object is shared between tests, so it is reset on both sides of each one. Otherwise a
// list set here would still answer the queries of the next test.
class PropsDataTest : public sessiontest::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    CPropsData::ResetForTests();
  }
  void TearDown() override {
    SessionFixture::TearDown();
    CPropsData::ResetForTests();
  }
  CPropsData* D() { return CPropsData::getInstance(); }
};

TEST_F(PropsDataTest, RemainTimesAndCredit) {
  // Pairs of prop id and remaining amount. Id 224 is listed twice, with 0 first, so the horn
  // counts as used up although a later entry has 9 left.
  D()->setUserProps({{224, 0}, {224, 9}, {2, 30}});
  EXPECT_EQ(D()->getPropsRemainTimes(224), 0);  // the first entry counts
  EXPECT_FALSE(D()->OnUserCanUsesHorn());
  EXPECT_TRUE(D()->isVIP());
  EXPECT_EQ(D()->getVipRemainTimes(), 30);
  EXPECT_FALSE(D()->isHasJPQ());
  EXPECT_EQ(D()->getPropsRemainTimes(99), 0);
  player()->m_lCredit = 4321;
  // The credit is answered from the player's m_lCredit and not from the props list, which is why
  // containProps() still denies it.
  EXPECT_EQ(D()->getPropsRemainTimes(CPropsData::kPropCredit), 4321);
  EXPECT_FALSE(D()->containProps(CPropsData::kPropCredit));
  D()->requestProps();
  ASSERT_EQ(recorder_.sent().size(), 1u);
  EXPECT_EQ(recorder_.sent()[0].main, 203);
  EXPECT_EQ(recorder_.sent()[0].sub, 2);
  EXPECT_TRUE(recorder_.sent()[0].body.empty());
}

TEST_F(PropsDataTest, ConfigurationListAndDescriptions) {
  // The first entry fills the fields checked below; the second has just an id and a name, so
  // missing members must not keep an entry out of the list.
  auto doc = engine::parseJson(
      R"([{"PropType":6,"PropID":224,"utp":1,"yuxian":true,"TaskID":3,"PropName":"horn",)"
      R"("Description":"say it","when":"now"},{"PropID":2,"PropName":"vip"}])");
  ASSERT_NE(doc, nullptr);
  D()->setPropsConfigList(*doc);
  ASSERT_EQ(D()->getPropsConfigList().size(), 2u);
  const tagPropConfig horn = D()->getPropDescription(224);
  EXPECT_EQ(horn.nPropType, 6);
  EXPECT_TRUE(horn.bYuxian);
  EXPECT_EQ(horn.nTaskID, 3);
  EXPECT_EQ(horn.strDescription, "say it");
  EXPECT_EQ(horn.strWhen, "now");
  EXPECT_EQ(D()->getPropDescription(2).strPropName, "vip");
  // An unknown id gives an empty description rather than an error, so callers have to look at its
  // contents.
  EXPECT_TRUE(D()->getPropDescription(5).strPropName.empty());
  auto notArray = engine::parseJson(R"({"PropID":1})");
  D()->setPropsConfigList(*notArray);
  EXPECT_EQ(D()->getPropsConfigList().size(), 2u);  // left as it was

  // Gives the logout something to clear in both lists; the configuration list still holds its two
  // entries.
  D()->setUserProps({{2, 1}});
  CMessageCenter::getInstance()->Notify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
  EXPECT_TRUE(D()->getUserProps().empty());
  EXPECT_TRUE(D()->getPropsConfigList().empty());
}

TEST_F(PropsDataTest, PropNamesFromLanguageTexts) {
  CGlobal* g = CGlobal::getInstance();
  ASSERT_EQ(g->GetText("NL_Chips"), "%d\xe4\xb8\x87\xe9\x87\x91\xe5\xb8\x81");
  // The amount is shown in units of ten thousand with the remainder dropped: 25000 / 10000 gives
  // the 2 that replaces %d.
  EXPECT_EQ(D()->GetPropNameByType(0, 25000), "2\xe4\xb8\x87\xe9\x87\x91\xe5\xb8\x81");
  // The literal is split before the 7 because a hexadecimal escape takes in as many hexadecimal
  // digits as follow. Joined, the digit would become part of the last escape.
  EXPECT_EQ(D()->GetPropNameByType(5, 7),
            "VIP\xe4\xbc\x9a\xe5\x91\x98"
            "7\xe5\xa4\xa9");
  // Six bytes of text and the digit make 7; the wording after the number is not checked.
  EXPECT_EQ(D()->GetPropNameByType(6, 3).substr(0, 7),
            "\xe5\x96\x87\xe5\x8f\xad"
            "3");
  EXPECT_EQ(D()->GetPropNameByType(9, 3), g->GetText("NL_Chips"));  // unformatted
}

}  // namespace

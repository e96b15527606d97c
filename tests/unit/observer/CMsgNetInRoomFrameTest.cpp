// The room handler beside the user list: game-frame option, props and orders, room system
// messages, tasks of main 14, task tips and the sign-up answers of main 43.
#include <algorithm>

#include "CMsgNetInRoomTestFixture.h"
#include "database/CGameConfigFlags.h"

namespace roomtest {
namespace {

// Builds the body of a props answer: a four-byte head with the number of pairs in its first two
// bytes, then eight bytes for each pair. The first number of a pair is the prop id and the second
// its time or amount, so {2, 86400} reads back as VIP seconds and {224, 5} as five horns. Three
// pairs give 4 + 3 * 8 = 28 bytes; an empty list gives four zero bytes, which is still a full
// answer.
Bytes PropsBody(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  Bytes body(4, 0);
  prototest::PutU16(body, 0, static_cast<uint16_t>(pairs.size()));
  for (const auto& p : pairs) {
    prototest::Append(body, &p.first, 4);
    prototest::Append(body, &p.second, 4);
  }
  return body;
}

TEST_F(RoomFixture, OptionSetsGameStatusAndOrdersAreKept) {
  CMD_GF_Option option{};
  option.bGameStatus = 101;
  ASSERT_TRUE((Deliver<23, 100>(option)));
  EXPECT_EQ(Game()->m_bGameStatus, 101);

  // The two initialisers differ so that a swap would show: 88 must end as the order id, 224 as the
  // bought prop and also as the value of the notification.
  CMD_GF_FinishOrder finished{88, 224};
  ASSERT_TRUE((Deliver<203, 1000>(finished)));
  EXPECT_EQ(CRetData::g_orderid, 88);
  EXPECT_EQ(CRetData::g_buy_prop, 224);
  ASSERT_EQ(recorder_.posted().size(), 1u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_ORDER_FINISHED);
  EXPECT_EQ(recorder_.posted()[0].value, 224u);

  // Order id 0 means the order was not created. The fields of CRetData are written in both rounds,
  // even with id 0; only the notification differs. The recorder is cleared in each round because
  // the ids are compared as a whole list.
  for (int32_t orderId : {0, 91}) {
    recorder_.Clear();
    CMD_GF_CreateOrder created{};
    created.lOrderID = orderId;
    created.lPropID = 2;
    created.cbPayType = 3;
    ASSERT_TRUE((Deliver<203, 1001>(created)));
    EXPECT_EQ(CRetData::g_orderid, orderId);
    EXPECT_EQ(CRetData::g_PayType, 3);
    EXPECT_EQ(CRetData::g_buy_prop, 2);
    EXPECT_EQ(recorder_.ids(), (std::vector<EN_NOTIFY_ID>{orderId != 0 ? EN_NOTIFY_ORDER_CREATED
                                                                       : EN_NOTIFY_ORDER_FAILED}));
  }
}

TEST_F(RoomFixture, PropsAnswerReplacesPropsAndMarksVip) {
  CPropsData* props = CPropsData::getInstance();
  // The stage has to be set before the delivery, since the third notification depends on it: a
  // prop notice here, the ready signal in the room case below.
  CAppStatus::App()->SetLoginStage(CAppStatus::kStagePlaza);
  ASSERT_TRUE(DeliverBody(203, 102, PropsBody({{24, 3600}, {2, 86400}, {224, 5}})));
  EXPECT_TRUE(props->isHasJPQ());
  EXPECT_TRUE(props->isVIP());
  EXPECT_EQ(props->getHornNumber(), 5);
  EXPECT_GT(props->getCurrentTimeSecond(), 0);
  EXPECT_EQ(props->getCurrVipTimeSeds(), 86400);
  EXPECT_TRUE(CGameConfigFlags::getInstance()->isVipSeen());
  EXPECT_TRUE(CGameConfigFlags::getInstance()->isVipNoticePending());
  EXPECT_EQ(recorder_.ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_PRIVILEGE_INFO, EN_NOTIFY_PROPS_CHANGED,
                                       EN_NOTIFY_PROP_NOTICE}));

  // Count 0 empties the props and still posts; in a room with a rejoin server set the
  // notice gives way to the ready signal.
  recorder_.Clear();
  // Lowered by hand so that the last check can tell a newly raised notice from the one left by the
  // first answer. The seen flag is left as it is.
  CGameConfigFlags::getInstance()->setVipNoticePending(false);
  CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
  CAppStatus::App()->SetRejoinServer(kServer);
  ASSERT_TRUE(DeliverBody(203, 102, PropsBody({})));
  EXPECT_TRUE(props->getUserProps().empty());
  EXPECT_FALSE(props->isVIP());
  EXPECT_EQ(recorder_.ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_PRIVILEGE_INFO, EN_NOTIFY_PROPS_CHANGED,
                                       EN_NOTIFY_PROPS_READY}));
  // The VIP prop seen again does not raise the notice again.
  ASSERT_TRUE(DeliverBody(203, 102, PropsBody({{2, 10}})));
  EXPECT_FALSE(CGameConfigFlags::getInstance()->isVipNoticePending());
}

TEST_F(RoomFixture, RoomSystemMessageIsQueuedAsConvertedPlainText) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  const Bytes text = prototest::Text("\xcf\xb5\xcd\xb3");  // GBK text
  // The head is six bytes: the type at offset 2, the text length at offset 4, and the first two
  // bytes left at zero. The length counts the bytes of the GBK text before conversion; its two
  // characters take four bytes there and come out as six bytes of UTF-8 in the queue.
  Bytes body(6, 0);
  prototest::PutU16(body, 2, 1000);  // type 1000, but a room message's code is 0
  prototest::PutU16(body, 4, static_cast<uint16_t>(text.size()));
  body.insert(body.end(), text.begin(), text.end());
  ASSERT_TRUE(DeliverBody(12, 100, body));
  CSystemMsgManager* queue = CSystemMsgManager::getInstance();
  EXPECT_EQ(queue->GetMsgQueueSize(), 1u);
  EXPECT_EQ(queue->m_wCurType, 1000);
  EXPECT_EQ(queue->m_strCurMsg, "\xe7\xb3\xbb\xe7\xbb\x9f");
  ASSERT_EQ(recorder_.posted().size(), 1u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_SYSTEM_MESSAGE);
  EXPECT_EQ(recorder_.posted()[0].value, 0u);
}

TEST_F(RoomFixture, NewTaskListRefreshAndErrors) {
  CTaskData* tasks = CTaskData::getInstance();
  // The list is a set of parallel arrays, and one index across them makes one task: index 0 is
  // task 31 with "a", 3, "r1", 1, 0 and tp 1. A negative payScore is stored without its sign, so
  // -5 becomes 5.
  const std::string list =
      R"({"payScore":[-5,7],"TaskID":[31,32],"Context":["a","b"],"RequestNum":[3,4],)"
      R"("reward":["r1","r2"],"Num":[1,2],"states":[0,3],"tp":[1,0]})";
  Bytes body(2, 0);
  prototest::PutU16(body, 0, static_cast<uint16_t>(list.size()));
  prototest::Append(body, list.data(), list.size());
  ASSERT_TRUE(DeliverBody(14, 129, body));
  ASSERT_EQ(tasks->GetNewTaskList().size(), 2u);
  EXPECT_EQ(recorder_.ids(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_MISSION_INFO}));
  // The task is looked up by id, so the test does not depend on the order in which the list is
  // kept. The position is needed later, as the refresh posts it as its value.
  int index = -1;
  for (size_t i = 0; i < tasks->GetNewTaskList().size(); ++i) {
    const tagNewTaskData& t = tasks->GetNewTaskList()[i];
    if (t.taskId == 31) {
      index = static_cast<int>(i);
      EXPECT_EQ(t.payScore, 5);
      EXPECT_EQ(t.context, "a");
      EXPECT_EQ(t.tp, 1);
    }
  }
  // Stops the test if task 31 was not found, because the index is used as a subscript below.
  ASSERT_GE(index, 0);

  // One task refreshed: the matching entry takes the seven values, its "tp" stays.
  auto refresh = [&](int32_t result, int32_t taskId, const std::string& json) {
    // The body is the result, the task id and then the JSON up to the end of the packet, with no
    // length field, unlike the whole list, which has a two-byte length in front. A refusal with
    // empty text is just the eight bytes.
    Bytes b(8, 0);
    prototest::PutU32(b, 0, static_cast<uint32_t>(result));
    prototest::PutU32(b, 4, static_cast<uint32_t>(taskId));
    prototest::Append(b, json.data(), json.size());
    return DeliverBody(14, 114, b);
  };
  recorder_.Clear();
  // The values are read by position: payScore, task id, context, requestNum, reward, num, states.
  // Here too the sign is dropped, so -9 becomes 9.
  ASSERT_TRUE(refresh(0, 31, R"([-9,31,"new",6,"rw",2,1])"));
  // This reference points into the task list, so it must not be used after the next whole list is
  // delivered, which empties the list.
  const tagNewTaskData& t = tasks->GetNewTaskList()[index];
  EXPECT_EQ(t.payScore, 9);
  EXPECT_EQ(t.context, "new");
  EXPECT_EQ(t.requestNum, 6);
  EXPECT_EQ(t.reward, "rw");
  EXPECT_EQ(t.num, 2);
  EXPECT_EQ(t.states, 1);
  EXPECT_EQ(t.tp, 1);
  ASSERT_EQ(recorder_.posted().size(), 1u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_MISSION_ITEM);
  EXPECT_EQ(recorder_.posted()[0].value, static_cast<unsigned int>(index));

  recorder_.Clear();
  // An unknown task id is passed over silently: after both calls there is one error box, and it
  // belongs to code 17.
  ASSERT_TRUE(refresh(0, 999, R"([1,999,"x",1,"y",1,1])"));  // no such entry
  ASSERT_TRUE(refresh(17, 31, ""));                          // refused: error box only
  EXPECT_TRUE(recorder_.posted().empty());
  ASSERT_EQ(prompt()->Entries().size(), 1u);
  EXPECT_EQ(prompt()->Entries()[0].text, CGlobal::getInstance()->GetError(17));

  // A list that does not parse: error box of code 9999, the list empty, the notice posted.
  Bytes bad(2, 0);
  // The length matches the three bytes that follow, so it is the JSON parsing that fails and not
  // the framing.
  prototest::PutU16(bad, 0, 3);
  prototest::Append(bad, "{x:", 3);
  ASSERT_TRUE(DeliverBody(14, 129, bad));
  EXPECT_TRUE(tasks->GetNewTaskList().empty());
  // Clearing the recorder does not clear the prompt, so the box from the refused refresh is still
  // entry 0 and the new one is entry 1.
  ASSERT_EQ(prompt()->Entries().size(), 2u);
  EXPECT_EQ(prompt()->Entries()[1].text, CGlobal::getInstance()->GetError(9999));
  // Without this check the comparison above would also pass if code 9999 had no text at all.
  EXPECT_FALSE(prompt()->Entries()[1].text.empty());
  EXPECT_EQ(recorder_.ids(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_MISSION_INFO}));
}

TEST_F(RoomFixture, TaskRecordsUserStateResultsAndTips) {
  CTaskData* tasks = CTaskData::getInstance();
  // Packs a 32-bit count and then the raw records, and delivers them as one answer.
  auto records = [&](const std::vector<tagTaskData>& items) {
    Bytes b(4, 0);
    prototest::PutU32(b, 0, static_cast<uint32_t>(items.size()));
    for (const tagTaskData& r : items) prototest::Append(b, &r, sizeof(r));
    return DeliverBody(14, 200, b);
  };
  tagTaskData a{};
  a.dwTaskID = 101;
  a.cbTaskGroup = 4;
  tagTaskData b = a;
  b.dwTaskID = 102;
  b.cbTaskGroup = 20;
  ASSERT_TRUE(records({a}));
  ASSERT_TRUE(records({b}));  // appended after the first
  // An empty answer leaves the stored records alone, so the count stays 2, but it still posts a
  // notification.
  ASSERT_TRUE(records({}));
  EXPECT_EQ(tasks->GetTaskRecordCount(), 2);
  ASSERT_EQ(recorder_.posted().size(), 3u);
  EXPECT_EQ(recorder_.posted()[0].value, 4u);  // the group byte of the last record
  EXPECT_EQ(recorder_.posted()[1].value, 20u);
  EXPECT_EQ(recorder_.posted()[2].value, 0u);  // no records
  for (const auto& p : recorder_.posted()) EXPECT_EQ(p.id, EN_NOTIFY_MISSION_LIST);

  recorder_.Clear();
  CMD_GP_OperateResult op{};
  op.lResult = 6;
  ASSERT_TRUE((Deliver<14, 108>(op)));
  ASSERT_EQ(recorder_.posted().size(), 1u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_MISSION_REWARD);
  EXPECT_EQ(recorder_.posted()[0].value, 6u);

  recorder_.Clear();
  // The body has a fixed size of 1028 bytes whatever the count says. The count is at offset 0, the
  // first task id at offset 4 and its state byte at offset 8; the rest stays zero.
  Bytes state(1028, 0);
  prototest::PutU32(state, 0, 1);
  prototest::PutU32(state, 4, 131500);
  state[8] = 2;
  ASSERT_TRUE(DeliverBody(14, 201, state));
  EXPECT_EQ(tasks->GetUserTaskCount(), 1);
  EXPECT_EQ(tasks->GetUserTaskStates()[0].lTaskID, 131500);
  // (the task data itself answers the notice with posts of its own)
  const std::vector<EN_NOTIFY_ID> ids = recorder_.ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), EN_NOTIFY_USER_TASK_DATA), ids.end());

  recorder_.Clear();
  // The tips are pairs of 32-bit numbers with no count in front, so their number follows from the
  // body length: 16 bytes make two tips.
  Bytes tips(16, 0);
  prototest::PutU32(tips, 0, 7200);
  prototest::PutU32(tips, 4, 2);
  prototest::PutU32(tips, 8, 131500);
  prototest::PutU32(tips, 12, 1);
  ASSERT_TRUE(DeliverBody(201, 109, tips));
  EXPECT_EQ(tasks->GetTaskTips().size(), 2u);
  EXPECT_TRUE(tasks->checkFirstRechargeEnd());
  EXPECT_EQ(recorder_.ids(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_TASK_TIPS}));
  recorder_.Clear();
  // An empty body therefore means no tips. It clears the stored ones without posting, whereas a
  // props answer with count 0 does post.
  ASSERT_TRUE(DeliverBody(201, 109, {}));
  EXPECT_TRUE(tasks->GetTaskTips().empty());
  EXPECT_TRUE(recorder_.posted().empty());
}

TEST_F(RoomFixture, MatchSignUpAndMatchRoomRecords) {
  CMD_GP_MatchSignUpResult result{};
  result.lSignedUp = 1;
  result.lResult = 1;
  result.lMatchID = 55;
  ASSERT_TRUE((Deliver<43, 101>(result)));
  EXPECT_TRUE(Game()->IsMatchSignedUp(55));
  EXPECT_EQ(recorder_.ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_MATCH_SIGNUP_RESULT, EN_NOTIFY_MATCH_101}));

  recorder_.Clear();
  // The same record is sent again for match 55, now with the signed-up flag at 0. The earlier
  // sign-up must survive, which shows that a refused result does not apply its flag.
  result.lResult = 8;  // refused: its error text, nothing else
  result.lSignedUp = 0;
  ASSERT_TRUE((Deliver<43, 101>(result)));
  EXPECT_TRUE(Game()->IsMatchSignedUp(55));
  EXPECT_TRUE(recorder_.posted().empty());
  ASSERT_EQ(prompt()->Entries().size(), 1u);
  EXPECT_EQ(prompt()->Entries()[0].text, CGlobal::getInstance()->GetError(8));

  // Only records of the client's channel (1007 in the fixture) with a match id are kept.
  for (int32_t channel : {1007, 1008}) {
    CMD_GP_MatchRoomInfo info{};
    // The channel number doubles as the match id, so the key left in the map tells which of the
    // two records was kept.
    info.dwMatchID = static_cast<uint32_t>(channel);
    info.lChannelID = channel;
    Bytes body;
    prototest::Append(body, &info, 64);  // a shorter record is zero-filled
    ASSERT_TRUE(DeliverBody(43, 103, body));
  }
  EXPECT_EQ(Game()->m_mapMatchRoom.size(), 1u);
  EXPECT_EQ(Game()->m_mapMatchRoom.count(1007), 1u);
}

}  // namespace
}  // namespace roomtest

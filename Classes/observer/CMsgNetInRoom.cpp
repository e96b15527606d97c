/*
 * Receives the server messages of a game room and turns them into changes of the shared models and
 * notifications for the screens. Notify picks a handler by main command, the handler picks a case
 * by sub command, and a checked cast gives access to the body before anything is read from it.
 * What a message carries is written into singletons such as the table model, MatchData, CTaskData
 * and CPropsData first and announced afterwards, because the notifications themselves carry just
 * one number. The handler object exists while StartReceive calls outnumber StopReceive calls, so
 * the two have to be paired.
 */
#include "observer/CMsgNetInRoom.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CUserPrompt.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "database/CAppStatus.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CRetData.h"
#include "database/CSystemMsgManager.h"
#include "database/CTaskData.h"
#include "database/MatchData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/RoomRecvMessages.h"

namespace {

// Owned by this class: created in StartReceive, deleted in StopReceive or ResetForTests, and null
// in between.
CMsgNetInRoom* g_instance = nullptr;
constexpr unsigned int kAll = 0xFFFFFFFFu;  // the value -1 of the match notifications

// The command numbers are part of the type, so a cast to Fixed also checks which message was
// built: the same body under another pair of numbers is a different class and gives null.
template <typename T, unsigned short kMain, unsigned short kSub>
using Fixed = net_recv::CSingleTypeNetRecvMessage<T, kMain, kSub>;

// No data pointer is attached, only the number, so anything else a listener needs must be in a
// model before this is called.
void Post(EN_NOTIFY_ID id, unsigned int value = 0) {
  CMessageCenter::SendNotify(CNotification::Create(id, nullptr, false, value));
}

void ShowError(int code) {
  GetUserPrompt()->ShowMessageBox(CGlobal::getInstance()->GetError(code));
}

// The argument must be a terminated, non-null text, since std::string reads it up to the first
// zero byte.
std::string Utf8(const char* gbk) {
  std::string text = gbk;
  GBKToUTF8(text);
  return text;
}

// A message whose class does not fit its sub command is logged and left alone.
template <typename T>
const T* As(const CNetMsg* msg, const char* name) {
  // msg itself must not be null, because the log line below reads its command numbers; Notify
  // drops null messages before any handler runs. Callers have to test the result.
  const T* typed = dynamic_cast<const T*>(msg);
  if (typed == nullptr) {
    engine::log("room message (%d,%d) is not a %s", msg->wMainCmdID, msg->wSubCmdID, name);
  }
  return typed;
}

// JSON values read by position: numbers, or texts holding numbers.
int JsonIntAt(const rapidjson::Value& array, rapidjson::SizeType i) {
  // Whatever cannot be read as a number gives 0, so callers need no checks of their own: "12"
  // gives 12, 3.7 gives 3, and "abc", null or a position past the end gives 0.
  if (!array.IsArray() || i >= array.Size()) return 0;
  const rapidjson::Value& v = array[i];
  if (v.IsInt()) return v.GetInt();
  if (v.IsNumber()) return static_cast<int>(v.GetDouble());
  if (v.IsString()) return std::atoi(v.GetString());
  return 0;
}

std::string JsonTextAt(const rapidjson::Value& array, rapidjson::SizeType i) {
  // Unlike JsonIntAt there is no conversion: a number in a text position gives an empty text.
  if (!array.IsArray() || i >= array.Size() || !array[i].IsString()) return std::string();
  return std::string(array[i].GetString(), array[i].GetStringLength());
}

}  // namespace

// StartReceive calls that have not yet been matched by a StopReceive.
int CMsgNetInRoom::receiveCalls_ = 0;

CMsgNetInRoom::CMsgNetInRoom() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_IN_NET_MSG, this);
}

CMsgNetInRoom::~CMsgNetInRoom() {
  // The message centre was given this pointer in the constructor, so it must be taken back before
  // the object goes away.
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_IN_NET_MSG, this);
}

void CMsgNetInRoom::StartReceive() {
  // Only the first call creates the handler; a second one would be registered as another listener
  // and apply each message twice.
  if (g_instance == nullptr) g_instance = new CMsgNetInRoom();
  ++receiveCalls_;
}

void CMsgNetInRoom::StopReceive() {
  // A surplus call is ignored. Counting down to -1 would let the next StartReceive end at 0 with a
  // live handler, and the matching StopReceive would then not delete it.
  if (receiveCalls_ == 0) return;
  if (--receiveCalls_ == 0) {
    delete g_instance;
    g_instance = nullptr;
  }
}

CMsgNetInRoom* CMsgNetInRoom::Instance() { return g_instance; }

void CMsgNetInRoom::ResetForTests() {
  delete g_instance;
  g_instance = nullptr;
  receiveCalls_ = 0;
  MatchData::Instance()->ResetForTests();
}

void CMsgNetInRoom::Notify(CNotification* notification) {
  // The id is tested before the data pointer is cast, as only this notification is known to carry
  // a CNetMsg.
  if (notification == nullptr || notification->id != EN_NOTIFY_IN_NET_MSG) return;
  CAppStatus::App()->LinkIfEmpty(CGamePlayer::getInstance(), CLandlordGame::Game());
  const auto* msg = static_cast<const CNetMsg*>(notification->data);
  if (msg == nullptr) return;
  switch (msg->wMainCmdID) {
    case 7:
      MainCmd_Logon(msg);
      break;
    case 8:
      MainCmd_User(msg);
      break;
    case 9:
      MainCmd_Info(msg);
      break;
    case 12:
      MainCmd_System(msg);
      break;
    case 14:
      MainCmd_Task(msg);
      break;
    // These four mains share one handler, which separates them by sub command.
    case 23:
    case 24:
    case 25:
    case 203:
      MainCmd_GameFrame(msg);
      break;
    case 43:
      MainCmd_Match(msg);
      break;
    case 100:
      MainCmd_LoginRoom(msg);
      break;
    case 201:
      MainCmd_TaskTips(msg);
      break;
    // Main 17 ends here without effect; CMsgNetInDDZ listens to the same notification and applies
    // it.
    default:
      break;
  }
}

// ---- Main 100: the gateway's answer to a room login ----------------------------------------

void CMsgNetInRoom::MainCmd_LoginRoom(const CNetMsg* msg) {
  if (msg->wSubCmdID == 100) {
    if (const auto* m = As<Fixed<CMD_GR_LoginRoomRet, 100, 100>>(msg, "room login answer")) {
      Post(EN_NOTIFY_LOGIN_ROOM_OK, m->body.wServerID);
    }
  } else if (msg->wSubCmdID == 101) {
    // The body is not looked at: a refusal is announced with the value 0 whatever it holds.
    Post(EN_NOTIFY_LOGIN_ROOM_FAILED, 0);
  }
}

// ---- Main 7: room logon --------------------------------------------------------------------

void CMsgNetInRoom::MainCmd_Logon(const CNetMsg* msg) {
  switch (msg->wSubCmdID) {
    case 100:
      engine::log("login game room success\n");
      break;
    case 101:
      if (const auto* m = As<net_recv::CGrLogonError>(msg, "CGrLogonError")) {
        engine::log("{logon to room}\terror: %d(%s)\n", m->head.lErrorCode,
                    Utf8(m->szText).c_str());
        engine::log("<: login game room fail\n");
      }
      break;
    case 102:
      engine::log("login success to game table, can play game later\n");
      // While this value is not 0, OnPropsAnswer posts EN_NOTIFY_PROPS_READY; clearing it ends
      // that.
      CAppStatus::App()->SetRejoinServer(0);
      break;
    default:
      break;
  }
}

// ---- Main 8: users -------------------------------------------------------------------------

void CMsgNetInRoom::MainCmd_User(const CNetMsg* msg) {
  CLandlordGame* game = CLandlordGame::Game();
  switch (msg->wSubCmdID) {
    case 100:
      if (const auto* m = As<net_recv::CGrUserCome>(msg, "CGrUserCome")) {
        engine::log("User Come[ID:%u,MS:%lld,T:%d,C:%d] ", m->body.dwUserID,
                    static_cast<long long>(m->body.llScore), m->body.wTableID, m->body.wChairID);
        game->UserComing(MakeUserData(*m, CGameConfigFlags::getInstance()->getVoicePackChoice()));
      }
      break;
    case 101:
      if (const auto* m = As<Fixed<CMD_GR_UserStatus, 8, 101>>(msg, "CMD_GR_UserStatus")) {
        const CMD_GR_UserStatus& s = m->body;
        engine::log(
            ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>SUB_GR_USER_STATUS userid=%u,wTableID=%d,"
            "wChairID=%d,cbUserStatus=%d",
            s.dwUserID, s.wTableID, s.wChairID, s.cbUserStatus);
        // Asked before UserStatusChange, so that it describes the state before this message
        // whatever the change does to the record. A status that finds no own record is applied to
        // the table model but does not reach OnOwnStatus.
        const bool ownRecordExisted = game->MeGameInfo() != nullptr;
        game->UserStatusChange(s);
        if (ownRecordExisted && s.dwUserID == CGamePlayer::getInstance()->CurrentUserID()) {
          OnOwnStatus(s.cbUserStatus);
        }
      }
      break;
    case 102:
      if (const auto* m = As<Fixed<CMD_GR_UserScore, 8, 102>>(msg, "CMD_GR_UserScore")) {
        game->UserScoreChange(m->body);
      }
      break;
    case 103:
      if (const auto* m = As<net_recv::CGrUserSitFailed>(msg, "CGrUserSitFailed")) {
        // Without an own record the sit state stays as it is; the refusal is logged either way.
        if (game->MeGameInfo() != nullptr) game->m_bSitState = CLandlordGame::kSitNone;
        engine::log("can't sit down > : %d(%s)\n", m->head.wErrorCode, Utf8(m->szText).c_str());
      }
      break;
    case 104:
      if (const auto* m = As<Fixed<CMD_GR_UserRight, 8, 104>>(msg, "CMD_GR_UserRight")) {
        game->UserRightChange(m->body);
      }
      break;
    case 105:
      if (const auto* m = As<Fixed<CMD_GR_MemberOrder, 8, 105>>(msg, "CMD_GR_MemberOrder")) {
        game->UserOrderChange(m->body);
      }
      break;
    case 106:
      if (const auto* m = As<Fixed<uint16_t, 8, 106>>(msg, "team count")) {
        // Sub command 106 sets the count and 107 adds one to it: a 106 with 4 followed by two 107
        // messages gives 6.
        game->m_dwTeamCount = m->body;
        engine::log("team count(%u)\n", game->m_dwTeamCount);
      }
      break;
    case 107:
      ++game->m_dwTeamCount;
      engine::log("team over (%u)\n", game->m_dwTeamCount);
      break;
    case 108:
      engine::log("teaming ......");
      break;
    default:
      break;
  }
}

void CMsgNetInRoom::OnOwnStatus(uint8_t status) {
  engine::log(" my status : %d", status);
  if (status == US_SIT) {
    // From this stage on OnPropsAnswer no longer posts EN_NOTIFY_PROP_NOTICE.
    CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
    CAppStatus::App()->heart_beat(0.0f);
    CLandlordGame::Game()->m_bSitState = CLandlordGame::kSitSeated;
  }
  // Stored before the notifications below, so that a listener asking MatchData already gets the
  // new status.
  MatchData::Instance()->SetOwnUserStatus(status);
  // US_MATCH_WAIT posts MATCH_USER 1 alone. US_SIT posts MATCH_USER 0, MATCH_SCORE 1 and
  // MATCH_WAIT 0, in this order. Every other status posts just MATCH_WAIT 0.
  if (status == US_MATCH_WAIT) {
    Post(EN_NOTIFY_MATCH_USER, 1);
  } else {
    if (status == US_SIT) {
      Post(EN_NOTIFY_MATCH_USER, 0);
      Post(EN_NOTIFY_MATCH_SCORE, 1);
    }
    Post(EN_NOTIFY_MATCH_WAIT, 0);
  }
  // US_ANSWER has already passed through the branch above and is also answered to the server with
  // message 8/3.
  if (status == US_ANSWER) (new net_send::CPureNetOutMessage<8, 3>())->SendSelfToNetwork();
}

// ---- Mains 9 and 12: room information and system messages ----------------------------------

void CMsgNetInRoom::MainCmd_Info(const CNetMsg* msg) {
  if (msg->wSubCmdID == 104) engine::log("%s:%d->room cofig over!\n", "CMsgNetInRoom", __LINE__);
}

void CMsgNetInRoom::MainCmd_System(const CNetMsg* msg) {
  if (msg->wSubCmdID != 100) return;
  const auto* m = As<net_recv::CGrMessage>(msg, "CGrMessage");
  if (m == nullptr) return;
  CMD_GF_Message entry;
  // Clears the whole entry, so the bytes behind a short text are 0 and nothing undefined is passed
  // on.
  std::memset(&entry, 0, sizeof(entry));
  entry.wType = m->head.wMessageType;
  entry.wWordA = 0xFFFF;
  entry.lCode = 0;
  entry.dwWordB = 0xFFFF;
  entry.wLength = m->head.wMessageLength;
  // At most 1024 bytes of text are copied; of a text of 1500 bytes the last 476 are dropped.
  const size_t n = m->textLength < 1024 ? m->textLength : 1024;
  std::memcpy(entry.szContent, m->szText, n);
  CSystemMsgManager::getInstance()->PushMsg(entry);
}

// ---- Main 14: tasks ------------------------------------------------------------------------

void CMsgNetInRoom::MainCmd_Task(const CNetMsg* msg) {
  CTaskData* tasks = CTaskData::getInstance();
  switch (msg->wSubCmdID) {
    case 108:
      if (const auto* m = As<Fixed<CMD_GP_OperateResult, 14, 108>>(msg, "operation result")) {
        // Sub commands 108 and 113 share this notification. The result travels as an unsigned
        // number, so -1 arrives as 0xFFFFFFFF and a listener must cast it back to see the sign.
        Post(EN_NOTIFY_MISSION_REWARD, static_cast<unsigned int>(m->body.lResult));
      }
      break;
    case 113:
      if (const auto* m = As<Fixed<CMD_GP_ReliefResult, 14, 113>>(msg, "relief result")) {
        Post(EN_NOTIFY_MISSION_REWARD, static_cast<unsigned int>(m->body.lResult));
      }
      break;
    case 114:
      OnTaskRefreshed(msg);
      break;
    case 129:
      OnNewTaskList(msg);
      break;
    case 200:
      if (const auto* m = As<net_recv::CGpTaskListRet>(msg, "CGpTaskListRet")) {
        for (const tagTaskListItem& item : m->items) {
          tagTaskData record;
          // The item is copied byte by byte into the model's record. The assertion compares the
          // sizes only, so a change to the fields of one struct has to be made in the same order
          // in the other.
          static_assert(sizeof(record) == sizeof(item), "task record sizes");
          std::memcpy(&record, &item, sizeof(record));
          tasks->AppendTaskRecord(record);
        }
        tasks->sortTaskArray();
        unsigned int group = 0;
        if (!m->items.empty()) {
          // The value is the byte at offset 9 of the last item in the order the server sent, which
          // sorting the model does not affect. An empty list gives 0.
          group = reinterpret_cast<const uint8_t*>(&m->items.back())[9];
        }
        Post(EN_NOTIFY_MISSION_LIST, group);
      }
      break;
    case 201:
      if (const auto* m = As<net_recv::CGpUserTaskRet>(msg, "CGpUserTaskRet")) {
        tasks->SetUserTaskState(m->body.lValue, m->body.cbTaskState, sizeof(m->body.cbTaskState));
        Post(EN_NOTIFY_USER_TASK_DATA, 0);
      }
      break;
    default:
      break;
  }
}

void CMsgNetInRoom::OnTaskRefreshed(const CNetMsg* msg) {
  const auto* m = As<net_recv::CGpTaskRefRet>(msg, "CGpTaskRefRet");
  if (m == nullptr) return;
  // The screen that asked makes its replace button usable again at once.
  const auto refused = static_cast<unsigned int>(m->head.lTaskID);
  // A refusal changes nothing in the list. The notification carries the id that was asked for, so
  // the screen can tell which entry it concerns.
  if (m->head.lResult != 0) {
    ShowError(m->head.lResult);
    Post(EN_NOTIFY_MISSION_ITEM_REFUSED, refused);
    return;
  }
  // A text that does not parse gives zeros and empty texts.
  std::unique_ptr<engine::JsonDocument> doc = engine::parseJson(m->szText);
  static const rapidjson::Value kEmpty(rapidjson::kArrayType);
  // values points into doc or to the static empty array, so doc must live until the last value has
  // been read.
  const rapidjson::Value& values = doc != nullptr && doc->IsArray() ? *doc : kEmpty;

  std::vector<tagNewTaskData>& list = CTaskData::getInstance()->GetNewTaskList();
  for (size_t index = 0; index < list.size(); ++index) {
    tagNewTaskData& entry = list[index];
    // The entry is looked up by the old task id, which is overwritten two lines below with the new
    // one from the text. The fields are then replaced in place; tp is not part of this answer and
    // keeps its value.
    if (entry.taskId != m->head.lTaskID) continue;
    entry.payScore = std::abs(JsonIntAt(values, 0));
    entry.taskId = JsonIntAt(values, 1);
    entry.context = JsonTextAt(values, 2);
    entry.requestNum = JsonIntAt(values, 3);
    entry.reward = JsonTextAt(values, 4);
    entry.num = JsonIntAt(values, 5);
    entry.states = JsonIntAt(values, 6);
    // The number posted is the position in the list, not the task id. It stays valid because the
    // list is not sorted again here.
    Post(EN_NOTIFY_MISSION_ITEM, static_cast<unsigned int>(index));
    return;
  }
  engine::log("CMsgNetInRoom: the replaced task %d is not in the daily list", m->head.lTaskID);
  // A task that is no longer in the list ends like a refusal, so the screen that asked still gets
  // an answer.
  Post(EN_NOTIFY_MISSION_ITEM_REFUSED, refused);
}

void CMsgNetInRoom::OnNewTaskList(const CNetMsg* msg) {
  const auto* m = As<net_recv::CGpReqTaskListRet>(msg, "CGpReqTaskListRet");
  if (m == nullptr) return;
  CTaskData* tasks = CTaskData::getInstance();
  std::vector<tagNewTaskData>& list = tasks->GetNewTaskList();
  // Emptied before the text is parsed: if parsing fails, the old tasks are gone, and
  // EN_NOTIFY_MISSION_INFO is still posted so that the screen shows the empty list.
  list.clear();
  std::string error;
  std::unique_ptr<engine::JsonDocument> doc = engine::parseJson(m->szText, &error);
  if (doc == nullptr || !doc->IsObject()) {
    engine::log("new task list: %s", doc == nullptr ? error.c_str() : "not an object");
    ShowError(9999);
    Post(EN_NOTIFY_MISSION_INFO, 0);
    return;
  }
  static const rapidjson::Value kEmpty(rapidjson::kArrayType);
  // A missing array is replaced by the static empty one, so the loop can index all eight without
  // null checks. The references point into doc, which has to outlive them.
  auto arrayOf = [&](const char* name) -> const rapidjson::Value& {
    const rapidjson::Value* a = engine::jsonArray(*doc, name);
    return a != nullptr ? *a : kEmpty;
  };
  const rapidjson::Value& ids = arrayOf("TaskID");
  const rapidjson::Value& pay = arrayOf("payScore");
  const rapidjson::Value& context = arrayOf("Context");
  const rapidjson::Value& request = arrayOf("RequestNum");
  const rapidjson::Value& reward = arrayOf("reward");
  const rapidjson::Value& num = arrayOf("Num");
  const rapidjson::Value& states = arrayOf("states");
  const rapidjson::Value& tp = arrayOf("tp");
  // Elements missing from a shorter array read as 0 or an empty text.
  for (rapidjson::SizeType i = 0; i < ids.Size(); ++i) {
    tagNewTaskData entry;
    // The sign is dropped, so -200 and 200 both give a price of 200.
    entry.payScore = std::abs(JsonIntAt(pay, i));
    entry.taskId = JsonIntAt(ids, i);
    entry.context = JsonTextAt(context, i);
    entry.requestNum = JsonIntAt(request, i);
    entry.reward = JsonTextAt(reward, i);
    entry.num = JsonIntAt(num, i);
    entry.states = JsonIntAt(states, i);
    entry.tp = JsonIntAt(tp, i);
    list.push_back(entry);
  }
  tasks->sortNewTaskArray();
  Post(EN_NOTIFY_MISSION_INFO, 0);
}

// ---- Mains 23, 24, 25 and 203: game frame, props and orders ---------------------------------

void CMsgNetInRoom::MainCmd_GameFrame(const CNetMsg* msg) {
  if (msg->wMainCmdID == 23 && msg->wSubCmdID == 101) {
    engine::log("***[[[on user return ]]]***");  // the game handler restores the table
    return;
  }
  // The main number is not part of this switch. It is checked by the casts, whose types contain
  // it, so a message built for another main is logged and ignored.
  switch (msg->wSubCmdID) {
    case 100:
      if (const auto* m = As<Fixed<CMD_GF_Option, 23, 100>>(msg, "CMD_GF_Option")) {
        // CMsgNetInDDZ::RestoreTable uses this status to choose the layout of the following
        // 23/101.
        CLandlordGame::Game()->m_bGameStatus = m->body.bGameStatus;
        engine::log("-- SUB_GF_OPTION state = %d --", m->body.bGameStatus);
      }
      break;
    case 102:
      OnPropsAnswer(msg);
      break;
    case 552:
      engine::log("{%s\t%d}", "MainCmd_GameFrame", __LINE__);
      break;
    case 1000:
      if (const auto* m = As<Fixed<CMD_GF_FinishOrder, 203, 1000>>(msg, "CMD_GF_FinishOrder")) {
        CRetData::g_orderid = m->body.lOrderID;
        CRetData::g_buy_prop = m->body.lPropID;
        engine::log("MainCmd_GameFrame Receive SUB_GF_FINISH_ORDER orderid:%d, propertyID:%d",
                    m->body.lOrderID, m->body.lPropID);
        Post(EN_NOTIFY_ORDER_FINISHED, static_cast<unsigned int>(m->body.lPropID));
      }
      break;
    case 1001:
      if (const auto* m = As<Fixed<CMD_GF_CreateOrder, 203, 1001>>(msg, "CMD_GF_CreateOrder")) {
        CRetData::g_orderid = m->body.lOrderID;
        // The byte is read as signed, so 0xFF becomes -1.
        CRetData::g_PayType = static_cast<int8_t>(m->body.cbPayType);
        CRetData::g_buy_prop = m->body.lPropID;
        // An order id of 0 means that no order was created. The three order values are overwritten
        // in that case too.
        Post(m->body.lOrderID != 0 ? EN_NOTIFY_ORDER_CREATED : EN_NOTIFY_ORDER_FAILED, 0);
      }
      break;
    default:
      break;
  }
}

void CMsgNetInRoom::OnPropsAnswer(const CNetMsg* msg) {
  const auto* m = As<net_recv::CGpPropRes>(msg, "CGpPropRes");
  if (m == nullptr) return;
  CPropsData* props = CPropsData::getInstance();
  CGameConfigFlags* flags = CGameConfigFlags::getInstance();
  engine::log("@@@@@@@@@@ SUB_GF_RESIDUAL_RES propNums:%d", m->head.wCount);
  std::vector<tagUserRes> list;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const tagPropResItem& item = m->items[i];
    engine::log("@@@@@@@@@@ SUB_GF_RESIDUAL_RES data[%zu].nResID:%d, data[%zu].nTime:%d", i,
                item.nResID, i, item.nTime);
    tagUserRes prop;
    prop.nResID = item.nResID;
    prop.nTime = item.nTime;
    list.push_back(prop);
    if (item.nResID == CPropsData::kPropCardRecorder) {
      // What is kept is the moment of receipt; the item's own nTime is only logged here and
      // reaches the model through the list.
      props->setCurrentTimeSecond(static_cast<long>(std::time(nullptr)));
      engine::log("times:%ld", static_cast<long>(item.nTime));
    } else if (item.nResID == CPropsData::kPropVIP) {
      props->setCurrVipTimeSeds(item.nTime);
      // The notice is marked as pending only the first time a VIP item appears; later answers find
      // isVipSeen set and leave the pending flag alone.
      if (!flags->isVipSeen()) {
        flags->setVipSeen(true);
        flags->setVipNoticePending(true);
      }
    }
  }
  // The list is handed over before the notifications below, whose listeners may read it.
  props->setUserProps(list);
  Post(EN_NOTIFY_PRIVILEGE_INFO, 0);
  Post(EN_NOTIFY_PROPS_CHANGED, 0);
  if (CAppStatus::App()->GetLoginStage() != CAppStatus::kStageRoom) Post(EN_NOTIFY_PROP_NOTICE, 0);
  if (CAppStatus::App()->GetRejoinServer() != 0) Post(EN_NOTIFY_PROPS_READY, 0);
}

// ---- Main 43: matches on the room connection ----------------------------------------------
// The match state (status, prize, ranks, counts, stages) goes into MatchData, the sign-ups
// and match records into the table model; then the match screens are told.

void CMsgNetInRoom::MainCmd_Match(const CNetMsg* msg) {
  CLandlordGame* game = CLandlordGame::Game();
  MatchData* match = MatchData::Instance();
  switch (msg->wSubCmdID) {
    case 100:
      if (const auto* m = As<Fixed<CMD_GP_MatchStatus, 43, 100>>(msg, "CMD_GP_MatchStatus")) {
        match->SetMatchStatus(m->body.cbMatchStatus);
        Post(EN_NOTIFY_MATCH_STATUS, kAll);
        Post(EN_NOTIFY_MATCH_SCORE, kAll);
      }
      break;
    case 101:
      if (const auto* m =
              As<Fixed<CMD_GP_MatchSignUpResult, 43, 101>>(msg, "CMD_GP_MatchSignUpResult")) {
        // Any result but 1 is an error code: it is shown, the stored sign-up stays as it was, and
        // neither notification is posted.
        if (m->body.lResult != 1) {
          ShowError(m->body.lResult);
          return;
        }
        // A successful result covers both directions: lSignedUp 1 records a sign-up, any other
        // value removes it.
        game->SetMatchSignUp(static_cast<uint32_t>(m->body.lMatchID), m->body.lSignedUp == 1);
        Post(EN_NOTIFY_MATCH_SIGNUP_RESULT, 0);
        Post(EN_NOTIFY_MATCH_101, 0);
      }
      break;
    case 103:
      if (const auto* m = As<net_recv::CGpMatchRoomInfo>(msg, "CGpMatchRoomInfo")) {
        const int channel = std::atoi(getChannelId().c_str());
        // Rooms without a match id or for another channel are not stored, but the notification
        // below is posted for them as well. A channel id that does not start with a number counts
        // as 0.
        if (m->body.dwMatchID != 0 && m->body.lChannelID == channel) game->StoreMatchRoom(m->body);
        Post(EN_NOTIFY_MATCH_103, kAll);
      }
      break;
    case 104:
      if (const auto* m = As<Fixed<CMD_GR_MatchSendPrize, 43, 104>>(msg, "CMD_GR_MatchSendPrize")) {
        match->SetPrize(m->body);
        Post(EN_NOTIFY_MATCH_PRIZE, kAll);
      }
      break;
    case 108:
      if (const auto* m = As<Fixed<CMD_GP_MatchRankRet, 43, 108>>(msg, "CMD_GP_MatchRankRet")) {
        match->SetMyRank(m->body.wMyRank, m->body.wPlayers);
        Post(EN_NOTIFY_MATCH_108, kAll);
      }
      break;
    case 110:
      if (const auto* m =
              As<Fixed<CMD_GP_MatchRankListRetArr, 43, 110>>(msg, "CMD_GP_MatchRankListRetArr")) {
        match->SetRanking(m->body);
        Post(EN_NOTIFY_MATCH_110, kAll);
      }
      break;
    case 113:
      if (const auto* m = As<Fixed<CMD_GP_MatchSignUpCount, 43, 113>>(msg, "CMD_GP_MatchSignUpCount")) {
        match->SetSignUpCounts(m->body.wSignUpCount, m->body.wNeedCount);
        Post(EN_NOTIFY_MATCH_113, kAll);
      }
      break;
    case 116:
      if (const auto* m = As<Fixed<tagCurProcess, 43, 116>>(msg, "tagCurProcess")) {
        const tagUserData* me = game->MeGameInfo();
        // Without an own record the whole message is dropped: the stage is not stored and no
        // notification is posted.
        if (me == nullptr) return;
        const tagCurProcess& old = match->CurrentStage();
        // Compared before SetCurrentStage replaces the old stage. Only a waiting player is told,
        // and only when the stage or its part has grown: from stage 1 part 2 to stage 2 part 1
        // posts MATCH_WAIT 1 because the stage is higher, while a repeated message posts nothing
        // here.
        if (me->cbUserStatus == MatchData::kUserMatchWait &&
            (m->body.wStagePart > old.wStagePart || m->body.wStage > old.wStage)) {
          Post(EN_NOTIFY_MATCH_WAIT, 1);
        }
        match->SetCurrentStage(m->body);
        Post(EN_NOTIFY_MATCH_PROCESS, kAll);
      }
      break;
    case 118:
      if (const auto* m = As<net_recv::CMatchProcessArr>(msg, "CMatchProcessArr")) {
        match->SetStageTable(m->body);
        Post(EN_NOTIFY_MATCH_118, 0);
      }
      break;
    case 120:
      if (const auto* m = As<Fixed<tagRemainTableCount, 43, 120>>(msg, "tagRemainTableCount")) {
        match->SetTablesPlaying(m->body.wTableCount);
        Post(EN_NOTIFY_MATCH_120, kAll);
      }
      break;
    default:
      break;
  }
}

// ---- Main 201: task tips -------------------------------------------------------------------

void CMsgNetInRoom::MainCmd_TaskTips(const CNetMsg* msg) {
  if (msg->wSubCmdID != 109) return;
  const auto* m = As<net_recv::CServerTaskTips>(msg, "CServerTaskTips");
  if (m == nullptr) return;
  // An empty list is handed over too, but only a list with items is announced.
  CTaskData::getInstance()->SetTaskTips(m->items);
  if (!m->items.empty()) Post(EN_NOTIFY_TASK_TIPS, 0);
}

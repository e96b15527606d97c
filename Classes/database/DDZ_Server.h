// The local guide game: plays a whole hand on the device, without a server, for the novice
// guide. The table scenes send the player's decisions here instead of to the network and
// let the two other chairs play as robots through it. It writes the table record of the
// table model directly and posts the notifications the game-message handler posts, so a
// guide hand is drawn exactly like a network hand. Every guide hand deals the same cards.
//
// Threads: main thread only; the robots' functions run from the scenes' scheduled callbacks.
#pragma once

#include <cstdint>

class CGameLogic;
class CLandlordGame;
struct CGameTable;

class DDZ_Server {
 public:
  // The fixed guide deal: 17 cards per chair and the three bottom cards, the whole deck.
  static const uint8_t kGuideHands[3][17];
  static const uint8_t kGuideBottom[3];
  // CallScore's refusal; any other answer accepts.
  static constexpr uint8_t kRefuse = 255;

  // Works on the given model's table record and classic rules (the process-wide model by
  // default).
  explicit DDZ_Server(CLandlordGame* game = nullptr);
  virtual ~DDZ_Server();
  virtual bool init();

  void GameBegin();
  void SendCard();
  // An answer of the current chair in the call and grab rounds.
  void CallScore(uint8_t answer);
  // A robot's answer: always a refusal. The elapsed time is not used.
  void AndroidCallScore(float dt);
  void GameStart();
  // Play begins (status 103) and the game start is posted.
  void StartGame();
  void OutCard(const uint8_t* cards, uint8_t n);
  void PassCard();
  // A robot's turn: its first candidate that beats the turn (or leads), else a pass.
  void AndroidOutCard(float dt);
  void GameEnd();

  DDZ_Server(const DDZ_Server&) = delete;
  DDZ_Server& operator=(const DDZ_Server&) = delete;

 private:
  uint16_t NextChair() const;
  static void Post(int id, unsigned int value);
  // The robots' own rules object, created on first use and kept for the process.
  static CGameLogic* RobotLogic();

  CLandlordGame* game_;
  CGameTable* m_pGameTable;
  CGameLogic* m_pGameLogic;
};

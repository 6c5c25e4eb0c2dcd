#pragma once
// The session's replicated game object, over the generated NetGame: the host creates its
// master (a well-known object), every other station holds a duplica. It carries whether the
// game is over, the world units' load and unload actions, the kick and logout calls and the
// station-operation callback, and publishes itself as the current NetGame while it lives.
//
//   zyn::NetGame* game = zyn::NetGame::CreateMaster();   // the session-creation state
//   game->Kick(playerInfo, reason);                      // host: the player's station leaves
//   zyn::NetGame::OnConnectionLost(reason);              // warning text, then the main menu
//   zyn::NetGame::DeleteMaster();

#include <cstdint>

#include "game/net/generated/NetGame_DO.h"
#include "game/net/objects/NetCallLog.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/OperationRegistry.h"

namespace zyn {

/// Sees every operation after the kit's own callbacks; does nothing with it yet.
class StationOperationCallback final : public Corvane::OperationCallback {
 public:
  static constexpr int kOrder = 500;
  StationOperationCallback() : Corvane::OperationCallback(kOrder) {}
  void OnOperation(Corvane::Operation& /*operation*/) override {}
};

class NetGame : public Corvane::_DO_NetGame {
 public:
  /// Connection-lost reasons.
  static constexpr uint8_t kReasonInactivity = 1;
  static constexpr uint8_t kReasonArbitration = 2;
  static constexpr uint8_t kReasonSpawnFailed = 4;
  /// The main-menu return's kind for a lost connection.
  static constexpr int32_t kReturnKindConnectionLost = 2;
  /// The notification's user (every user) and priority.
  static constexpr int32_t kNotifyAnyUser = -1;
  static constexpr int32_t kNotifyPriority = 2;

  /// Registers the station-operation callback and becomes the current NetGame.
  NetGame();
  /// Unregisters the callback and stops being the current NetGame.
  ~NetGame() override;

  /// The current NetGame, or null.
  static NetGame* GetCurrent();
  /// The session's NetGame master with the game not over; null (with the kit's error) when
  /// the well-known slot is not of this class.
  static NetGame* CreateMaster();
  /// Deletes the current NetGame when this station masters it.
  static void DeleteMaster();
  /// The text of the reason ("Warning_..." id), or null for none.
  static const char* ConnectionLostText(uint32_t reason);
  /// Shows the reason's warning and returns to the main menu; nothing while the game is
  /// being left.
  static void OnConnectionLost(uint32_t reason);

  /// Master: sends "RMC_Kick" with the reason to the player's station, when it is known.
  bool Kick(Corvane::DOHandle playerInfo, uint8_t reason);
  /// Sends "RMC_Logout" to the master for a player of this station.
  bool SendLogout(Corvane::DOHandle playerInfo);

  // The game side of the calls and actions.
  void RMC_Kick(int8_t logoutReason) { OnConnectionLost(static_cast<uint8_t>(logoutReason)); }
  bool RMC_Logout(Corvane::DOHandle requestingStation, Corvane::DOHandle hNetPlayerInfo, int8_t logoutReason) {
    return OnLogout(requestingStation, hNetPlayerInfo, logoutReason);
  }
  /// Master: the player of the station leaves; whether it acted.
  bool OnLogout(Corvane::DOHandle station, Corvane::DOHandle playerInfo, int8_t logoutReason);
  /// Streams in the unit of the object list's entry.
  void LoadUnit(int32_t unitID);
  /// Unloads the loaded stream unit of the id, when there is one.
  void UnloadUnit(int32_t unitID);

  using Corvane::_DO_NetGame::RMC_Kick;
  using Corvane::_DO_NetGame::RMC_Logout;

  StationOperationCallback* GetStationOperationCallback() const { return stationCallback_; }
  /// The last unit action that reached the object (its name and unit in `integer`).
  const NetCallLog::Call& GetLastAction() const { return actions_.GetLastCall(); }
  uint32_t GetActionCount() const { return actions_.GetCallCount(); }

 private:
  StationOperationCallback* stationCallback_;
  NetCallLog actions_;
};

}  // namespace zyn

#pragma once
// Session state 3: a search of the store's lobbies by the session's criteria. Its job's
// lobbies become the found sessions; the machine returns to Idle with the search's event.
// Only None, Idle and Joining may follow it.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetSessionStateBase.h"

namespace zyn {

class NetPCSessionManager;
class NetTask;
class PCSessionDiscoveryJob;

class NetPCSessionState_SessionSearch final : public NetSessionStateBase {
 public:
  /// The search's result codes: found, could not start, cancelled, failed.
  static constexpr uint32_t kSearchDone = 1;
  static constexpr uint32_t kSearchNotStarted = 2;
  static constexpr uint32_t kSearchCancelled = 3;
  static constexpr uint32_t kSearchFailed = 4;

  explicit NetPCSessionState_SessionSearch(NetPCSessionManager& manager);
  bool CanLeave(uint16_t next) override;
  void Enter(uint16_t previous, uint16_t current) override;
  /// The first cancel only marks the search cancelled; its job's end reports it.
  bool Cancel() override;
  bool Exit(uint16_t current, uint16_t next) override;
  /// The store's data of a lobby reaches the running job.
  void OnLobbyData(uint64_t lobby, bool success);

 private:
  void OnJobDone(NetTask* task);
  void OnSearchDone(uint32_t code);

  NetPCSessionManager& manager_;
  PCSessionDiscoveryJob* job_ = nullptr;
  bool cancelled_ = false;
  Callback1P<NetPCSessionState_SessionSearch, void, NetTask*> jobDone_;
};

}  // namespace zyn

#pragma once
// The session a quick match works for, as the game's session manager holds it: its state,
// its searches and the sessions they found, joining and creating, cancelling, the session
// events, the network manager's communication layer and the end of the quick match.
//
//   QuickMatchSessionOverManager session(manager);
//   NetSessionDiscoveryProtocol quick(session);

#include <cstdint>

#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/matching/QuickMatchSession.h"

namespace zyn {

class NetSessionManager;

class QuickMatchSessionOverManager final : public QuickMatchSession {
 public:
  explicit QuickMatchSessionOverManager(NetSessionManager& manager) : manager_(manager) {}

  uint16_t GetCurrentStateId() override;
  bool StartSearch(const NetSessionParams& criteria) override;
  uint32_t GetFoundSessionCount() override;
  const NetSessionParams* GetFoundSession(uint32_t index) override;
  bool JoinSessionFromSearch(const NetSessionParams& params, uint8_t user) override;
  bool CreateSession(const NetSessionParams& params, uint8_t user) override;
  bool CancelCurrentOperation() override;
  bool Subscribe(uint32_t mask, Subscriber* callback) override;
  bool Unsubscribe(Subscriber* callback) override;
  void StopComLayer() override;
  /// The manager deletes the quick match, and with it this session, before it returns.
  void StopQuickMatch(dtp::SessionEvent outcome) override;

 private:
  NetSessionManager& manager_;
};

}  // namespace zyn

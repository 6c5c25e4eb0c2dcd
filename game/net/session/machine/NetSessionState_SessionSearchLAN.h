#pragma once
// Session state 2: a search of the local network's sessions for one second. The sessions
// found that match the criteria's link type, mode and build become the found sessions; the
// machine returns to Idle with the search's event. Only None, Idle and Joining may follow.

#include <cstdint>
#include <vector>

#include "game/net/session/NetSessionStateBase.h"
#include "net/kit/session/SessionDescription.h"

namespace Corvane {
class CallContext;
}  // namespace Corvane

namespace zyn {

class NetSessionManager;

class NetSessionState_SessionSearchLAN final : public NetSessionStateBase {
 public:
  /// How long the kit looks for sessions.
  static constexpr uint32_t kSearchMs = 1000;
  /// The search's result codes: found, could not start, cancelled, failed.
  static constexpr uint32_t kSearchDone = 1;
  static constexpr uint32_t kSearchNotStarted = 2;
  static constexpr uint32_t kSearchCancelled = 3;
  static constexpr uint32_t kSearchFailed = 4;

  explicit NetSessionState_SessionSearchLAN(NetSessionManager& manager)
      : NetSessionStateBase("Searching LAN"), manager_(manager) {}
  ~NetSessionState_SessionSearchLAN() override;
  bool CanLeave(uint16_t next) override;
  void Enter(uint16_t previous, uint16_t current) override;
  /// The kit's search ended: its sessions, or its failure.
  void Update() override;
  /// Asks the kit to end a running search (it then reports cancelled).
  bool Cancel() override;
  /// Stops the network when going back to Idle without a quick match.
  bool Exit(uint16_t current, uint16_t next) override;
  /// The sessions found that pass the criteria's filters.
  void BuildResults();
  /// Found descriptions (the kit fills them while searching).
  std::vector<Corvane::SessionDescription>& Found() { return found_; }

 private:
  bool StartSearch();
  void OnSearchDone(uint32_t code);
  void ReleaseCall();

  NetSessionManager& manager_;
  std::vector<Corvane::SessionDescription> found_;
  Corvane::CallContext* call_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace zyn

#include "game/net/NetManager.h"

namespace zyn {
namespace {

// Until the network layers are built: offline, no session, every request refused, every
// step empty and nothing sent.
class LeastNetManager final : public NetManager {
 public:
  bool IsOffline() const override { return true; }
  bool IsHost() const override { return false; }
  bool IsClient() const override { return false; }
  uint16_t SessionState() const override { return 0; }
  int32_t SessionGameMode() const override { return 0; }
  void RequestLeave() override {}
  bool CreateSession(const SessionParameters& /*parameters*/) override { return false; }
  bool RequestJoin(const SessionParameters& /*parameters*/) override { return false; }
  bool IsBusy() const override { return false; }
  void ResetSearch() override {}
  void AddSessionListener(uint32_t /*events*/, SessionListener* /*listener*/) override {}
  void RemoveSessionListener(SessionListener* /*listener*/) override {}
  void RunPendingLobbyJoin() override {}
  int32_t SessionMapSelection() const override { return -1; }
  void FinishLoadState() override {}
  bool ConfirmsSession() override { return true; }
  void PreUpdate() override {}
  void PostUpdate() override {}
  void Update() override {}
  void ClearReplicatedObjects() override {}
  uint64_t SessionTimeMs() const override { return 0; }
  // Offline there are no other stations to tell.
  void SetPersistentNodeValue(uint32_t, uint64_t, uint32_t, uint32_t) override {}
};

}  // namespace

ServiceSlot<NetManager>& NetManagerSlot() {
  static LeastNetManager least;
  static ServiceSlot<NetManager> slot(least);
  return slot;
}

NetManager& NetManager::GetInstance() { return NetManagerSlot().Get(); }

bool IsNetSessionActive() {
  const NetManager& net = NetManager::GetInstance();
  return net.IsHost() || net.IsClient();
}

}  // namespace zyn

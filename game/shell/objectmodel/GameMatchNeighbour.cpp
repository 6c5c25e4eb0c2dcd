#include "game/shell/objectmodel/GameMatchNeighbour.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"

namespace zyn {

namespace {

class GameMatchNeighbour final : public MatchNeighbour {
 public:
  bool NetFlagValid(uint32_t handle) override { return offline_.NetFlagValid(handle); }
  bool NetFlagSettledMaster(uint32_t handle) override { return offline_.NetFlagSettledMaster(handle); }
  uint32_t PublishNetFlag(Instance& owner) override { return offline_.PublishNetFlag(owner); }
  void SignalNetError(uint32_t code) override { offline_.SignalNetError(code); }
  void RequestCapture(uint32_t handle, Instance& capturer) override { offline_.RequestCapture(handle, capturer); }
  void SendCaptured(uint32_t handle) override { offline_.SendCaptured(handle); }
  void SetNetCarrier(uint32_t handle, Instance* carrier) override { offline_.SetNetCarrier(handle, carrier); }
  void SetNetPosition(uint32_t handle, const Vector3& position) override { offline_.SetNetPosition(handle, position); }
  void SendReset(uint32_t handle) override { offline_.SendReset(handle); }
  void SendDropToReplica(Instance& parent) override { offline_.SendDropToReplica(parent); }
  void SendPortableNetState(Instance& portable) override { offline_.SendPortableNetState(portable); }
  bool PlayerTeam(const Instance& instance, int32_t& team) override { return offline_.PlayerTeam(instance, team); }
  // The intro unique id is compared sign-extended, as the request carries it.
  Instance* FindPlayerByIntroId(int64_t id) override {
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      Instance* instance = players.At(i).instance;
      if (instance != nullptr && static_cast<int64_t>(static_cast<int32_t>(instance->uniqueId)) == id) return instance;
    }
    return nullptr;
  }
  void NotifyFlagCaptured(Instance& capturer, Instance& flag) override { offline_.NotifyFlagCaptured(capturer, flag); }
  void PlayerObtainedFlag(Instance& player, Instance& flag) override { offline_.PlayerObtainedFlag(player, flag); }
  void ReportCarryProgress(Instance* lastCarrier, float progress) override {
    offline_.ReportCarryProgress(lastCarrier, progress);
  }
  void TeamChanged(uint32_t flagId, uint32_t previousCarrierId, uint32_t newCarrierId, int32_t team) override {
    offline_.TeamChanged(flagId, previousCarrierId, newCarrierId, team);
  }
  void StopInstanceEffects(Instance& instance, int32_t level) override { offline_.StopInstanceEffects(instance, level); }

 private:
  LeastMatchNeighbour offline_;
};

}  // namespace

void InstallGameMatchNeighbour() {
  static GameMatchNeighbour match;
  MatchNeighbourSlot().Install(match);
}

}  // namespace zyn

#include "game/shell/objectmodel/GameCarryNeighbour.h"

#include "game/components/neighbours/CarryNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerRecord.h"

namespace zyn {

namespace {

class GameCarryNeighbour final : public CarryNeighbour {
 public:
  Instance* CarriedPortable(Instance& instance, uint32_t which) override {
    const Player* player = Player::Of(&instance);
    if (player == nullptr) return nullptr;
    return which == kSecondPortable ? player->GetSecondCarriedPortable() : player->GetCarriedPortable();
  }
  float BodyHeight(Instance& instance) override {
    const Player* player = Player::Of(&instance);
    return player != nullptr ? player->data.F32(PlayerRecordField::kHeight) : least_.BodyHeight(instance);
  }
  void ClearCarriedObject(Instance& instance) override { least_.ClearCarriedObject(instance); }
  void SetThrowTime(Instance& instance, float value) override { least_.SetThrowTime(instance, value); }
  uint32_t PlayerFlags(Instance& instance) override { return least_.PlayerFlags(instance); }
  bool AimPoint(Instance& instance, Vector3& out) override { return least_.AimPoint(instance, out); }
  void PlayFeedback(Instance& instance, int32_t feedback, int32_t strength, int32_t mode) override {
    least_.PlayFeedback(instance, feedback, strength, mode);
  }
  bool UnlimitedGear() override { return least_.UnlimitedGear(); }
  void SyncPortableRelease(Instance& portable) override { least_.SyncPortableRelease(portable); }
  void PushPortablePosition(Instance& portable) override { least_.PushPortablePosition(portable); }
  void SkipSynchronization(Instance& portable) override { least_.SkipSynchronization(portable); }
  void PortableReleasedScript(Instance& portable, Instance& holder) override {
    least_.PortableReleasedScript(portable, holder);
  }
  void SendPortableThrow(Instance& portable, const Vector3& position, const Vector3& spin,
                         const Vector3& velocity) override {
    least_.SendPortableThrow(portable, position, spin, velocity);
  }
  void SendPortableSlide(Instance& portable, const Vector3& linePoint, const Vector3& lineEnd,
                         uint32_t startMs) override {
    least_.SendPortableSlide(portable, linePoint, lineEnd, startMs);
  }
  const Markup* HeldMarkup(Instance& holder) override { return least_.HeldMarkup(holder); }
  uint32_t SessionClockMs() override { return least_.SessionClockMs(); }

 private:
  LeastCarryNeighbour least_;
};

}  // namespace

void InstallGameCarryNeighbour() {
  static GameCarryNeighbour carry;
  CarryNeighbourSlot().Install(carry);
}

}  // namespace zyn

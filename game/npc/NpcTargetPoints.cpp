#include "game/npc/NpcTargetPoints.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/player/Player.h"

namespace {

/// The query an instance answers with the offset of the point others aim at (a vector).
constexpr uint32_t kAimOffsetQuery = 229;
/// A player's aim points: its body point, and the alternative of kind 0.
constexpr int32_t kPlayerBodyAimPoint = 1;
constexpr int32_t kPlayerAlternativeAimPoint = 0;

class InstanceAimOffsets final : public NpcAimOffsets {
 public:
  zyn::Vector3 AimOffset(const zyn::Instance& target, const zyn::Instance& looker, bool alternative) override {
    if (zyn::Player* player = zyn::Player::Of(&target))
      return player->GetAimPointOffset(alternative ? kPlayerAlternativeAimPoint : kPlayerBodyAimPoint, &looker);
    // A query only reads the instance it asks.
    const uintptr_t answer = zyn::Instance::Query(const_cast<zyn::Instance*>(&target), kAimOffsetQuery);
    return answer != 0 ? *reinterpret_cast<const zyn::Vector3*>(answer) : zyn::Vector3{};
  }
};

}  // namespace

zyn::ServiceSlot<NpcAimOffsets>& NpcAimOffsetsSlot() {
  static InstanceAimOffsets real;
  static zyn::ServiceSlot<NpcAimOffsets> slot(real, zyn::ServiceDefault::kReal);
  return slot;
}

zyn::ServiceSlot<NpcMeleePoints>& NpcMeleePointsSlot() {
  static LeastNpcMeleePoints least;
  static zyn::ServiceSlot<NpcMeleePoints> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcObjectInteractions>& NpcObjectInteractionsSlot() {
  static LeastNpcObjectInteractions least;
  static zyn::ServiceSlot<NpcObjectInteractions> slot(least);
  return slot;
}

zyn::Vector3 LeastNpcMeleePoints::MeleePoint(const zyn::Instance& target) { return target.position; }

zyn::Vector3 NpcAimOffset(const zyn::Instance* target, const zyn::Instance& looker, bool alternative) {
  if (target == nullptr) return {};
  if (const NpcComponent* npc = GetInstanceNpcComponent(target)) return {0.0f, 0.0f, npc->npcData->aimHeight, 0.0f};
  return NpcAimOffsetsSlot().Get().AimOffset(*target, looker, alternative);
}

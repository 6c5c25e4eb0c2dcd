/*
 * Routes a player's turn of a held NPC into the component's correction path, with a direct
 * SetRotation as the fallback.
 */
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcBodyTurnsInstall.h"
#include "game/player/services/objects/NpcBodyTurns.h"

namespace {

const char* const kHeldTurnLabel = "held by a player";

class CorrectedNpcBodyTurns final : public zyn::NpcBodyTurns {
 public:
  void Turn(zyn::Instance& npc, const zyn::Euler& rotation, uint32_t source) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc)) {
      // A turn the log refuses stays refused: the return keeps the direct write below from
      // bypassing it.
      component->CorrectEulerRotation(rotation, source, kHeldTurnLabel);
      return;
    }
    npc.SetRotation(rotation);
  }
};

}  // namespace

void InstallNpcBodyTurns() {
  static CorrectedNpcBodyTurns turns;
  zyn::NpcBodyTurnsSlot().Install(turns);
}

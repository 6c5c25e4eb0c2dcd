#include "game/npc/conductor/ConductorMeleeAnswers.h"

#include "game/npc/BattleConductor.h"
#include "game/player/services/objects/MeleeNpcs.h"

namespace {

class NpcMeleeConductorAnswers final : public zyn::LeastMeleeNpcs {
 public:
  int32_t ConductorId(zyn::Instance& npc) override { return SightKind(&npc); }
  bool IsInConductorGroup(int32_t id, int32_t group) override { return BattleConductor::Get().IsInGroup(id, group); }
};

}  // namespace

zyn::MeleeNpcs& ConductorMeleeAnswers() {
  static NpcMeleeConductorAnswers answers;
  return answers;
}

void InstallConductorMeleeAnswers() { zyn::MeleeNpcsSlot().Install(ConductorMeleeAnswers()); }

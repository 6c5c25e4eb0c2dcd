#include "game/npc/senses/NpcSenseServices.h"

#include "game/npc/NpcComponent.h"
#include "game/player/services/objects/NpcBodyTurns.h"
#include "game/player/services/objects/SeizeNpcReactions.h"

namespace {

class NpcSeizeNotice final : public zyn::SeizeNpcReactions {
 public:
  void Turn(zyn::Instance& npc, const zyn::Euler& rotation) override {
    zyn::GetNpcBodyTurns().Turn(npc, rotation, zyn::kSeizeTurnSource);
  }
  /// An NPC whose sensing is switched off notices nothing new.
  bool IsNoticeLocked(zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr && !component->sensingEnabled;
  }
  void NoticeInstance(zyn::Instance& npc, zyn::Instance& noticed, float seconds) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->RememberInstance(&noticed, seconds);
  }
};

}  // namespace

void InstallNpcSenseServices() {
  static NpcSeizeNotice seizeNotice;
  zyn::SeizeNpcReactionsSlot().Install(seizeNotice);
}

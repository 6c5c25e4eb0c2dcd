// The end of a squad: its members go with it. What it held with the conductor, DestroySquad
// gives up before.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"

Squad::~Squad() {
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr) continue;
    zyn::Instance& instance = *npc->instance;
    zyn::Instance* carrier = (instance.flags & zyn::Instance::kAttached) != 0 ? instance.parent : nullptr;
    zyn::KillUnlessQueued(instance);
    if (carrier != nullptr) zyn::KillUnlessQueued(*carrier);
  }
}

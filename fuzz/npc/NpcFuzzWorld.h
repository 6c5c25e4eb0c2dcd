#pragma once
// A fresh world for one NPC fuzz input: the event system, the instance array and its
// component tables, the NPC components, the battle conductor and the sensables set up anew,
// and two instances with their object components — the NPC's own (unique id 100) and the
// one it meets (101).
//
//   const NpcFuzzPair pair = StartNpcFuzzWorld();
//   if (pair.owner != nullptr && pair.other != nullptr) ...

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/senses/SenseSweeps.h"

struct NpcFuzzPair {
  zyn::Instance* owner = nullptr;
  zyn::Instance* other = nullptr;
};

inline NpcFuzzPair StartNpcFuzzWorld() {
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::ConstructInstanceComponentTables();
  NpcComponentArray().Construct("NpcComponentArray");
  BattleConductor::Get().Reset();
  SenSys::ResetSensables();
  NpcFuzzPair pair{zyn::AllocateInstance(), zyn::AllocateInstance()};
  if (pair.owner == nullptr || pair.other == nullptr) return {};
  pair.owner->uniqueId = 100;
  pair.other->uniqueId = 101;
  zyn::CreateObjectComponent(*pair.owner);
  zyn::CreateObjectComponent(*pair.other);
  return pair;
}

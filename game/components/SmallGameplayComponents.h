#pragma once
// The gameplay components that are little more than a value with its owner: the team an
// instance fights for, its network-sync value, its consumable block, its sensible
// definition and its spatial-awareness definition. None saves or replicates anything of its
// own; their users read and write the fields. The arrays that hold them are in
// GameplayComponentArrays.h.
//
//   if (const zyn::TeamComponent* team = zyn::FindTeamComponent(npc)) side = team->team;

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

/// The team an instance belongs to, from its team definition's first word.
class TeamComponent final : public ISavableComponent {
 public:
  Instance* owner = nullptr;
  int32_t team = 0;
};

/// The net-sync value of an instance's object data (never zero).
class NetSyncComponent final : public ISavableComponent {
 public:
  uint32_t value = 0;
  Instance* owner = nullptr;
};

/// A consumable object: its owner and the consumable block of its object data (the
/// consumable rules come with their own component code).
class ConsumableComponent final : public ISavableComponent {
 public:
  Instance* owner = nullptr;
  const void* block = nullptr;
};

/// A point the player's senses can pick out: its owner and its sensible definition in the
/// object data (the sensing rules come with their own component code).
class SensibleComponent final : public ISavableComponent {
 public:
  Instance* owner = nullptr;
  const void* definition = nullptr;
};

/// What an instance knows of the space around it: a plain record (no savable base) with its
/// owner, its definition and the data the definition carries.
struct SpatialAwarenessComponent {
  Instance* owner = nullptr;
  const void* definition = nullptr;
  const void* data = nullptr;
};

}  // namespace zyn

#pragma once
// The squad component of an NPC that may join or found squads: made at birth from the object's
// squad-component data (checked against the object's section) and kept in SquadComponentArray,
// a sparse array of 100 over the instance slots. The frame's squad pass (SquadComponentPass)
// lets its squadless NPC join a nearby squad or found one.
//
//   SquadComponent* squadPart = CreateSquadComponentAtBirth(instance, definition);  // birth
//   RemoveSquadComponent(instance);                                              // removal

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {
class Instance;
}

/// The squad-component data of an NPC's object (24 bytes, read in place).
struct SquadComponentData {
  /// Bits of `flags`.
  static constexpr uint32_t kJoins = 0x1;   ///< looks for a nearby squad that takes it
  static constexpr uint32_t kFounds = 0x2;  ///< founds one when none takes it
  uint32_t flags;
  float joinRadius;
  float positionTolerance;  ///< not positive: kSquadDefaultPositionTolerance
  uint32_t squadObjectId;   ///< the squad object it founds; 0: none
  int32_t introId;          ///< of the founded squad object
  int32_t spawnGroup;       ///< negative: the NPC's own
};
static_assert(sizeof(SquadComponentData) == 24);
inline constexpr float kSquadDefaultPositionTolerance = 150.0f;

class SquadComponent final : public zyn::ISavableComponent {
 public:
  /// The component of the instance, with its checked data; its first try comes after 100 ms.
  SquadComponent(zyn::Instance& owner, const SquadComponentData& componentData);
  SquadComponent() = default;

  /// The member's position tolerance.
  float PositionTolerance() const;
  /// Forgets what it kept of its squad (whenever its NPC changes squad).
  void ClearSquadWords() { squadWords[0] = squadWords[1] = 0; }

  const SquadComponentData* data = nullptr;
  uint32_t squadWords[2] = {0, 0};
  zyn::InstanceHandle instance = {0, 0};
  uint32_t nextJoinTime = 0;
};

inline constexpr uint32_t kSquadComponentCapacity = 100;
using SquadComponentStore = zyn::SparseArray<SquadComponent, kSquadComponentCapacity>;

/// The one array ("SquadComponentArray" once the start-up constructs it); its updater is the
/// squad pass's.
SquadComponentStore& SquadComponentArray();
/// The component made for the instance from its object's squad-component data; null while
/// squad components are suppressed, without data, when the data lies outside the object's
/// section (logged) or when the array is full.
SquadComponent* CreateSquadComponentAtBirth(zyn::Instance& instance, const void* definition);
/// The instance's component, or null.
SquadComponent* GetSquadComponent(const zyn::Instance* instance);
void RemoveSquadComponent(zyn::Instance& instance);
/// While set, births make no squad components.
void SuppressSquadComponents(bool suppress);

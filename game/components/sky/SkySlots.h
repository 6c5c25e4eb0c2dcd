#pragma once
// Sky domes: one sky slot per player index (slot 0 also with no player). A unit's sky settings
// choose the slot's sky object and its rotation; the slot then loads the object, and once its
// data is resident the frame's sky update removes the previous sky and bears the new one at
// the unit's origin. A choice made while a load runs puts the earlier sky back first, so one
// object reference per id is held at most.
//
//   zyn::SkySlot::ChooseForPlayer(player, playerIndex, player's stream unit);   // unit activation
//   zyn::SkydomeUpdate();                                                      // every frame

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A conditional sky of a unit: its object and rotation when the condition holds.
struct UnitSkyEntry {
  uint16_t objectId = 0;
  float rotation = 0.0f;  ///< degrees about z
  uint32_t condition = 0;
};

/// A unit's sky settings as its unit data gives them.
struct UnitSkySettings {
  bool enabled = false;
  bool removeSky = false;
  uint16_t defaultId = 0;
  float defaultRotation = 0.0f;
  const UnitSkyEntry* entries = nullptr;
  uint32_t entryCount = 0;
};

/// What the sky slots ask of the world: the units' sky settings and conditions, the sky
/// objects' data and the sky instances. The least world has no unit sky data, no object data
/// and bears nothing.
class SkyWorld {
 public:
  /// Object-data states: none, loading, resident.
  static constexpr uint32_t kNotResident = 0;
  static constexpr uint32_t kResident = 2;

  virtual ~SkyWorld() = default;
  /// The unit's sky settings; false when the unit has no data.
  virtual bool UnitSkySettingsOf(uint32_t unitId, UnitSkySettings& out) = 0;
  /// The unit activation manager's condition test for the unit.
  virtual bool ConditionHolds(uint32_t unitId, uint32_t condition) = 0;
  /// The state of the object's resident data.
  virtual uint32_t ObjectState(uint16_t objectId) = 0;
  virtual void LoadObject(uint16_t objectId) = 0;
  /// Lets go of one reference to the object's data.
  virtual void ReleaseObject(uint16_t objectId) = 0;
  /// Clears the object data's keep-resident header flag.
  virtual void ClearKeepResident(uint16_t objectId) = 0;
  /// Bears an instance of the resident object in the unit at the origin; null when it cannot.
  virtual Instance* BirthSky(uint32_t unitId, uint16_t objectId, const Euler& rotation) = 0;
  /// Moves a live sky instance to another unit.
  virtual void MoveToUnit(Instance& sky, uint32_t unitId) = 0;
  /// Queues the instance's removal.
  virtual void RemoveSky(Instance& sky) = 0;
};

class LeastSkyWorld final : public SkyWorld {
 public:
  bool UnitSkySettingsOf(uint32_t, UnitSkySettings&) override { return false; }
  bool ConditionHolds(uint32_t, uint32_t) override { return false; }
  uint32_t ObjectState(uint16_t) override { return kNotResident; }
  void LoadObject(uint16_t) override {}
  void ReleaseObject(uint16_t) override {}
  void ClearKeepResident(uint16_t) override {}
  Instance* BirthSky(uint32_t, uint16_t, const Euler&) override { return nullptr; }
  void MoveToUnit(Instance&, uint32_t) override {}
  void RemoveSky(Instance&) override {}
};

ServiceSlot<SkyWorld>& SkyWorldSlot();

struct SkySlot {
  static constexpr uint32_t kCount = 8;
  /// Degrees to the radians of the born sky's heading.
  static constexpr float kDegreesToRadians = 0.017453292f;

  InstanceHandle sky = {0, 0};
  float rotation = 0.0f;  ///< degrees about z
  uint16_t currentId = 0;
  uint16_t previousId = 0;
  uint32_t unitId = 0;
  uint8_t currentReferenced = 0;
  uint8_t previousReferenced = 0;
  uint8_t pending = 0;
  uint8_t loadStarted = 0;
  uint8_t newSkyHeld = 0;

  /// The sky choice for a player's slot on a unit's activation (slot indices past the last do
  /// nothing).
  static void ChooseForPlayer(Instance* player, uint32_t slotIndex, uint32_t unitId);
  static void Choose(SkySlot& slot, Instance* player, uint32_t unitId, uint16_t objectId, float rotation);
  static void Remove(SkySlot& slot, bool keepCurrent);
  /// A pending slot's step: start the load, and bear the sky once its data is resident.
  static void Update(SkySlot& slot);
};

/// The slots, by player index.
SkySlot* SkySlots();
/// Empties every slot (game start-up).
void ResetSkySlots();
/// The per-frame update of every pending slot.
void SkydomeUpdate();

}  // namespace zyn

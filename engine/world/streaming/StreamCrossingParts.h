#pragma once
// What moving instances between units reads and runs of the unit code, the players and the
// saves: the portals a segment crosses and their fields, the player records' holds, the
// unit requests and the file pump of a player's crossing, the checkpoint data of a unit
// and the network player. The least parts find no portals, have no players, save nothing,
// request units through the unit loader and wait with the level load's file pump and
// 5 ms sleeps.
//
//   zyn::ScopedService<zyn::StreamCrossingParts> use(zyn::StreamCrossingPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct StreamUnit;
struct UnitData;
struct UnitLink;
struct UnitPortal;

/// A portal a segment crosses: where along it, the portal (null when its id names none) and
/// its unit.
struct PortalHit {
  float fraction = 0.0f;
  const UnitPortal* portal = nullptr;
  const UnitData* unit = nullptr;
};

class StreamCrossingParts {
 public:
  /// Hits a segment query reports at most.
  static constexpr uint32_t kMaxPortalHits = 8;
  /// Portal flag bits 4-5 and the value of a portal that does not force a load.
  static constexpr uint32_t kPortalLoadMask = 0x30;
  static constexpr uint32_t kPortalNoForcedLoad = 0x10;

  virtual ~StreamCrossingParts() = default;
  /// The portals of the loaded units that the segment from a to b crosses (at most 8).
  virtual uint32_t FindPortalsOnSegment(const Vector3& a, const Vector3& b, PortalHit* hits) = 0;
  /// The portal's target (-1: it leads nowhere), flags word and cell field.
  virtual int32_t PortalTarget(const UnitPortal& portal) = 0;
  virtual uint32_t PortalFlags(const UnitPortal& portal) = 0;
  virtual int32_t PortalCell(const UnitPortal& portal) = 0;

  /// The first active local player's instance, or null.
  virtual Instance* FirstLocalPlayer() = 0;
  /// True when the player's record is in its special state.
  virtual bool IsPlayerInSpecialState(Instance& player) = 0;
  /// True when the player's record holds it in its unit.
  virtual bool IsPlayerHeld(Instance& player) = 0;
  /// Tells the player's network object its new unit.
  virtual void TellNetworkPlayer(Instance& player, int32_t unitId) = 0;

  /// Saves the instance into the checkpoint data of a unit.
  virtual void SaveToCheckpoint(Instance& instance, int32_t unitId) = 0;

  /// The slot in use (loading or loaded) holding the unit of that name, or null.
  virtual StreamUnit* FindUnitInUse(const char* name) = 0;
  /// Requests the unit a link names; the slot it loads into, or null when refused.
  virtual StreamUnit* RequestUnit(const char* name, UnitLink& link) = 0;
  /// One step of the wait for a unit: pumps the file system and sleeps a little.
  virtual void PumpUnitLoad() = 0;
};

/// The parts in force.
ServiceSlot<StreamCrossingParts>& StreamCrossingPartsSlot();

}  // namespace zyn

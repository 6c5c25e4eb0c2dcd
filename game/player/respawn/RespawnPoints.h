#pragma once
// The respawn points that the action-graph respawn node registers: each point keeps its
// instance, where a player respawns at it (an explicit position source, or a placement made
// from the node's position and rotation), its id and whether it is active. The registry keeps
// the points waiting to be registered and the registered ones, and answers whether an id is
// known.
//
//   zyn::RespawnPoint point(instance, node, 7);
//   point.SetActive(1);
//   zyn::GetRespawnRegistry().Register(point);
//   if (zyn::GetRespawnRegistry().IsRegistered(7)) ...
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// What the respawn node gives a point.
struct RespawnNodeSettings {
  int32_t unitId = 0;                  ///< 0: the instance's own unit
  const void* positionSource = nullptr;  ///< an explicit position source; null: the node's placement
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  float value = 0.0f;                  ///< the node's float, kept with the placement
};

/// Where a player respawns at a point.
struct RespawnPlacement {
  int32_t unitId = 0;
  uint32_t streamUnitWord = 0;
  int32_t networkId = -1;              ///< the player's network object id; -1 without one
  const void* positionSource = nullptr;
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  float value = 0.0f;
};

class RespawnPoint {
 public:
  /// The point of an instance (may be null) with its id (above 0): the placement takes the
  /// node's unit (the instance's own when the node gives 0) and either its explicit position
  /// source or its position and rotation.
  RespawnPoint(Instance* instance, const RespawnNodeSettings& node, uint32_t pointId);
  /// Active or not: an active point holds the live handle of its instance (zero when the
  /// instance is gone) and is marked changed; an inactive one holds none.
  void SetActive(uint8_t on);

  InstanceHandle instance{0, 0};
  uint8_t changed = 0;
  RespawnPlacement placement;
  uint32_t id = 0;
  uint8_t active = 0;
  InstanceHandle live{0, 0};
};

class RespawnRegistry {
 public:
  /// Waits for registration under the id.
  void AddPending(uint32_t pointId) { pending_.PushBack(pointId); }
  /// Registers the point (kept by address; it leaves with Remove or Clear).
  void Register(RespawnPoint& point) { points_.PushBack(&point); }
  /// Takes the point out of the registered ones.
  void Remove(const RespawnPoint& point);
  /// False for id 0; true when a pending entry or a registered point has the id.
  bool IsRegistered(uint32_t pointId) const;
  /// Both lists emptied.
  void Clear();

 private:
  Array<uint32_t> pending_;
  Array<RespawnPoint*> points_;
};

/// The registry, made on first use.
RespawnRegistry& GetRespawnRegistry();

}  // namespace zyn

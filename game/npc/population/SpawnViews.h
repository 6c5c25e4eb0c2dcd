#pragma once
// What choosing a spawner markup asks of the views above the NPC layer: whether a point lies
// in any camera's view (the camera test of the NPC actions), where each player's camera is,
// and whether a sight ray from it reaches a point. The least answers (the current camera's
// view test, no player cameras, every ray blocked) hold until the shell installs the real
// views.
//
//   if (!GetSpawnViews().IsInCameraView(point)) window = offscreen;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/npc/actions/NpcCameraView.h"

class SpawnViews {
 public:
  virtual ~SpawnViews() = default;
  /// Whether the point lies inside some camera's view.
  virtual bool IsInCameraView(const zyn::Vector3& point) = 0;
  /// The players whose cameras may see a markup (the player list's count).
  virtual uint32_t PlayerCameraCount() = 0;
  /// The position of player `index`'s camera; false when that player has none.
  virtual bool PlayerCameraPosition(uint32_t index, zyn::Vector3* out) = 0;
  /// Whether a ray from `from` to `to` against the collision `mask` hits nothing.
  virtual bool RayReaches(const zyn::Vector3& from, const zyn::Vector3& to, uint32_t mask) = 0;
};

class LeastSpawnViews final : public SpawnViews {
 public:
  bool IsInCameraView(const zyn::Vector3& point) override { return ::IsInCameraView(point); }
  uint32_t PlayerCameraCount() override { return 0; }
  bool PlayerCameraPosition(uint32_t, zyn::Vector3*) override { return false; }
  bool RayReaches(const zyn::Vector3&, const zyn::Vector3&, uint32_t) override { return false; }
};

zyn::ServiceSlot<SpawnViews>& SpawnViewsSlot();
inline SpawnViews& GetSpawnViews() { return SpawnViewsSlot().Get(); }

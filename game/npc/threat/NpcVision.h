#pragma once
// What the threat record's vision asks of the camera, collision and the players beside its
// occlusion probes (those are the presentation seam's): the camera that looks (camera 0, its
// player and that player's visibility), the NPC's collision sections, and telling a player
// that an NPC watches her. The least vision has no player and no sections.
//
//   const ThreatObserver observer = GetNpcVision().Observer();
//   if (GetNpcVision().SectionMatrix(*npc.instance, section, &matrix)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

/// The camera the threat vision measures against.
struct ThreatObserver {
  zyn::Instance* player = nullptr;  ///< camera 0's player; null when it belongs to none
  float visibility = 1.0f;          ///< her visibility factor (1 without a player)
  zyn::Vector3 cameraPosition = {};
  zyn::Vector3 cameraAxis = {0.0f, -1.0f, 0.0f, 0.0f};  ///< unit view direction
};

class NpcVision {
 public:
  virtual ~NpcVision() = default;
  /// Camera 0 as it stands.
  virtual ThreatObserver Observer() = 0;
  /// The matrix of the NPC's collision section `section` with its offset applied; false
  /// when the model has no such section.
  virtual bool SectionMatrix(zyn::Instance& npc, uint32_t section, zyn::Matrix* out) = 0;
  /// Tells the player that an NPC watches her for `seconds`.
  virtual void TellWatched(zyn::Instance& player, float seconds) = 0;
};

class LeastNpcVision final : public NpcVision {
 public:
  ThreatObserver Observer() override { return {}; }
  bool SectionMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  void TellWatched(zyn::Instance&, float) override {}
};

zyn::ServiceSlot<NpcVision>& NpcVisionSlot();
/// The vision in force; never null.
inline NpcVision& GetNpcVision() { return NpcVisionSlot().Get(); }

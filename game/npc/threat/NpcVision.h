#pragma once
// What the threat record's vision asks of game rendering and the players: occlusion-query
// probes placed on the NPC's body (how many samples of each were visible last), the camera
// that looks (camera 0, its player and that player's visibility), the NPC's collision
// sections, and telling a player that an NPC watches her. Game rendering fills it; the least
// vision makes no probes, so no NPC sees a threat until then.
//
//   uint32_t probe = GetNpcVision().CreateProbe(*npc.instance);
//   GetNpcVision().SubmitProbe(probe, matrix);
//   if (GetNpcVision().ProbeSamples(probe) > threshold) ...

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
  /// The probe id that names none.
  static constexpr uint32_t kNoProbe = 0;

  virtual ~NpcVision() = default;
  /// A new occlusion-query probe for the NPC's instance; kNoProbe when none can be made.
  virtual uint32_t CreateProbe(zyn::Instance& npc) = 0;
  /// Places the probe at the matrix (its axes scaled to the probe's extent) for this frame.
  virtual void SubmitProbe(uint32_t probe, const zyn::Matrix& matrix) = 0;
  /// The probe's last visible-sample count.
  virtual uint32_t ProbeSamples(uint32_t probe) = 0;
  virtual void ReleaseProbe(uint32_t probe) = 0;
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
  uint32_t CreateProbe(zyn::Instance&) override { return kNoProbe; }
  void SubmitProbe(uint32_t, const zyn::Matrix&) override {}
  uint32_t ProbeSamples(uint32_t) override { return 0; }
  void ReleaseProbe(uint32_t) override {}
  ThreatObserver Observer() override { return {}; }
  bool SectionMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  void TellWatched(zyn::Instance&, float) override {}
};

zyn::ServiceSlot<NpcVision>& NpcVisionSlot();
/// The vision in force; never null.
inline NpcVision& GetNpcVision() { return NpcVisionSlot().Get(); }

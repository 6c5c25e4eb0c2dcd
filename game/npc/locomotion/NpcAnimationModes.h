#pragma once
// How the NPC's animation holds its body: the position mode and the rotation mode its
// animation component runs in, which decide which motion sources may move or turn the
// instance (NpcCorrectionLog). The animation component keeps no such modes yet: the least
// answer is mode 0 for both, under which every source may drive the body.
//
//   const uint8_t mode = GetNpcAnimationModes().PositionMode(*npc.instance);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcAnimationModes {
 public:
  /// Modes that restrict the motion sources.
  static constexpr uint8_t kNoTurnSource = 2;     ///< refuses the turn source (0)
  static constexpr uint8_t kGroundSources = 3;    ///< only the turn, perception, proxy, ground-follow and shared sources
  static constexpr uint8_t kTurnSourceOnly = 4;   ///< only the turn source

  virtual ~NpcAnimationModes() = default;
  virtual uint8_t PositionMode(const zyn::Instance& npc) = 0;
  virtual uint8_t RotationMode(const zyn::Instance& npc) = 0;
};

class LeastNpcAnimationModes final : public NpcAnimationModes {
 public:
  uint8_t PositionMode(const zyn::Instance&) override { return 0; }
  uint8_t RotationMode(const zyn::Instance&) override { return 0; }
};

zyn::ServiceSlot<NpcAnimationModes>& NpcAnimationModesSlot();
/// The modes in force; never null.
inline NpcAnimationModes& GetNpcAnimationModes() { return NpcAnimationModesSlot().Get(); }

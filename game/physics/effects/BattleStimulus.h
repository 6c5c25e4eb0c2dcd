#pragma once
// What an event tells the battle conductor: where it happens, who causes it, how far it
// reaches and what kind it is. Callers Init it, fill the position and mark it filled.
//
//   zyn::BattleStimulus s;
//   s.Init(kExplosionStimulus, source, 2.0f * radius);
//   s.position = centre;  s.flags |= zyn::BattleStimulus::kPositionSet;
//   zyn::GetBattleStimulusSink().Broadcast(s);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct BattleStimulus {
  /// Bits of flags that Init clears; the callers set the first once the position is filled.
  static constexpr uint8_t kPositionSet = 0x1;
  static constexpr uint8_t kInitCleared = 0x3;

  /// Radius, value 0, flag bits 0 and 1 cleared, source, no other, kind; the position is left.
  BattleStimulus& Init(int32_t stimulusKind, Instance* stimulusSource, float reach);

  Vector3 position;
  Instance* source;
  Instance* other;
  float radius;
  float value;
  int32_t kind;
  uint8_t flags;
};

/// Where stimuli go: the battle conductor once the AI layer installs it; the least sink drops them.
class BattleStimulusSink {
 public:
  virtual ~BattleStimulusSink() = default;
  virtual void Broadcast(const BattleStimulus& stimulus) = 0;
};

ServiceSlot<BattleStimulusSink>& BattleStimulusSinkSlot();
BattleStimulusSink& GetBattleStimulusSink();

}  // namespace zyn

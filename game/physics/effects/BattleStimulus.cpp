/*
 * Prepares stimulus records for sending and holds the slot for the sink that receives them, which
 * starts as one that ignores every broadcast.
 */
#include "game/physics/effects/BattleStimulus.h"

namespace zyn {

namespace {

class LeastStimulusSink final : public BattleStimulusSink {
 public:
  void Broadcast(const BattleStimulus&) override {}
};

}  // namespace

BattleStimulus& BattleStimulus::Init(int32_t stimulusKind, Instance* stimulusSource, float reach) {
  radius = reach;
  value = 0.0f;
  // Only the two low bits are cleared and the rest survive: 0x87 becomes 0x84.
  flags = static_cast<uint8_t>(flags & ~kInitCleared);
  source = stimulusSource;
  other = nullptr;
  kind = stimulusKind;
  return *this;
}

ServiceSlot<BattleStimulusSink>& BattleStimulusSinkSlot() {
  static LeastStimulusSink least;
  static ServiceSlot<BattleStimulusSink> slot(least);
  return slot;
}

BattleStimulusSink& GetBattleStimulusSink() { return BattleStimulusSinkSlot().Get(); }

}  // namespace zyn

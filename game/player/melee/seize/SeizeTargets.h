#pragma once
// What the game asks of a character's current seize target (the melee grab that holds it):
// the target's value word and whether its kind is 3. The melee seize installs its own when
// it lands; until then the least one knows no seize target.
//
//   const uint32_t value = zyn::SeizeTargetsSlot().Get().GetSeizeTargetValue(character);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SeizeTargets {
 public:
  virtual ~SeizeTargets() = default;
  /// The value word of the character's current seize target; 0 when there is none or its
  /// kind is 0, 7 or 9.
  virtual uint32_t GetSeizeTargetValue(const Instance& character) = 0;
  /// True when the character's current seize target has kind 3.
  virtual bool HasSeizeTargetOfKind3(const Instance& character) = 0;
};

/// No seize targets: every value 0, no kind 3.
class LeastSeizeTargets final : public SeizeTargets {
 public:
  uint32_t GetSeizeTargetValue(const Instance&) override { return 0; }
  bool HasSeizeTargetOfKind3(const Instance&) override { return false; }
};

ServiceSlot<SeizeTargets>& SeizeTargetsSlot();

}  // namespace zyn

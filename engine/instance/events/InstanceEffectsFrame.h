#pragma once
// What one effects frame does with the effects of instances, counted where it happens: the
// instance layer counts the effect commands and births it runs, the effects system what it
// starts and ends for instances. The counts are per frame; the frame's begin folds them into
// the run's totals and starts them again at 0.
//
//   zyn::CountInstanceEffect(zyn::InstanceEffectCount::kFragmentSpawns);
//   zyn::ResetInstanceEffectsFrame();   // when the effects frame begins
//   zyn::GetInstanceEffectsFrameTotals().sums[...] / frames   // the log's frame means

#include <cstdint>

namespace zyn {

enum class InstanceEffectCount : uint32_t {
  kFragmentSpawns,      ///< effect spawns of fragment commands (object lists and animation events)
  kEffectEvents,        ///< effect events run (fades, rumble, camera angle, cinematics)
  kBirthEffects,        ///< births that set up their instance's effects
  kDefaultEffects,      ///< effects started live by the default-effect handlers
  kAttachPointEffects,  ///< FX instances started on the carriers of mover attach points
  kStopRequests,        ///< effects asked to end gracefully
  kKillRequests,        ///< effects asked to end at once
  kDrainedRequests,     ///< requests the release drain ended or let end
  kLostAnchors,         ///< effects ended because their owner was lost or is leaving
};
inline constexpr uint32_t kInstanceEffectCounts = 9;

/// The counts of the frame under way, indexed by `InstanceEffectCount`.
struct InstanceEffectsFrameCounts {
  uint32_t counts[kInstanceEffectCounts] = {};

  uint32_t operator[](InstanceEffectCount which) const { return counts[static_cast<uint32_t>(which)]; }
};

/// The run's frames folded so far: each count's sum and its largest frame.
struct InstanceEffectsFrameTotals {
  uint64_t frames = 0;
  uint64_t sums[kInstanceEffectCounts] = {};
  uint32_t most[kInstanceEffectCounts] = {};

  double Mean(InstanceEffectCount which) const;
};

void CountInstanceEffect(InstanceEffectCount which, uint32_t amount = 1);
const InstanceEffectsFrameCounts& GetInstanceEffectsFrame();
const InstanceEffectsFrameTotals& GetInstanceEffectsFrameTotals();
/// The instance layer's per-frame effect reset: folds the frame's counts into the totals
/// and clears them.
void ResetInstanceEffectsFrame();

}  // namespace zyn

#pragma once
// The loudness meter: a kit unit ("Custom RMS Meter") on a mix group's kit group that passes
// its input through unchanged and records the block's sum of squares in the group's meter
// ring, read back as the group's level. Barks meter their lines with it (mode 1, the group
// itself is the target).
//
//   if (zyn::AttachLoudnessMeter(owner->group, zyn::kMeterGroup)) level = owner->group.GetLevel();
//   owner->group.ReleaseHeadUnit();   // removes it
//
// The read callback runs on the kit's mixer thread; the ring is shared under the audio lock.

#include <cstdint>

namespace zyn {

class KitDsp;
class SoundMixGroup;

/// Meter modes: the group itself (bark lines).
inline constexpr int32_t kMeterGroup = 1;
/// The kit error a meter of any other mode returns from its read.
inline constexpr int32_t kMeterBadModeResult = 66;

/// Puts a meter on the group as its extra head unit (making the group's kit group first when
/// it has none); false when sound is off or the unit cannot be made.
bool AttachLoudnessMeter(SoundMixGroup& group, int32_t mode);
/// The unit leaves the meter table (the group's head unit is released).
void ForgetLoudnessMeter(KitDsp* unit);
/// The kit's DSP use in percent; 60 without a sound system.
float SoundDspUsage();

}  // namespace zyn

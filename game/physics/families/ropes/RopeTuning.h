#pragma once
// The grapple rope's tuning: its values A, minimum and maximum length, D, and the swing values
// E and F, from the anchored object's tuning record (section type 1027) when it is enabled,
// else from global overrides, else from the player's object data; and the scripted target
// length the rope is reeled towards.
//
//   zyn::RopeTuning t = zyn::GetRopeTuning(playerDefaults, zyn::FindRopeTuningRecord(anchored));
//   if (total > t.maximum) ...

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

class Instance;
struct GrappleRope;

struct RopeTuning {
  float a = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  float d = 0.0f;
  float e = 0.0f;
  float f = 0.0f;
};

/// The tuning record of an anchored object (type 1027).
struct RopeTuningRecord {
  static constexpr uint32_t kSectionType = 1027;
  static constexpr size_t kSize = 28;
  uint8_t enabled = 0;
  uint8_t pullFlag = 0;      ///< byte 2: the grapple answers it to query 394
  uint8_t swingPresent = 0;
  float a = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  float d = 0.0f;
  float e = 0.0f;
  float f = 0.0f;
};

/// Reads a tuning record; false with a reason when it is short or a value is not a number.
bool ReadRopeTuningRecord(std::span<const std::byte> bytes, RopeTuningRecord* out, const char** why);
/// The tuning record of the anchored object, or of its nearest ancestor answering query 395
/// with one; null without.
const RopeTuningRecord* FindRopeTuningRecord(Instance* anchored);

/// The values: a positive first override, else the enabled record's value (its minimum and
/// maximum only when above 0), else a positive second override, else the player's default.
RopeTuning GetRopeTuning(const RopeTuning& defaults, const RopeTuningRecord* record);
/// The first overrides (0 or below: unset), set by scripts.
void SetRopeFirstOverrides(float a, float minimum, float maximum, float d);
/// The second overrides, set together by the player code.
void SetRopeTuningOverrides(float a, float minimum, float maximum, float d);
/// The swing overrides (below 0: unset).
void SetRopeSwingOverrides(float e, float f);
/// The scripted target total length (0 or below: unset).
void SetRopeTargetLength(float length);
/// The difference still to reel towards the target; clears a target that is reached (within
/// 0.001, or within one frame's step when frames are short). 0 without rope or target.
float RopeLengthToTarget(const GrappleRope* rope, float frameTime);

}  // namespace zyn

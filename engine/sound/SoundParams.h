#pragma once
// The parameter set and the property block that combine down a sound's tree: each context
// multiplies volumes, adds pitches, ORs flags and takes the nearest defined property.
// Both are stored in resource data and in the mix table's entries, so their layouts are fixed.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Parameter flags.
inline constexpr uint32_t kSoundParamPaused = 1u << 0;
inline constexpr uint32_t kSoundParamMuted = 1u << 1;
inline constexpr uint32_t kSoundParamExclusive = 1u << 2;
inline constexpr uint32_t kSoundParamSilenced = 1u << 3;
inline constexpr uint32_t kSoundParamSolo = 1u << 4;
inline constexpr uint32_t kSoundParamStreamMode2 = 1u << 7;
inline constexpr uint32_t kSoundParamFreeze = 1u << 8;

struct SoundParams {
  float volume;      // product down the tree
  float pitch;       // semitones, summed
  float levelTwo;    // product
  float levelThree;  // product
  uint32_t flags;    // ORed
};
static_assert(sizeof(SoundParams) == 20);

/// {1, 0, 1, 1, 0}.
inline constexpr SoundParams kDefaultSoundParams{1.0f, 0.0f, 1.0f, 1.0f, 0};

/// Property block; unset values are the ones kUnsetSoundProperties holds.
struct SoundProperties {
  uint16_t type;  // 0 unset
  uint16_t pad0;
  float maxDistance;
  float minDistance;
  float cullMargin;
  uint16_t curve;  // 0 unset
  uint16_t pad1;
  float nearPan;
  float farPan;
  float lfeLevel;
  float levels[2];  // -1 unset (tested by equality)
  int32_t entry;    // mix-table entry; -1 and 0 inherit
  uint16_t headRelative;  // ORed
  uint16_t positional;    // ORed
  float spread;
  float pan;  // unset below -1
  float speakerLevels[16];
  alignas(16) float position[4];
};
static_assert(sizeof(SoundProperties) == 144);
static_assert(offsetof(SoundProperties, entry) == 40 && offsetof(SoundProperties, position) == 128);

/// A property block with every value unset.
inline SoundProperties UnsetSoundProperties() {
  SoundProperties props{};
  props.maxDistance = props.minDistance = props.cullMargin = -1.0f;
  props.nearPan = props.farPan = props.lfeLevel = -1.0f;
  props.levels[0] = props.levels[1] = -1.0f;
  props.entry = -1;
  props.spread = -1.0f;
  props.pan = -2.0f;
  for (float& level : props.speakerLevels) level = -1.0f;
  return props;
}

/// out = own combined with parent (volumes multiplied, pitches added, flags ORed).
void CombineSoundParams(const SoundParams& own, const SoundParams& parent, SoundParams* out);
/// out = the nearest defined value of each property, own first.
void CombineSoundProperties(const SoundProperties& own, const SoundProperties& parent, SoundProperties* out);

}  // namespace zyn

#pragma once
// A compressed animation clip as it lies in loaded animation data: a 0x6C-byte header, then
// its blocks. Every block pointer addresses bytes of the same record; a null pointer means the
// block is absent. Clips are checked once at load (CheckAnimClip) and read in place after.
//
//   const zyn::AnimClip* clip = static_cast<const zyn::AnimClip*>(zyn::GetAnimationData(id));
//   if (zyn::CheckAnimClip(clip, size) == zyn::AnimClipCheck::kGood) { ... decode ... }
//
// Component data: bit k of a channel's 16-bit mask animates float k of the working transform
// (0-3 rotation vector, 4-7 translation, 8-11 scale, 12-15 read and dropped); each set bit owns
// the next type record and the next keys.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct AnimClip {
  float boundsMin[3];
  float boundsMax[3];
  float loopRootTranslation[3];   // the root's translation over one cycle
  float loopRootRotation[3];      // the root's rotation over one cycle, as a rotation vector
  uint16_t animationId;
  uint16_t frameCount;            // 1: a one-frame clip
  int16_t frameDuration;          // graph time units per frame
  uint8_t channelCount;           // one channel per animated bone
  uint8_t unread37;
  uint8_t extraTrackCount;
  uint8_t unread39[3];
  uint32_t rootMotion;            // nonzero: root motion comes from the first channel
  uint32_t unread40;
  Ptr32<const uint8_t> extraTrackDescriptors;
  Ptr32<const uint8_t> extraTrackKeys;
  Ptr32<const uint8_t> unread4C;
  Ptr32<const uint32_t> holdFrames;    // u32 frame numbers ended by 0
  Ptr32<const uint16_t> boneIds;       // one per channel
  Ptr32<const uint16_t> masks;         // a u16 not read, then one mask per channel
  Ptr32<const uint16_t> types;         // one type record per set mask bit
  Ptr32<const uint8_t> keys;           // 4 bytes not read, then the keys in channel order
  Ptr32<const uint8_t> end;            // end of the record's data
  uint32_t keyData;                    // nonzero when the clip carries channel keys
};
static_assert(sizeof(AnimClip) == 0x6C);
static_assert(offsetof(AnimClip, animationId) == 0x30 && offsetof(AnimClip, rootMotion) == 0x3C);
static_assert(offsetof(AnimClip, extraTrackDescriptors) == 0x44 && offsetof(AnimClip, end) == 0x64);

/// Type words of a component's type record.
enum AnimComponentType : uint16_t {
  kAnimFullRate = 0,       // u16 type, u16 width; one key per frame
  kAnimConstant = 1,       // u16 type; one f32 key
  kAnimVariableRate = 2,   // u16 type, u16 width, u16 points, points - 1 u8 lengths, padded even
};

/// Most channels a clip and bones a skeleton may have.
inline constexpr uint32_t kMaxClipChannels = 250;
/// Most set mask bits in one channel.
inline constexpr uint32_t kMaxChannelComponents = 10;
/// Custom vectors the extra tracks of a clip can address.
inline constexpr uint32_t kAnimCustomVectors = 8;
/// Largest extra-track component that stores a float (0 and 1 x, 2 y, 3 z, 4 w).
inline constexpr int16_t kMaxExtraTrackComponent = 4;
/// Bytes of the mask block before the first channel's mask, and of the key block before the keys.
inline constexpr uint32_t kClipMaskLead = 2;
inline constexpr uint32_t kClipKeyLead = 4;
/// Scale of a 16-bit key: value = key / 4096.
inline constexpr float kClipShortKeyScale = 1.0f / 4096.0f;

/// Outcome of the load check; each refusal names what failed.
enum class AnimClipCheck : uint8_t {
  kGood,
  kTooSmall,
  kBlockOutside,        // a block pointer or the end pointer lies outside the record
  kMisaligned,
  kBadFrames,           // no frames, or a frame duration not above 0
  kTooManyChannels,
  kMissingBlock,
  kTooManyComponents,   // more than ten set mask bits in a channel
  kBadType,
  kTruncated,           // a type record, key run or list runs past the end
  kShortCurve,          // variable-rate lengths not reaching the last frame, or a zero length
  kBadExtraTarget,      // a custom vector past the eighth, or a bone past the most a skeleton has
  kTableTooLarge,       // its frames laid out for decoding would take more than kMaxClipDecodeTableBytes
};

/// Most bytes a clip's decode table may take. The table lays every varying channel out at every
/// frame, so a small clip with long variable-rate curves could otherwise ask for hundreds of MiB;
/// this is far above what a three-minute clip of 250 animated bones needs.
inline constexpr size_t kMaxClipDecodeTableBytes = size_t{64} << 20;

/// Name of a check outcome, for the load log.
const char* AnimClipCheckName(AnimClipCheck check);

/// Checks a clip of `size` bytes at its loaded address against its own counts, so that every
/// decode of an accepted clip stays inside it.
AnimClipCheck CheckAnimClip(const AnimClip* clip, uint32_t size);

}  // namespace zyn

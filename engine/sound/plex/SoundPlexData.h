#pragma once
// The layouts of sound resource data (design data, resource type 13), read in place: a
// resource is its root node record, its end type and use count, then the blocks its records
// point at. Pointer words are fixed up at load; the run-time words (the random list's memory,
// the assignment's instance list, the envelope's loop and release indices) are written back
// into the data and shared by every sound started from it.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/sound/SoundMixGroup.h"

namespace zyn {

/// Sound resources are design data (section type 7) of resource type 13.
inline constexpr uint32_t kSoundResourceSection = 7;
inline constexpr uint32_t kSoundResourceType = 13;

/// Node kinds.
enum SoundNodeKind : int32_t {
  kSoundNodeSilence = 0,
  kSoundNodeReference = 1,
  kSoundNodeIndirection = 2,
  kSoundNodeWave = 3,
  kSoundNodeStream = 4,
  kSoundNodeMultiplex = 5,
  kSoundNodeAssignment = 6,
  kSoundNodeEnvelope = 7,
  kSoundNodeSelector = 8,
  kSoundNodeRandomList = 9,
  kSoundNodeMaterialList = 10,
  kSoundNodeReaction = 11,
  kSoundNodeSequence = 12,
  kSoundNodeOverlap = 13,
  kSoundNodeEffect = 14,
  kSoundNodeOscillator = 15,
  kSoundNodeKinds = 16,
};

/// One node of a resource's graph.
struct SoundNodeRecord {
  int32_t kind;
  Ptr32<uint8_t> data;  // the kind's block
  int32_t resourceId;   // the resource that holds the record
};
static_assert(sizeof(SoundNodeRecord) == 12);

/// A sound resource's data: its root record, then how the script layer ends it and its uses.
class SoundDefinition {
 public:
  SoundNodeRecord root;
  uint16_t endType;
  uint16_t useCount;
};
static_assert(sizeof(SoundDefinition) == 16 && offsetof(SoundDefinition, endType) == 12);

using SoundRecordArray = Ptr32<Ptr32<SoundNodeRecord>>;

/// Sequence (kind 12) and random list (kind 9).
struct SoundListBlock {
  uint32_t count;
  SoundRecordArray entries;
  uint32_t unused8;
  int8_t passCountOrMode;  // sequence: passes (0 for ever); random list: mode
  uint8_t pad13;
  uint8_t overlapNext;  // sequence: start the next entry once the current one is ending
  uint8_t pad15;
  uint32_t memory;       // random list: last index, used-entry bits or cursor (run time)
  uint32_t weightCount;  // random list: weights apply when it equals count
  Ptr32<uint32_t> weights;
};
static_assert(sizeof(SoundListBlock) == 28 && offsetof(SoundListBlock, memory) == 16);
/// A sequence reads only the first 16 bytes.
inline constexpr uint32_t kSoundSequenceBlockBytes = 16;

struct SoundDelay {
  float base;
  float spread;
};

/// Overlap (kind 13).
struct SoundOverlapBlock {
  uint32_t count;
  SoundRecordArray layers;
  uint32_t unused8;
  float duration;  // -2 never ends by itself, -1 when every layer is ending, else seconds
  uint16_t stopReason;
  uint16_t pad18;
  uint32_t delayCount;
  Ptr32<SoundDelay> delays;
};
static_assert(sizeof(SoundOverlapBlock) == 28 && offsetof(SoundOverlapBlock, delayCount) == 20);

struct SoundSelectorEntry {
  uint32_t resourceId;
  uint32_t words[2];
  uint32_t key;
};

/// Selector (kind 8): its entries follow the header.
struct SoundSelectorBlock {
  uint16_t source;  // below 4096 owner variable, 4096-8191 global variable, else none
  uint16_t symbol;
  uint32_t word;
  uint32_t count;
  const SoundSelectorEntry* Entries() const { return reinterpret_cast<const SoundSelectorEntry*>(this + 1); }
};
static_assert(sizeof(SoundSelectorBlock) == 12 && sizeof(SoundSelectorEntry) == 16);

struct SoundMaterialEntry {
  uint32_t resourceId;
  uint32_t material;
};

/// Material list (kind 10): its entries follow the header.
struct SoundMaterialBlock {
  uint32_t word;
  uint32_t count;
  const SoundMaterialEntry* Entries() const { return reinterpret_cast<const SoundMaterialEntry*>(this + 1); }
};
static_assert(sizeof(SoundMaterialBlock) == 8);

/// Wave (kind 3).
struct SoundWaveBlock {
  uint32_t waveId;
  uint16_t priority;  // the kit sound's default priority becomes 255 - priority
  uint8_t fromStart;  // keep the start position when the voice turns real
  uint8_t pad7;
};
static_assert(sizeof(SoundWaveBlock) == 8);

/// Stream (kind 4).
struct SoundStreamBlock {
  Ptr32<const char> name;
  uint8_t playMode;  // 2 (or the parameters' bit 7) starts without a cinematic handler
  uint8_t cull;      // 1: not started when the listener cannot hear it
  uint8_t priority;  // streams compete by it
  uint8_t pad7;
  uint32_t channels;
};
static_assert(sizeof(SoundStreamBlock) == 12);

/// Multiplex (kind 5): one track of a shared multiplexed stream.
struct SoundMultiplexBlock {
  uint32_t resourceId;  // the multiplexed stream's data
  uint32_t track;
};
static_assert(sizeof(SoundMultiplexBlock) == 8);

/// A multiplexed stream's data (design data): its stream and the channels of each track.
struct MultiplexResource {
  Ptr32<const char> name;
  uint8_t playMode;
  uint8_t pad5;
  uint8_t priority;
  uint8_t pad7;
  uint32_t trackCount;
  uint32_t Channels(uint32_t track) const { return reinterpret_cast<const uint32_t*>(this + 1)[track]; }
};
static_assert(sizeof(MultiplexResource) == 12);
/// Tracks a multiplexed stream has at most (one bit each in its share's mask).
inline constexpr uint32_t kMultiplexMaxTracks = 32;

/// An assignment's instances (run time, in the game heap: the block points at it).
struct SoundInstanceList {
  Ptr32<class SoundPlexAssignment> head;  // oldest first
  uint32_t count;
};

/// The assignment's limit modes (bits 0-2 of its limit bits): over the instance limit a new
/// instance is refused, or the oldest one stops for it; other values play anyway.
inline constexpr uint8_t kLimitModeRefuse = 0;
inline constexpr uint8_t kLimitModeStopOldest = 1;

/// Assignment (kind 6).
struct SoundAssignmentBlock {
  Ptr32<SoundNodeRecord> child;
  float delayBase, delaySpread;
  float volumeBase, volumeSpread;
  float pitchBase, pitchSpread;
  float levelThree;
  float lifetimeBase, lifetimeSpread;
  float levels[2];
  int32_t entry;
  uint32_t unused52;
  uint8_t instanceLimit;
  uint8_t pad57;
  uint8_t limitBits;  // bits 0-2 limit mode, bit 6 head-relative
  uint8_t pad59;
  Ptr32<SoundInstanceList> instances;
  uint32_t unused64;
  float nearPan;
  float lfeLevel;
  float maxDistance, minDistance;
  uint32_t unused84;
  uint16_t curve;
  uint16_t type;
  uint32_t unused92;
  float speakerLevels[16];  // 96-156; type 1 reads its fallbacks and extras from here
};
static_assert(sizeof(SoundAssignmentBlock) == 160 && offsetof(SoundAssignmentBlock, instances) == 60 &&
              offsetof(SoundAssignmentBlock, nearPan) == 68 && offsetof(SoundAssignmentBlock, curve) == 88 &&
              offsetof(SoundAssignmentBlock, speakerLevels) == 96);
/// Type 1 words inside the speaker levels (index = (offset - 96) / 4).
inline constexpr uint32_t kAssignMaxFallback = 0;     // 96
inline constexpr uint32_t kAssignMinFallback = 1;     // 100
inline constexpr uint32_t kAssignCullMargin = 2;      // 104
inline constexpr uint32_t kAssignCurveFallback = 3;   // 108 (16-bit)
inline constexpr uint32_t kAssignNearFallback = 4;    // 112
inline constexpr uint32_t kAssignFarPan = 5;          // 116
inline constexpr uint32_t kAssignLfeFallback = 6;     // 120
inline constexpr uint32_t kAssignHeadRelative = 7;    // 124 (16-bit)
inline constexpr uint32_t kAssignSpread = 8;          // 128

struct SoundEnvelopePoint {
  float time;
  float value;
  uint32_t flags;  // bit 0 loop point, bit 1 release point
};

struct SoundEnvelopePoints {
  int32_t loopIndex;     // -1 none; rewritten from the flags at construction
  int32_t releaseIndex;  // -1 none
  uint32_t count;
  const SoundEnvelopePoint* Points() const { return reinterpret_cast<const SoundEnvelopePoint*>(this + 1); }
};
static_assert(sizeof(SoundEnvelopePoints) == 12 && sizeof(SoundEnvelopePoint) == 12);

struct SoundEnvelopeCurve {
  uint16_t target;  // 0 volume, 1 pitch, 2 level two, 3 level three; others drive nothing
  uint16_t hold;    // non-zero: ignores stops
  Ptr32<SoundEnvelopePoints> points;
};

/// Envelope (kind 7).
struct SoundEnvelopeBlock {
  Ptr32<SoundNodeRecord> child;
  uint32_t curveCount;
  Ptr32<Ptr32<SoundEnvelopeCurve>> curves;
};
static_assert(sizeof(SoundEnvelopeBlock) == 12 && sizeof(SoundEnvelopeCurve) == 8);

struct SoundCurvePoint {
  float x;
  float y;
};

struct SoundController {
  uint16_t control;  // bits 0-7 source, 8-9 class, 10-11 input mode, 12-15 target
  uint8_t stopBits;  // bit 0 below, bit 1 above, 2-4 reason below, 5-7 reason above
  uint8_t disabled;  // bit 0
  uint32_t unused4[3];
  float inputLow, inputHigh;
  float outputLow, outputHigh;
  uint32_t pointCount;
  Ptr32<SoundCurvePoint> points;
};
static_assert(sizeof(SoundController) == 40 && offsetof(SoundController, inputLow) == 16 &&
              offsetof(SoundController, pointCount) == 32);

/// Reaction (kind 11).
struct SoundReactionBlock {
  Ptr32<SoundNodeRecord> child;
  uint8_t flags;  // bit 0 stop the child when the gate closes
  uint8_t controllerCount;
  uint16_t pad6;
  Ptr32<SoundController> controllers;
};
static_assert(sizeof(SoundReactionBlock) == 12);

/// Effect (kind 14).
struct SoundEffectNodeBlock {
  Ptr32<SoundNodeRecord> child;
  SoundEffectBlock effect;
};
static_assert(sizeof(SoundEffectNodeBlock) == 12);

/// Oscillator (kind 15).
struct SoundOscillatorBlock {
  float rate;
  float duration;
  int8_t waveform;
  uint8_t pad[3];
};
static_assert(sizeof(SoundOscillatorBlock) == 12);

}  // namespace zyn

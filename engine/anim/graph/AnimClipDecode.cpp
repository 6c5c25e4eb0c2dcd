/*
 * Turns a clip's stored keys into weighted bone transforms for one frame, using SSE registers. A
 * full decode expands the bone weights, finds the two frames to blend, gathers the wanted
 * channels' keys into rows and, a batch at a time, interpolates them into the pose; extra tracks
 * follow at the same two frames. Single-frame clips take a shorter path over plain float keys, and
 * the root can be sampled alone at a given time. Code that walks a key stream directly must
 * consume entries in stored order, including those whose values it drops.
 */
#include "engine/anim/graph/AnimClipDecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <memory>

#include "engine/anim/graph/AnimClipComponent.h"
#include "engine/anim/graph/AnimClipDecodeTable.h"

namespace zyn {

namespace {

constexpr float kClipTwoPi = 6.2831855f;
// Rotation vectors whose components are all below this count as no rotation.
constexpr float kNearZeroRotation = 1.0f / 16384.0f;
// Floats of the working transform: rotation, translation, scale, and four read and dropped.
constexpr uint32_t kWorkingSlots = 16;
constexpr uint32_t kLaneGroups = 3;
constexpr uint32_t kGroupRotation = 0;
constexpr uint32_t kGroupTranslation = 1;
constexpr uint32_t kGroupScale = 2;

// The working transform of a channel in three lane groups (rotation, translation, scale), kept in
// registers: each decoded component is merged into its lane, never stored and read back wider.
struct TransformLanes {
  __m128 group[kLaneGroups];
};

// Row k: all-ones in slot k's lane of its group; slots 12-15 are decoded and dropped.
struct alignas(16) SlotSelectTable {
  uint32_t bits[kWorkingSlots][kLaneGroups][4];
};

constexpr SlotSelectTable MakeSlotSelectTable() {
  SlotSelectTable table = {};
  // Slot 6, for example, gets its ones in group 1, lane 2. Stopping at 12 leaves rows 12 to 15 all
  // zero.
  for (uint32_t k = 0; k < kLaneGroups * 4; ++k) table.bits[k][k / 4][k % 4] = 0xFFFFFFFFu;
  return table;
}

constexpr SlotSelectTable kSlotSelect = MakeSlotSelectTable();

// The aligned load relies on the table's 16-byte alignment and on rows of exactly four words. The
// slot must be below 16 and the group below 3.
__m128 SlotMask(uint32_t slot, uint32_t group) {
  return _mm_load_ps(reinterpret_cast<const float*>(kSlotSelect.bits[slot][group]));
}

// Works bit by bit, so a mask lane has to be all ones or all zeros; anything else would mix the
// bits of two floats.
__m128 Select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

// Only the slot's own group is touched; slots past the last group are dropped.
void MergeSlot(TransformLanes* t, uint32_t slot, float value) {
  const __m128 splat = _mm_set1_ps(value);
  // Slot 9 gives group 2, lane 1, the y of the scale. Slots 12 to 15 give group 3, which matches
  // no branch below.
  const uint32_t g = slot / 4;
  if (g == kGroupRotation) {
    t->group[kGroupRotation] = Select(SlotMask(slot, kGroupRotation), splat, t->group[kGroupRotation]);
  } else if (g == kGroupTranslation) {
    t->group[kGroupTranslation] = Select(SlotMask(slot, kGroupTranslation), splat, t->group[kGroupTranslation]);
  } else if (g == kGroupScale) {
    t->group[kGroupScale] = Select(SlotMask(slot, kGroupScale), splat, t->group[kGroupScale]);
  }
}

// What a channel shows in lanes that no key replaces: no rotation, the bone's pivot as translation
// and a scale of one.
TransformLanes Neutral(const SkeletonSegment& bone) {
  return {{_mm_setzero_ps(), _mm_loadu_ps(bone.pivot), _mm_set1_ps(1.0f)}};
}

// A fraction of 0 gives a and a fraction of 1 gives b, which PairFor uses to show a single key.
__m128 LerpLanes(__m128 a, __m128 b, float fraction) {
  return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_set1_ps(fraction)));
}

// The lane is a template argument because the shuffle needs its selector at compile time.
template <int lane>
float Lane(__m128 v) {
  return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane)));
}

// The previous and current frames of a decode.
struct FramePair {
  int32_t previous;
  int32_t current;
  float fraction;
};

// The requested frame is the later one of the pair, so the blend runs from the frame before it.
// Frame 7 with fraction 0.25 shows three quarters of key 6 and one quarter of key 7. The clip
// needs at least one frame, as the clamp's upper bound would otherwise fall below its lower one.
FramePair PairFor(const AnimDecompressRequest& request, uint32_t frames) {
  const int32_t last = static_cast<int32_t>(frames) - 1;
  FramePair pair = {0, std::clamp(request.frame, 0, last), request.fraction};
  pair.previous = pair.current - 1;
  if (pair.previous < 0) {
    if (request.flags & kAnimRequestLoop) {
      // In a loop, frame 0 follows the last frame: a clip of 10 frames gives the pair 9 and 0.
      // FinishChannels relies on this when it carries the root over the seam.
      pair.previous = last;
    } else {
      // The first interval shows key 0.
      pair.previous = 0;
      pair.fraction = 1.0f;
    }
  }
  return pair;
}

// Values of one component at the pair's frames; true when it is constant.
bool DecodeComponent(const AnimClipComponent& component, int32_t previous, int32_t current, AnimCurveCursor* cursor,
                     float* a, float* b) {
  switch (component.type) {
    case kAnimFullRate:
      *a = component.Key(static_cast<uint32_t>(previous));
      *b = component.Key(static_cast<uint32_t>(current));
      return false;
    case kAnimConstant:
      *a = *b = component.Key(0);
      return true;
    case kAnimVariableRate:
      // Binding anew for each curve is what lets one cursor serve a whole run of tracks.
      cursor->Bind(component);
      cursor->EvaluatePair(previous, current, a, b);
      return false;
    default:
      *a = *b = 0.0f;
      return false;
  }
}

float ExactLength(__m128 v) {
  const float x = Lane<0>(v), y = Lane<1>(v), z = Lane<2>(v);
  return std::sqrt(x * x + y * y + z * z);
}

// Moves rotation vector a by whole turns toward b so the interpolation takes the short way.
// The exact square root keeps the result the same on every CPU.
inline __attribute__((always_inline)) void UnwrapRotation(__m128* a, __m128 b) {
  // The difference is measured in whole turns, so 1.0 stands for 2 pi radians.
  const __m128 dv = _mm_div_ps(_mm_sub_ps(b, *a), _mm_set1_ps(kClipTwoPi));
  const float dx = Lane<0>(dv), dy = Lane<1>(dv), dz = Lane<2>(dv);
  const float s2 = dx * dx + dy * dy + dz * dz;
  // 0.25 is half a turn squared; up to that distance the direct path is already the short one.
  // Writing the test negated also makes a NaN leave early.
  if (!(s2 > 0.25f)) return;
  // A vector this short has no usable direction, and scaling by its length could divide by zero.
  // It is replaced by one full turn about b's axis, which is the same orientation as no rotation.
  // The length of b cannot be zero here, since b lies more than half a turn away from a.
  if (std::fabs(Lane<0>(*a)) < kNearZeroRotation && std::fabs(Lane<1>(*a)) < kNearZeroRotation &&
      std::fabs(Lane<2>(*a)) < kNearZeroRotation) {
    *a = _mm_mul_ps(b, _mm_set1_ps(kClipTwoPi / ExactLength(b)));
    return;
  }
  // Rounds the distance to the nearest whole turn: 0.94 and 1.4 both give 1. The test above lets
  // through only distances over 0.5, so the result is at least 1.
  const float turns = std::trunc(std::sqrt(s2) + 0.5f);
  const float scale = kClipTwoPi * turns / ExactLength(*a);
  *a = _mm_sub_ps(*a, _mm_mul_ps(*a, _mm_set1_ps(scale)));
}

void WriteBone(AnimBoneTransform* out, const TransformLanes& t, float weight, bool accumulate) {
  // Rotation, translation and scale are written as twelve consecutive floats, so the bone
  // transform must keep these three in this order without gaps.
  float* lanes = &out->rotation.x;
  const __m128 w = _mm_set1_ps(weight);
  for (uint32_t g = 0; g < kLaneGroups; ++g) {
    // The weight scales every lane, the scale's included. With accumulate set, calls for several
    // clips add up, so two clips at weights 0.25 and 0.75 sum to a full pose.
    const __m128 value = _mm_mul_ps(t.group[g], w);
    _mm_storeu_ps(lanes + 4 * g, accumulate ? _mm_add_ps(_mm_loadu_ps(lanes + 4 * g), value) : value);
  }
}

// The list ends at its first zero, so frame 0 can never be found as a hold frame. A clip without a
// list has none.
bool IsHoldFrame(const AnimClip& clip, int32_t frame) {
  if (clip.holdFrames == nullptr) return false;
  for (const uint32_t* at = clip.holdFrames.Get(); *at != 0; ++at) {
    if (*at == static_cast<uint32_t>(frame)) return true;
  }
  return false;
}

// Gives bones that the clip does not animate their rest transform, weighted like a decoded bone,
// so that they contribute their share to a blend.
void FillUnanimatedBones(const AnimDecompressRequest& request, const SkeletonSegment* bones, AnimBoneTransform* pose) {
  for (const BoneWeightRange* range = request.ranges; range->first != kBoneRangeEnd; ++range) {
    if (!(range->weight > 0.0f)) continue;
    const float weight = request.weight * range->weight;
    // The subtraction is signed: a bone count of 0 gives a last bone of -1, and the loop below
    // does not run.
    const int32_t last = std::min<int32_t>(range->last, static_cast<int32_t>(request.boneCount) - 1);
    for (int32_t b = std::max<int32_t>(range->first, 0); b <= last; ++b) {
      // Bones marked as present are left alone, since overwriting them would lose what the
      // channels wrote.
      if (HasBone(request.bonesPresent, static_cast<uint32_t>(b))) continue;
      const float* pivot = bones[b].pivot;
      pose[b].rotation = {0.0f, 0.0f, 0.0f, 0.0f};
      pose[b].translation = {pivot[0] * weight, pivot[1] * weight, pivot[2] * weight, pivot[3] * weight};
      pose[b].scale = {weight, weight, weight, weight};
    }
  }
}

// Lane of an extra-track component (0 and 1 x, 2 y, 3 z, 4 w); -1 stores nothing.
int32_t ExtraTrackLane(int16_t component) {
  return component > kMaxExtraTrackComponent ? -1 : std::max<int32_t>(component - 1, 0);
}

void ClearExtraTracks(AnimExtraTrackArea* extras, uint32_t boneCount) {
  memset(extras->custom, 0, sizeof extras->custom);
  extras->customMask = 0;
  extras->boneMask = 0;
  memset(static_cast<void*>(extras->Bones()), 0, boneCount * sizeof(Vector4));
}

// Stores one extra-track value; a bone past the skeleton's is dropped.
void StoreExtraTrack(AnimExtraTrackArea* extras, uint32_t boneCount, int16_t target, int16_t component, float value) {
  // The sign of the target chooses the destination: 1 is custom vector 0, 2 is custom vector 1,
  // while 0 is bone 0 and -5 is bone 5.
  const int32_t lane = ExtraTrackLane(component);
  if (target > 0) {
    const uint32_t vector = static_cast<uint32_t>(target - 1);
    if (vector >= kAnimCustomVectors) return;
    // The vector is marked even when the component has no lane and no value is stored.
    extras->customMask = static_cast<uint8_t>(extras->customMask | (1u << vector));
    if (lane >= 0) (&extras->custom[vector].x)[lane] = value;
    return;
  }
  const uint32_t bone = static_cast<uint32_t>(-target);
  if (lane < 0 || bone >= boneCount) return;
  (&extras->Bones()[bone].x)[lane] = value;
  // This mask has one bit per lane, not per bone: a value in lane 2 of some bone sets bit value 4.
  extras->boneMask = static_cast<uint8_t>(extras->boneMask | (1u << lane));
}

void DecodeExtraTracks(const AnimDecompressRequest& request, const FramePair& pair, AnimCurveCursor* cursor,
                       AnimExtraTrackArea* extras) {
  const AnimClip& clip = *request.clip;
  ClearExtraTracks(extras, request.boneCount);
  const uint16_t* descriptors = reinterpret_cast<const uint16_t*>(clip.extraTrackDescriptors.Get());
  const uint8_t* keys = clip.extraTrackKeys.Get();
  for (uint32_t t = 0; t < clip.extraTrackCount; ++t) {
    const int16_t target = static_cast<int16_t>(descriptors[0]);
    const int16_t component = static_cast<int16_t>(descriptors[1]);
    descriptors += 2;
    // Reading the curve advances both streams to the next track. It has to happen for each track,
    // even one whose value StoreExtraTrack drops, or the tracks after it would read the wrong
    // words.
    const AnimClipComponent curve = ReadClipComponent(&descriptors, &keys, clip.frameCount);
    float a, b;
    DecodeComponent(curve, pair.previous, pair.current, cursor, &a, &b);
    StoreExtraTrack(extras, request.boneCount, target, component, a * (1.0f - pair.fraction) + b * pair.fraction);
  }
}

// Channels whose keys are gathered before any of them is finished: every narrow store of a batch
// has retired by the time the wide loads read it back, so none waits on store forwarding.
constexpr uint32_t kDecodeBatch = 16;

// A channel's slots at the previous (a) and current (b) frame.
struct alignas(16) DecodeRows {
  // Both rows are read with aligned loads, which fault on an address that is not a multiple of 16.
  float a[kDecodeSlots];
  float b[kDecodeSlots];
};

struct PickedChannel {
  uint32_t channel;
  uint32_t bone;
  // The bone's own weight already multiplied by the request's weight.
  float weight;
};

// Byte offsets of the pair's keys in full-rate runs.
struct KeyOffsets {
  size_t floatA, floatB, shortA, shortB;
};

// Computed once per decode because the two frames are the same for all channels. For frames 9 and
// 10 the float offsets are 36 and 40, and the short offsets 18 and 20.
KeyOffsets OffsetsFor(const FramePair& pair) {
  const size_t a = static_cast<size_t>(pair.previous), b = static_cast<size_t>(pair.current);
  return {a * sizeof(float), b * sizeof(float), a * sizeof(int16_t), b * sizeof(int16_t)};
}

// Row k: all-ones in lane i when bit i of k is set.
struct alignas(16) LaneMaskTable {
  uint32_t bits[16][4];
};

constexpr LaneMaskTable MakeLaneMasks() {
  LaneMaskTable table = {};
  for (uint32_t k = 0; k < 16; ++k)
    for (uint32_t i = 0; i < 4; ++i) table.bits[k][i] = (k >> i) & 1 ? 0xFFFFFFFFu : 0u;
  return table;
}

constexpr LaneMaskTable kLaneMasks = MakeLaneMasks();

float FloatKeyAt(const uint8_t* at) {
  float value;
  // Copying the bytes works at any address and avoids reading them through a pointer of another
  // type.
  memcpy(&value, at, sizeof value);
  return value;
}

float ShortKeyAt(const uint8_t* at) {
  int16_t key;
  memcpy(&key, at, sizeof key);
  return static_cast<float>(key) * kClipShortKeyScale;
}

// Both frames' slots of one channel: the channel's base lanes (the translation's neutral lanes
// from the bone's pivot), then each kind of component in its own loop.
void GatherKeys(const AnimClipDecodeTable& table, uint32_t c, const SkeletonSegment& bone, const FramePair& pair,
                const KeyOffsets& offsets, DecodeRows* rows) {
  const AnimDecodeChannel& channel = table.channels[c];
  // Bit i of the channel's pivotLanes stands for lane i: a value of 5 takes x and z from the pivot
  // and leaves y and w to the base.
  const __m128 pivotLanes = _mm_load_ps(reinterpret_cast<const float*>(kLaneMasks.bits[channel.pivotLanes]));
  const __m128 rotation = _mm_load_ps(channel.base);
  const __m128 translation = Select(pivotLanes, _mm_loadu_ps(bone.pivot), _mm_load_ps(channel.base + 4));
  const __m128 scale = _mm_load_ps(channel.base + 8);
  // The base fills both rows first, and the loops below overwrite only the slots that have keys. A
  // slot without keys is therefore equal in both rows and interpolates to itself.
  for (float* row : {rows->a, rows->b}) {
    _mm_store_ps(row, rotation);
    _mm_store_ps(row + 4, translation);
    _mm_store_ps(row + 8, scale);
  }
  // One pointer runs through both key loops: a channel's short keys lie directly behind its float
  // keys, so the order of the loops cannot be swapped. Curves have an array of their own.
  const AnimDecodeKeys* key = table.keys + channel.firstKey;
  for (const AnimDecodeKeys* end = key + channel.floatKeys; key != end; ++key) {
    rows->a[key->slot] = FloatKeyAt(key->keys + offsets.floatA);
    rows->b[key->slot] = FloatKeyAt(key->keys + offsets.floatB);
  }
  for (const AnimDecodeKeys* end = key + channel.shortKeys; key != end; ++key) {
    rows->a[key->slot] = ShortKeyAt(key->keys + offsets.shortA);
    rows->b[key->slot] = ShortKeyAt(key->keys + offsets.shortB);
  }
  const AnimDecodeCurve* curve = table.curves + channel.firstCurve;
  for (const AnimDecodeCurve* end = curve + channel.curves; curve != end; ++curve) {
    EvaluateDecodeCurvePair(*curve, table.segments, pair.previous, pair.current, &rows->a[curve->slot],
                            &rows->b[curve->slot]);
  }
}

// What finishing a decode's channels needs beside their rows.
struct ChannelFinish {
  const AnimClip* clip;
  const AnimClipDecodeTable* table;
  FramePair pair;
  bool hold;
  bool loop;
  bool accumulate;
  Vector4* rootTranslation;   // null: no root outputs
  Vector4* rootRotation;
};

// Interpolates each gathered channel (carrying the root over a loop, unwrapping the rotation)
// and writes it weighted into its bone.
void FinishChannels(const ChannelFinish& finish, const PickedChannel* picked, const DecodeRows* rows, uint32_t count,
                    AnimBoneTransform* pose) {
  const AnimClip& clip = *finish.clip;
  const float fraction = finish.pair.fraction;
  for (uint32_t i = 0; i < count; ++i) {
    const PickedChannel& p = picked[i];
    TransformLanes a = {{_mm_load_ps(rows[i].a), _mm_load_ps(rows[i].a + 4), _mm_load_ps(rows[i].a + 8)}};
    TransformLanes b = {{_mm_load_ps(rows[i].b), _mm_load_ps(rows[i].b + 4), _mm_load_ps(rows[i].b + 8)}};
    // The previous frame is the result unless interpolation replaces it. On a hold frame the pose
    // thus stays at the previous key for the whole interval instead of sliding to the next.
    TransformLanes result = a;
    if (finish.table->channels[p.channel].varies && !finish.hold) {
      // With a root that reaches 9 at the last frame and a loop translation of 10, the current key
      // 0 becomes 10, and half-way the root stands at 9.5. Without the carry it would slide back
      // towards 0. This must come before the unwrapping, which compares a with the final b.
      if (finish.loop && p.channel == 0 && finish.pair.current == 0) {
        // The previous frame is the loop's last: move the current one past the loop's end.
        const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        const __m128 carryT = _mm_setr_ps(clip.loopRootTranslation[0], clip.loopRootTranslation[1],
                                          clip.loopRootTranslation[2], 0.0f);
        const __m128 carryR = _mm_setr_ps(clip.loopRootRotation[0], clip.loopRootRotation[1],
                                          clip.loopRootRotation[2], 0.0f);
        b.group[kGroupTranslation] =
            Select(xyz, _mm_add_ps(b.group[kGroupTranslation], carryT), b.group[kGroupTranslation]);
        b.group[kGroupRotation] = Select(xyz, _mm_add_ps(b.group[kGroupRotation], carryR), b.group[kGroupRotation]);
      }
      result.group[kGroupTranslation] = LerpLanes(a.group[kGroupTranslation], b.group[kGroupTranslation], fraction);
      result.group[kGroupScale] = LerpLanes(a.group[kGroupScale], b.group[kGroupScale], fraction);
      UnwrapRotation(&a.group[kGroupRotation], b.group[kGroupRotation]);
      result.group[kGroupRotation] = LerpLanes(a.group[kGroupRotation], b.group[kGroupRotation], fraction);
    }
    // The root is handed out before the weight is applied, so it is the clip's full root
    // transform, whatever share the clip has in the pose.
    if (p.channel == 0 && finish.rootTranslation != nullptr) {
      _mm_storeu_ps(&finish.rootTranslation->x, result.group[kGroupTranslation]);
      _mm_storeu_ps(&finish.rootRotation->x, result.group[kGroupRotation]);
    }
    WriteBone(&pose[p.bone], result, p.weight, finish.accumulate);
  }
}

}  // namespace

void SetAllBones(uint32_t* bones) { std::fill_n(bones, kBoneSetWords, 0xFFFFFFFFu); }

// Bones outside the ranges get weight 0, and where ranges overlap the later one wins. A null list
// stands for the default ranges.
void ExpandBoneWeights(const BoneWeightRange* ranges, float* weights, uint32_t count) {
  if (ranges == nullptr) ranges = kDefaultBoneRanges;
  std::fill_n(weights, count, 0.0f);
  // The first range that starts at a negative bone or past the count ends the walk, so ranges
  // listed after it have no effect.
  for (; ranges->first != kBoneRangeEnd && ranges->first >= 0 && static_cast<uint32_t>(ranges->first) < count; ++ranges) {
    const int32_t last = std::min<int32_t>(ranges->last, static_cast<int32_t>(count) - 1);
    for (int32_t b = ranges->first; b <= last; ++b) weights[b] = ranges->weight;
  }
}

// Copies at most kMaxRequestRanges ranges and drops the rest. The end marker comes on top, so the
// destination needs room for one entry more.
void CopyBoneWeightRanges(BoneWeightRange* destination, const BoneWeightRange* source) {
  if (source == nullptr) source = kDefaultBoneRanges;
  uint32_t i = 0;
  for (; i < kMaxRequestRanges && source[i].first != kBoneRangeEnd; ++i) {
    destination[i] = source[i];
    destination[i].last = std::min(destination[i].last, kDefaultRangeLastBone);
  }
  destination[i] = {0.0f, kBoneRangeEnd, kBoneRangeEnd};
}

void DecodeClipFrame(const AnimDecompressRequest& request, const uint16_t* channelToBone, const SkeletonSegment* bones,
                     AnimBoneTransform* pose, AnimExtraTrackArea* extras, Vector4* rootTranslation,
                     Vector4* rootRotation) {
  const AnimClip& clip = *request.clip;
  ChannelFinish finish = {};
  finish.clip = &clip;
  if (rootTranslation != nullptr && rootRotation != nullptr) {
    *rootTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
    *rootRotation = {0.0f, 0.0f, 0.0f, 0.0f};
    // Set only when the caller gave both outputs, so FinishChannels can test one pointer for the
    // two. They were zeroed first because channel 0 may be skipped below and would then never
    // write them.
    finish.rootTranslation = rootTranslation;
    finish.rootRotation = rootRotation;
  }
  float weights[kMaxClipChannels];
  // Limits the count to the size of the weights array; the bone test in the channel loop uses this
  // same limit.
  const uint32_t boneCount = std::min(request.boneCount, kMaxClipChannels);
  ExpandBoneWeights(request.ranges, weights, boneCount);
  finish.pair = PairFor(request, clip.frameCount);
  finish.hold = IsHoldFrame(clip, finish.pair.current);
  finish.loop = (request.flags & kAnimRequestLoop) != 0;
  finish.accumulate = (request.flags & kAnimRequestAccumulate) != 0;

  // The request's table comes first because the lookup belongs to the main thread; a decode
  // running in a job has to bring its table along.
  const AnimClipDecodeTable* table = request.table != nullptr ? request.table : FindClipDecodeTable(clip);
  // Declared outside the branch so that a table built there lives until the last channel is
  // finished.
  OwnedClipDecodeTable built;
  if (table == nullptr) {
    // A clip outside the animation table (tools, tests): laid out for this decode only.
    built = MakeClipDecodeTable(clip);
    table = built.get();
  }
  finish.table = table;
  const KeyOffsets offsets = OffsetsFor(finish.pair);
  PickedChannel picked[kDecodeBatch];
  DecodeRows rows[kDecodeBatch];
  uint32_t count = 0;
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    // Without a map no channel has a bone, so the loop only skips and the pose stays untouched.
    const uint32_t bone = channelToBone != nullptr ? channelToBone[c] : kUnmappedChannel;
    if (bone >= boneCount) continue;
    if (!(weights[bone] > 0.0f) || !HasBone(request.drawableBones, bone)) {
      // When overwriting, a skipped bone is cleared so that no old transform stays in the pose.
      // When accumulating, it keeps the sum of the earlier clips.
      if (!finish.accumulate) pose[bone] = {};
      continue;
    }
    picked[count] = {c, bone, weights[bone] * request.weight};
    GatherKeys(*table, c, bones[bone], finish.pair, offsets, &rows[count]);
    if (++count == kDecodeBatch) {
      FinishChannels(finish, picked, rows, count, pose);
      count = 0;
    }
  }
  // Finishes the last, partly filled batch: 40 picked channels make two batches of 16 and leave 8
  // for this call. A count of 0 does nothing.
  FinishChannels(finish, picked, rows, count, pose);
  if (request.flags & kAnimRequestFill) FillUnanimatedBones(request, bones, pose);
  if (clip.extraTrackCount != 0 && extras != nullptr) {
    AnimCurveCursor cursor;
    DecodeExtraTracks(request, finish.pair, &cursor, extras);
  }
}

// Walks masks and keys side by side: each set bit of a channel's mask owns one four-byte float,
// lowest bit first. With holdsPose the result is added to the pose; otherwise it replaces the
// bone.
void DecodeSingleFrameClip(uint32_t boneCount, const AnimClip& clip, const uint16_t* channelToBone,
                           const float* weights, const SkeletonSegment* bones, float weight, AnimBoneTransform* pose,
                           bool holdsPose) {
  if (clip.channelCount == 0) return;
  const uint16_t* masks = clip.masks.Get() + kClipMaskLead / 2;
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    const uint16_t mask = masks[c];
    const uint32_t bone = channelToBone != nullptr ? channelToBone[c] : kUnmappedChannel;
    if (bone >= boneCount) {
      // A channel without a bone still owns keys in the stream. A mask of 0x0007 has three bits,
      // so 12 bytes are passed over; otherwise the next channel would read them.
      keys += 4 * static_cast<uint32_t>(std::popcount(mask));
      continue;
    }
    TransformLanes t = Neutral(bones[bone]);
    for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
      float value;
      memcpy(&value, keys, sizeof value);
      keys += 4;
      MergeSlot(&t, static_cast<uint32_t>(std::countr_zero(bits)), value);
    }
    // Slot 3 may have been decoded like the others, but the rotation is a three-component vector,
    // so its fourth lane is cleared before the write.
    t.group[kGroupRotation] = Select(SlotMask(3, kGroupRotation), _mm_setzero_ps(), t.group[kGroupRotation]);
    WriteBone(&pose[bone], t, weight * weights[bone], holdsPose);
  }
}

void DecodeSingleFrameExtraTracks(uint32_t boneCount, const AnimClip& clip, AnimExtraTrackArea* extras) {
  ClearExtraTracks(extras, boneCount);
  const int16_t* descriptors = reinterpret_cast<const int16_t*>(clip.extraTrackDescriptors.Get());
  const uint8_t* keys = clip.extraTrackKeys.Get();
  // The step of two words sits in the loop header so that a skipped track still moves on to the
  // next descriptor. The key pointer stays put then, because such a track has no key.
  for (uint32_t t = 0; t < clip.extraTrackCount; ++t, descriptors += 2) {
    if (descriptors[1] > kMaxExtraTrackComponent) continue;   // reads nothing
    float value;
    memcpy(&value, keys, sizeof value);
    keys += 4;
    StoreExtraTrack(extras, boneCount, descriptors[0], descriptors[1], value);
  }
}

void SampleClipRoot(Quaternion* rotation, Vector4* translation, const AnimClip& clip, float time) {
  *rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  *translation = {0.0f, 0.0f, 0.0f, 0.0f};
  // Leaves the identity and a zero translation for a time of zero, below zero or NaN, and for
  // clips with no interval to sample.
  if (!(time > 0.0f) || clip.frameCount < 2 || clip.channelCount == 0) return;
  const float x = time / static_cast<float>(clip.frameDuration);
  const int32_t last = clip.frameCount - 1;
  // Both frames are clamped after the previous one is taken, so a time past the end holds the last key.
  const float whole = std::min(std::trunc(x), static_cast<float>(clip.frameCount));
  const float fraction = x - std::trunc(x);
  const int32_t unclamped = static_cast<int32_t>(whole);
  const int32_t frame = std::min(unclamped, last);
  // With 5 frames and x at 9.5, whole is cut to 5, so both frames become 4 and the last key holds.
  // Cutting to 4 would leave the previous frame at 3 and keep the root moving.
  const int32_t previous = std::min(std::max(unclamped - 1, 0), last);
  TransformLanes a = {{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()}};
  TransformLanes b = a;
  // The root is channel 0, whose types and keys open their streams, so no other channel has to be
  // passed over.
  const uint16_t mask = clip.masks.Get()[kClipMaskLead / 2];
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
    const uint32_t k = static_cast<uint32_t>(std::countr_zero(bits));
    const AnimClipComponent component = ReadClipComponent(&types, &keys, clip.frameCount);
    float before, now;
    AnimCurveCursor cursor;
    DecodeComponent(component, previous, frame, &cursor, &before, &now);
    MergeSlot(&b, k, now);
    // The first interval interpolates from the origin.
    if (frame > 0) MergeSlot(&a, k, before);
  }
  UnwrapRotation(&a.group[kGroupRotation], b.group[kGroupRotation]);
  Vector3 rotationVector;
  _mm_storeu_ps(&rotationVector.x, LerpLanes(a.group[kGroupRotation], b.group[kGroupRotation], fraction));
  // The store above wrote four floats, and slot 3 may have left a value in the last one.
  rotationVector.w = 0.0f;
  rotation->FromRotationVector(rotationVector);
  _mm_storeu_ps(&translation->x, LerpLanes(a.group[kGroupTranslation], b.group[kGroupTranslation], fraction));
  translation->w = 0.0f;
}

}  // namespace zyn

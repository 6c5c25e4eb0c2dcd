#pragma once
// A clip laid out once for decoding, in one block. Per channel: the lanes its keys do not animate
// (its constants baked in, the rest neutral) and its animated components sorted by kind (full-rate
// f32 keys, full-rate s16 keys, variable-rate curves), each with the working-transform slot it
// writes; variable-rate curves carry their segments worked out (start frame, start value, delta,
// reciprocal). From those, each channel whose keys vary gets its twelve slots at every frame laid
// out side by side (s16 keys converted, curves evaluated: the values a walk of the clip's streams
// gives), so a frame of a channel is three aligned 16-byte loads, and a bit per frame row tells
// whether the rotation unwrap into that frame can move anything. Built when a clip loads and kept
// with its animation id until the clip goes; a job gets its table in the request and declares the
// block as an input.
//
//   zyn::RegisterClipDecodeTable(id, *clip);                 // at load, once the clip is checked
//   request.table = zyn::FindClipDecodeTable(*clip);         // main thread
//   zyn::ForgetClipDecodeTable(id);                          // before the clip's block is freed

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/anim/graph/clips/AnimClip.h"

namespace zyn {

/// Floats of a channel's working transform that reach the pose: rotation, translation, scale.
inline constexpr uint32_t kDecodeSlots = 12;
/// Alignment of a table block and of each of its arrays.
inline constexpr uint32_t kDecodeTableAlignment = 16;

/// One channel of a table.
struct alignas(16) AnimDecodeChannel {
  float base[kDecodeSlots];   // each slot before its keys: a constant's value, else the neutral one
  uint16_t firstKey;          // first full-rate entry: `floatKeys` f32 entries, then `shortKeys` s16
  uint16_t firstCurve;        // first variable-rate entry
  uint8_t floatKeys;
  uint8_t shortKeys;
  uint8_t curves;
  uint8_t pivotLanes;         // bit i: no component drives translation lane i: it takes the bone's pivot
  uint8_t varies;             // some component is not constant: the two frames are interpolated
  uint8_t unwraps;            // the unwrap into some frame of the channel may move its rotation
  uint8_t plainLerp;          // varies and never unwraps: the decode loop's quick case
  uint8_t pivotMaskOffset;    // pivotLanes x 16: its lane mask's byte offset in a table of 16 masks
  uint32_t rowBytes;          // varying channels: byte offset of the channel's row in each frame's block
};
static_assert(sizeof(AnimDecodeChannel) == 64);

/// Consecutive channels a decode may sweep in one go: each interpolated plainly (varying, never
/// unwrapping), their rows one after another, the same translation lanes taking the pivot.
struct AnimDecodeRun {
  uint16_t firstChannel;
  uint16_t channels;
  uint32_t firstRowBytes;     // the first channel's rowBytes; each next row is 48 bytes on
  uint32_t pivotMaskOffset;   // as the channels' own
};
/// Fewer plain channels in a row than this are left to the channel-by-channel loop: a sweep's
/// setup and map check would cost more than it saves.
inline constexpr uint32_t kMinDecodeRunChannels = 4;

/// A full-rate component: key f of the run lies at keys + f x (4 for f32, 2 for s16).
struct AnimDecodeKeys {
  const uint8_t* keys;
  uint32_t slot;
};

/// One segment of a variable-rate curve: value(f) = startValue + (f - start) x delta x reciprocal.
struct AnimCurveSegment {
  int32_t start;
  int32_t end;       // start + length: frames up to it belong here (the last segment holds past it)
  float startValue;
  float delta;
  float reciprocal;  // 1 / length
};

/// A variable-rate component of two or more points.
struct AnimDecodeCurve {
  uint32_t firstSegment;
  uint16_t segments;
  uint16_t slot;
};

/// A varying channel's twelve slots at one frame: the base values with its keys merged in. The
/// translation lanes that take the bone's pivot hold +0 here (as in the channel's base).
struct alignas(16) AnimDecodeFrame {
  float slots[kDecodeSlots];
};
static_assert(sizeof(AnimDecodeFrame) == 48);

struct AnimClipDecodeTable {
  const AnimClip* clip;
  size_t bytes;                          // the whole block, header included
  uint32_t channelCount;
  uint32_t varyingChannels;              // rows in each frame's block
  const AnimDecodeChannel* channels;
  const AnimDecodeRun* runs;             // in channel order
  uint32_t runCount;
  const AnimDecodeKeys* keys;
  const AnimDecodeCurve* curves;
  const AnimCurveSegment* segments;
  const AnimDecodeFrame* frames;         // one block per frame, one row per varying channel: frame f of
                                         // a channel at row f x varyingChannels + rowBytes / 48, so a
                                         // decode reads two runs of consecutive rows
  const uint8_t* unwrapSteps;            // bit i: the unwrap from the frame before into frames[i] moves
                                         // the rotation (frame 0: from the last, channel 0 carrying the root)
};

/// False when the unwrap into frames[i] from the frame before it leaves the rotation as it is;
/// true when it may move it. (The only other pair a decode makes, frame 0 from itself when not
/// looping, has equal frames: the unwrap moves nothing there.)
inline bool UnwrapMayMove(const AnimClipDecodeTable& table, uint32_t i) {
  return (table.unwrapSteps[i >> 3] >> (i & 7)) & 1;
}

/// One-frame clips are read in place (they carry no type records) and get no table.
inline bool ClipHasDecodeTable(const AnimClip& clip) { return clip.frameCount > 1; }
/// Bytes of the block a checked clip's table takes.
size_t ClipDecodeTableBytes(const AnimClip& clip);
/// Lays a checked clip's table out in `block` (ClipDecodeTableBytes, kDecodeTableAlignment-aligned).
const AnimClipDecodeTable* FillClipDecodeTable(const AnimClip& clip, void* block);
/// Curves of at most this many segments are searched in order, longer ones by halving.
inline constexpr uint16_t kShortCurveSegments = 8;

/// The segment of a curve that holds `frame`: the first reaching it, the last one holding every
/// frame past it.
inline const AnimCurveSegment* FindCurveSegment(const AnimDecodeCurve& curve, const AnimCurveSegment* segments,
                                                int32_t frame) {
  const AnimCurveSegment* at = segments + curve.firstSegment;
  const AnimCurveSegment* last = at + curve.segments - 1;
  if (curve.segments > kShortCurveSegments) {
    return std::lower_bound(at, last, frame, [](const AnimCurveSegment& segment, int32_t f) { return segment.end < f; });
  }
  while (at != last && at->end < frame) ++at;
  return at;
}
/// A curve's value at `frame` in `segment`: exactly what a cursor walking the curve's streams gives.
inline float CurveSegmentValue(const AnimCurveSegment& segment, int32_t frame) {
  return segment.startValue + static_cast<float>(frame - segment.start) * segment.delta * segment.reciprocal;
}
/// Values of a curve at frames a and b; b's segment is walked to from a's when b is later, as
/// a decode's frames mostly are.
inline void EvaluateDecodeCurvePair(const AnimDecodeCurve& curve, const AnimCurveSegment* segments, int32_t a,
                                    int32_t b, float* valueA, float* valueB) {
  const AnimCurveSegment* at = FindCurveSegment(curve, segments, a);
  *valueA = CurveSegmentValue(*at, a);
  if (b < a) {
    at = FindCurveSegment(curve, segments, b);
  } else {
    const AnimCurveSegment* last = segments + curve.firstSegment + curve.segments - 1;
    while (at != last && at->end < b) ++at;
  }
  *valueB = CurveSegmentValue(*at, b);
}

/// Gives a table's block back to the game heap.
struct FreeClipDecodeTable {
  void operator()(const AnimClipDecodeTable* table) const;
};
using OwnedClipDecodeTable = std::unique_ptr<const AnimClipDecodeTable, FreeClipDecodeTable>;
/// A checked clip's table in a block of its own, taken from the game heap.
OwnedClipDecodeTable MakeClipDecodeTable(const AnimClip& clip);

/// Keeps the table of the clip loaded under `id` in the game heap (replacing one kept before).
void RegisterClipDecodeTable(uint32_t id, const AnimClip& clip);
/// Frees the table kept under `id`.
void ForgetClipDecodeTable(uint32_t id);
/// The table kept for this clip (under its own animation id), or null. Main thread: loads
/// change the tables.
const AnimClipDecodeTable* FindClipDecodeTable(const AnimClip& clip);

}  // namespace zyn

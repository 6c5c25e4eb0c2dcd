#include "engine/anim/graph/clips/AnimClipDecodeTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/anim/graph/clips/AnimClipComponent.h"
#include "engine/anim/graph/clips/AnimClipDecodeUnwrap.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {

namespace {

// Rotation vector 0, translation 0 (lanes that take the pivot are marked apart), scale 1.
constexpr float kNeutralSlots[kDecodeSlots] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr uint32_t kFirstTranslationSlot = 4;
constexpr uint32_t kTranslationLanes = 4;
constexpr uint8_t kAllLanes = 0x0F;
// A channel has at most one component per mask bit.
constexpr uint32_t kMaskBits = 16;

OwnedClipDecodeTable& KeptSlot(uint32_t id) {
  static OwnedClipDecodeTable kept[kAnimationIdCount];
  return kept[id];
}

struct SlotComponent {
  uint32_t slot;
  AnimClipComponent component;
};

// Visits each channel with its components in mask-bit order.
template <typename Visit>
void ForEachChannel(const AnimClip& clip, Visit&& visit) {
  // A clip without channels may have no channel blocks at all.
  if (clip.channelCount == 0) return;
  const uint16_t* masks = clip.masks.Get() + kClipMaskLead / 2;
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  SlotComponent components[kMaskBits];
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    uint32_t count = 0;
    for (uint32_t bits = masks[c]; bits != 0; bits &= bits - 1) {
      components[count++] = {static_cast<uint32_t>(std::countr_zero(bits)),
                             ReadClipComponent(&types, &keys, clip.frameCount)};
    }
    visit(c, components, count);
  }
}

bool IsFullRate(const SlotComponent& s) { return s.component.type == kAnimFullRate && s.slot < kDecodeSlots; }
bool IsCurve(const SlotComponent& s) {
  return s.component.type == kAnimVariableRate && s.component.points >= 2 && s.slot < kDecodeSlots;
}

struct TableCounts {
  uint32_t keys = 0;
  uint32_t curves = 0;
  uint32_t segments = 0;
  uint32_t varyingChannels = 0;
};

bool Varies(const SlotComponent* components, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (components[i].component.type != kAnimConstant) return true;
  }
  return false;
}

TableCounts CountTable(const AnimClip& clip) {
  TableCounts counts;
  ForEachChannel(clip, [&](uint32_t, const SlotComponent* components, uint32_t count) {
    if (Varies(components, count)) ++counts.varyingChannels;
    for (uint32_t i = 0; i < count; ++i) {
      if (IsFullRate(components[i])) ++counts.keys;
      if (IsCurve(components[i])) {
        ++counts.curves;
        counts.segments += components[i].component.points - 1u;
      }
    }
  });
  return counts;
}

size_t AlignUp(size_t bytes) { return (bytes + kDecodeTableAlignment - 1) & ~size_t{kDecodeTableAlignment - 1}; }

// Byte offsets of a table's arrays in its block.
struct TableLayout {
  size_t channels;
  size_t runs;
  size_t keys;
  size_t curves;
  size_t segments;
  size_t frames;
  size_t unwrapSteps;
  size_t bytes;
};

// Runs are at least kMinDecodeRunChannels long and never overlap.
uint32_t MaxRuns(const AnimClip& clip) { return clip.channelCount / kMinDecodeRunChannels; }

// Gathers the runs of plain channels; answers their count.
uint32_t FillRuns(const AnimDecodeChannel* channels, uint32_t channelCount, AnimDecodeRun* runs) {
  uint32_t count = 0;
  for (uint32_t c = 0; c < channelCount;) {
    if (!channels[c].plainLerp) {
      ++c;
      continue;
    }
    uint32_t end = c + 1;
    while (end < channelCount && channels[end].plainLerp &&
           channels[end].pivotMaskOffset == channels[c].pivotMaskOffset) {
      ++end;
    }
    if (end - c >= kMinDecodeRunChannels) {
      runs[count++] = {static_cast<uint16_t>(c), static_cast<uint16_t>(end - c), channels[c].rowBytes,
                       channels[c].pivotMaskOffset};
    }
    c = end;
  }
  return count;
}

TableLayout LayoutFor(const AnimClip& clip, const TableCounts& counts) {
  TableLayout layout;
  layout.channels = AlignUp(sizeof(AnimClipDecodeTable));
  layout.runs = AlignUp(layout.channels + size_t{clip.channelCount} * sizeof(AnimDecodeChannel));
  layout.keys = AlignUp(layout.runs + size_t{MaxRuns(clip)} * sizeof(AnimDecodeRun));
  layout.curves = AlignUp(layout.keys + size_t{counts.keys} * sizeof(AnimDecodeKeys));
  layout.segments = AlignUp(layout.curves + size_t{counts.curves} * sizeof(AnimDecodeCurve));
  layout.frames = AlignUp(layout.segments + size_t{counts.segments} * sizeof(AnimCurveSegment));
  const size_t rows = size_t{counts.varyingChannels} * clip.frameCount;
  layout.unwrapSteps = layout.frames + rows * sizeof(AnimDecodeFrame);
  layout.bytes = layout.unwrapSteps + (rows + 7) / 8;
  return layout;
}

// The value a component holds at every frame, for the kinds that hold one.
float ConstantValue(const AnimClipComponent& component) {
  const bool holds = component.type == kAnimConstant || component.type == kAnimVariableRate;
  return holds ? component.Key(0) : 0.0f;
}

// Works the segments out as a cursor walking the curve meets them: f32 start values add up as
// floats, s16 ones as integers scaled once.
void FillSegments(const AnimClipComponent& curve, AnimCurveSegment* segments) {
  int32_t start = 0;
  int32_t startShort = curve.shortKeys ? curve.ShortKey(0) : 0;
  float startValue = curve.Key(0);
  for (uint32_t s = 0; s + 1 < curve.points; ++s) {
    const int32_t length = curve.lengths[s];
    segments[s] = {start, start + length, startValue, curve.Key(s + 1), 1.0f / static_cast<float>(length)};
    start += length;
    if (curve.shortKeys) {
      startShort += curve.ShortKey(s + 1);
      startValue = static_cast<float>(startShort) * kClipShortKeyScale;
    } else {
      startValue += curve.Key(s + 1);
    }
  }
}

float FloatKeyAt(const uint8_t* at) {
  float value;
  memcpy(&value, at, sizeof value);
  return value;
}

float ShortKeyAt(const uint8_t* at) {
  int16_t key;
  memcpy(&key, at, sizeof key);
  return static_cast<float>(key) * kClipShortKeyScale;
}

// A varying channel's slots at every frame (rows `stride` apart), from its entries: the base
// values, then each full-rate key and each curve's value at the frame.
void FillFrames(const AnimClipDecodeTable& table, const AnimDecodeChannel& channel, uint32_t frameCount,
                uint32_t stride, AnimDecodeFrame* frames) {
  for (uint32_t f = 0; f < frameCount; ++f) {
    float* slots = frames[size_t{f} * stride].slots;
    memcpy(slots, channel.base, sizeof channel.base);
    const AnimDecodeKeys* key = table.keys + channel.firstKey;
    for (const AnimDecodeKeys* end = key + channel.floatKeys; key != end; ++key) {
      slots[key->slot] = FloatKeyAt(key->keys + f * sizeof(float));
    }
    for (const AnimDecodeKeys* end = key + channel.shortKeys; key != end; ++key) {
      slots[key->slot] = ShortKeyAt(key->keys + f * sizeof(int16_t));
    }
    const AnimDecodeCurve* curve = table.curves + channel.firstCurve;
    for (const AnimDecodeCurve* end = curve + channel.curves; curve != end; ++curve) {
      const int32_t frame = static_cast<int32_t>(f);
      slots[curve->slot] = CurveSegmentValue(*FindCurveSegment(*curve, table.segments, frame), frame);
    }
  }
}

// Whether the unwrap into each of a varying channel's frames, from the frame before it, moves the
// rotation: the decode's own test on the same values (frame 0 comes from the last one, channel 0
// carrying the root's turn over the loop as the decode does).
// True when some frame has its bit. The channel's rows lie `stride` apart from frames[row].
bool FillUnwrapSteps(const AnimClip& clip, uint32_t c, const AnimDecodeFrame* frames, uint32_t row, uint32_t stride,
                     uint8_t* steps) {
  bool any = false;
  const uint32_t last = clip.frameCount - 1u;
  const auto at = [&](uint32_t f) { return row + f * stride; };
  for (uint32_t f = 0; f < clip.frameCount; ++f) {
    const __m128 a = _mm_load_ps(frames[at(f == 0 ? last : f - 1)].slots);
    __m128 b = _mm_load_ps(frames[at(f)].slots);
    if (f == 0 && c == 0) {
      // Only the x, y and z lanes take part in the step.
      b = _mm_add_ps(b,
                     _mm_setr_ps(clip.loopRootRotation[0], clip.loopRootRotation[1], clip.loopRootRotation[2], 0.0f));
    }
    if (UnwrapMovesRotation(RotationStepTurnsSquared(a, b))) {
      const uint32_t i = at(f);
      steps[i >> 3] = static_cast<uint8_t>(steps[i >> 3] | (1u << (i & 7)));
      any = true;
    }
  }
  return any;
}

}  // namespace

size_t ClipDecodeTableBytes(const AnimClip& clip) { return LayoutFor(clip, CountTable(clip)).bytes; }

const AnimClipDecodeTable* FillClipDecodeTable(const AnimClip& clip, void* block) {
  const TableCounts counts = CountTable(clip);
  const TableLayout layout = LayoutFor(clip, counts);
  auto* bytes = static_cast<uint8_t*>(block);
  auto* channels = reinterpret_cast<AnimDecodeChannel*>(bytes + layout.channels);
  auto* runs = reinterpret_cast<AnimDecodeRun*>(bytes + layout.runs);
  auto* keys = reinterpret_cast<AnimDecodeKeys*>(bytes + layout.keys);
  auto* curves = reinterpret_cast<AnimDecodeCurve*>(bytes + layout.curves);
  auto* segments = reinterpret_cast<AnimCurveSegment*>(bytes + layout.segments);
  auto* frames = reinterpret_cast<AnimDecodeFrame*>(bytes + layout.frames);
  auto* unwrapSteps = bytes + layout.unwrapSteps;
  memset(unwrapSteps, 0, layout.bytes - layout.unwrapSteps);
  auto* table = static_cast<AnimClipDecodeTable*>(block);
  const uint32_t varying = counts.varyingChannels;
  *table = {&clip, layout.bytes, clip.channelCount, varying, channels, runs, 0, keys, curves, segments, frames, unwrapSteps};
  uint32_t keyAt = 0, curveAt = 0, segmentAt = 0, rowAt = 0;
  ForEachChannel(clip, [&](uint32_t c, const SlotComponent* components, uint32_t count) {
    AnimDecodeChannel& channel = channels[c];
    channel = {};
    memcpy(channel.base, kNeutralSlots, sizeof channel.base);
    channel.pivotLanes = kAllLanes;
    channel.firstKey = static_cast<uint16_t>(keyAt);
    channel.firstCurve = static_cast<uint16_t>(curveAt);
    channel.varies = Varies(components, count) ? 1 : 0;
    // f32 runs first, then s16 runs: each kind is one loop when the frames are laid out.
    for (const bool shortKeys : {false, true}) {
      for (uint32_t i = 0; i < count; ++i) {
        if (!IsFullRate(components[i]) || components[i].component.shortKeys != shortKeys) continue;
        keys[keyAt++] = {components[i].component.keys, components[i].slot};
        ++(shortKeys ? channel.shortKeys : channel.floatKeys);
      }
    }
    for (uint32_t i = 0; i < count; ++i) {
      const SlotComponent& s = components[i];
      const uint32_t lane = s.slot - kFirstTranslationSlot;
      if (lane < kTranslationLanes) channel.pivotLanes = static_cast<uint8_t>(channel.pivotLanes & ~(1u << lane));
      if (IsCurve(s)) {
        curves[curveAt++] = {segmentAt, static_cast<uint16_t>(s.component.points - 1), static_cast<uint16_t>(s.slot)};
        FillSegments(s.component, segments + segmentAt);
        segmentAt += s.component.points - 1u;
      } else if (!IsFullRate(s) && s.slot < kDecodeSlots) {
        // Constants, one-point curves and unknown types hold one value at every frame.
        channel.base[s.slot] = ConstantValue(s.component);
      }
    }
    channel.curves = static_cast<uint8_t>(curveAt - channel.firstCurve);
    channel.pivotMaskOffset = static_cast<uint8_t>(channel.pivotLanes * 16u);
    if (channel.varies) {
      channel.rowBytes = rowAt * static_cast<uint32_t>(sizeof(AnimDecodeFrame));
      FillFrames(*table, channel, clip.frameCount, varying, frames + rowAt);
      channel.unwraps = FillUnwrapSteps(clip, c, frames, rowAt, varying, unwrapSteps) ? 1 : 0;
      channel.plainLerp = channel.unwraps ? 0 : 1;
      ++rowAt;
    }
  });
  table->runCount = FillRuns(channels, clip.channelCount, runs);
  return table;
}

void FreeClipDecodeTable::operator()(const AnimClipDecodeTable* table) const {
  GameHeap().Free(const_cast<AnimClipDecodeTable*>(table));
}

OwnedClipDecodeTable MakeClipDecodeTable(const AnimClip& clip) {
  void* block = GameHeap().AllocAligned(kDecodeTableAlignment, ClipDecodeTableBytes(clip), kMemMisc);
  return OwnedClipDecodeTable(FillClipDecodeTable(clip, block));
}

void RegisterClipDecodeTable(uint32_t id, const AnimClip& clip) {
  if (id < kAnimationIdCount && ClipHasDecodeTable(clip)) KeptSlot(id) = MakeClipDecodeTable(clip);
}

void ForgetClipDecodeTable(uint32_t id) {
  if (id < kAnimationIdCount) KeptSlot(id).reset();
}

const AnimClipDecodeTable* FindClipDecodeTable(const AnimClip& clip) {
  if (clip.animationId >= kAnimationIdCount) return nullptr;
  const AnimClipDecodeTable* table = KeptSlot(clip.animationId).get();
  return table != nullptr && table->clip == &clip ? table : nullptr;
}

}  // namespace zyn

#pragma once
// One animated component of a clip: its type record and its keys, read from the type and key
// streams. The load check, the decoders and the root sampler all walk clips through here, so
// they agree on every record's length.

#include <cstdint>
#include <cstring>

#include "engine/anim/graph/clips/AnimClip.h"

namespace zyn {

struct AnimClipComponent {
  uint16_t type;
  bool shortKeys;            // s16 keys (else f32)
  uint16_t points;           // variable rate: keys (the first value, then one delta a segment)
  const uint8_t* lengths;    // variable rate: points - 1 segment lengths in frames
  const uint8_t* keys;

  /// Key i as a float.
  float Key(uint32_t i) const {
    if (shortKeys) return static_cast<float>(ShortKey(i)) * kClipShortKeyScale;
    float value;
    memcpy(&value, keys + 4 * i, sizeof value);
    return value;
  }
  /// Key i of an s16 run, unscaled.
  int32_t ShortKey(uint32_t i) const {
    int16_t key;
    memcpy(&key, keys + 2 * i, sizeof key);
    return key;
  }
};

/// u16 words of a type record (0 for a type the decoder does not know: its word is not consumed).
inline uint32_t TypeRecordWords(uint16_t type, uint16_t points) {
  switch (type) {
    case kAnimFullRate: return 2;
    case kAnimConstant: return 1;
    case kAnimVariableRate: return 3 + points / 2;   // 6 bytes + (points - 1) lengths, padded even
    default: return 0;
  }
}

/// Bytes of a run of `count` keys (s16 runs are padded to an even count).
inline uint32_t KeyRunBytes(bool shortKeys, uint32_t count) {
  return shortKeys ? 2 * (count + (count & 1)) : 4 * count;
}

/// Bytes of the keys of a component of a clip of `frames` frames.
inline uint32_t ComponentKeyBytes(uint16_t type, bool shortKeys, uint16_t points, uint32_t frames) {
  switch (type) {
    case kAnimFullRate: return KeyRunBytes(shortKeys, frames);
    case kAnimConstant: return 4;
    case kAnimVariableRate: return KeyRunBytes(shortKeys, points);
    default: return 0;
  }
}

/// Reads the component at the streams' positions and moves both past it.
inline AnimClipComponent ReadClipComponent(const uint16_t** types, const uint8_t** keys, uint32_t frames) {
  const uint16_t* record = *types;
  AnimClipComponent component = {record[0], false, 0, nullptr, *keys};
  if (component.type == kAnimFullRate || component.type == kAnimVariableRate) component.shortKeys = record[1] != 0;
  if (component.type == kAnimVariableRate) {
    component.points = record[2];
    component.lengths = reinterpret_cast<const uint8_t*>(record + 3);
  }
  *types += TypeRecordWords(component.type, component.points);
  *keys += ComponentKeyBytes(component.type, component.shortKeys, component.points, frames);
  return component;
}

/// The value of a variable-rate curve at `frame`, walking from its first segment.
float EvaluateCurveAt(const AnimClipComponent& curve, int32_t frame);

/// Walks a variable-rate curve forward from the segment it last evaluated, so consecutive
/// frames cost one step; gives exactly EvaluateCurveAt's values.
class AnimCurveCursor {
 public:
  /// Binds the cursor to a curve; binding the same curve again keeps its place. Inline and
  /// field by field: the caller has just built `curve` a field at a time, and one wide copy of
  /// it would wait for those stores to retire.
  void Bind(const AnimClipComponent& curve) {
    if (curve.keys == curve_.keys && curve.lengths == curve_.lengths) return;
    curve_.type = curve.type;
    curve_.shortKeys = curve.shortKeys;
    curve_.points = curve.points;
    curve_.lengths = curve.lengths;
    curve_.keys = curve.keys;
    Rewind();
  }
  /// The curve's value at `frame`.
  float Evaluate(int32_t frame);
  /// Values at frames a then b.
  void EvaluatePair(int32_t a, int32_t b, float* valueA, float* valueB) {
    *valueA = Evaluate(a);
    *valueB = Evaluate(b);
  }

 private:
  void Rewind();

  AnimClipComponent curve_ = {0, false, 0, nullptr, nullptr};
  int32_t segment_ = 0;
  int32_t segmentStart_ = 0;
  int32_t startShort_ = 0;     // s16 curves: the start value as an integer sum
  float startValue_ = 0.0f;
};

}  // namespace zyn

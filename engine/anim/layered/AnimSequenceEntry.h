#pragma once
// A sequence entry: one request row of the layer's set queued to play after the current one.

#include <cstdint>

namespace zyn {

/// Queue modes (flag bits 0-2).
enum AnimQueueMode : uint16_t { kQueueReplaceInSync = 1, kQueueReplace = 2, kQueueAfterCurrent = 4 };
inline constexpr uint16_t kQueueModeMask = 0x7;
inline constexpr uint16_t kQueueRepeats = 0x1;
inline constexpr uint16_t kQueueWrapSync = 0x10;
inline constexpr uint16_t kQueueMirrored = 0x20;
inline constexpr uint16_t kQueueMirrorByCoin = 0x80;

struct AnimSequenceEntry {
  uint32_t spare0;
  uint32_t spare1;
  float speed;           // 1.0 default
  int16_t row;           // negative: skipped
  uint16_t flags;
  int16_t repeats;       // 1 default; 0 or less: skipped
  int16_t startFrame;    // -1: the request's
  int16_t blendInFrames; // -1: the request's
  uint16_t spare2;
  uint32_t spare3;
};
static_assert(sizeof(AnimSequenceEntry) == 28);

/// An entry playing `row` once at speed 1.
inline AnimSequenceEntry MakeSequenceEntry(int16_t row, uint16_t flags = 0) {
  return {0, 0, 1.0f, row, flags, 1, -1, -1, 0, 0};
}

}  // namespace zyn

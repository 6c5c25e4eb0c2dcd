#pragma once
// Writes animation clips in the layout the engine reads (engine/anim/graph/clips/AnimClip.h). The
// block pointers of the header are written as offsets from the record's start (0: no block),
// as a section's relocations carry them; PlaceAnimClip turns them into addresses once the
// record sits at its final address.
//
//   packer::AnimClipWriter clip;
//   clip.frameCount = 3;
//   clip.channels.push_back({7, 0x0011, {packer::ClipCurve::Full({0, 0.5f, 1}),
//                                        packer::ClipCurve::Constant(2.0f)}});
//   std::vector<uint8_t> bytes = clip.Write();

#include <cstdint>
#include <vector>

#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// The keys of one animated float.
struct ClipCurve {
  enum class Kind : uint16_t { kFull = 0, kConstant = 1, kVariable = 2 };
  Kind kind = Kind::kConstant;
  bool shortKeys = false;        // s16 keys (value x 4096, rounded to nearest)
  std::vector<float> keys;       // full: one per frame; constant: one; variable: first value, then deltas
  std::vector<uint8_t> lengths;  // variable: one per delta, in frames

  static ClipCurve Full(std::vector<float> keys, bool shortKeys = false) {
    return {Kind::kFull, shortKeys, std::move(keys), {}};
  }
  static ClipCurve Constant(float value) { return {Kind::kConstant, false, {value}, {}}; }
  static ClipCurve Variable(std::vector<float> keys, std::vector<uint8_t> lengths, bool shortKeys = false) {
    return {Kind::kVariable, shortKeys, std::move(keys), std::move(lengths)};
  }
};

/// One channel: the bone it drives, its component mask, one curve per set bit from bit 0 up.
struct ClipChannel {
  uint16_t boneId;
  uint16_t mask;
  std::vector<ClipCurve> curves;
};

/// One extra track: target (> 0 custom vector t - 1, <= 0 bone -t), component, curve (one-frame
/// clips keep only the curve's first key, and none for a component above 4).
struct ClipExtraTrack {
  int16_t target;
  int16_t component;
  ClipCurve curve;
};

class AnimClipWriter {
 public:
  uint16_t animationId = 0;
  uint16_t frameCount = 1;
  int16_t frameDuration = 100;
  bool rootMotion = false;
  float loopRootTranslation[3] = {};
  float loopRootRotation[3] = {};
  std::vector<uint32_t> holdFrames;   // written with their 0 terminator when not empty
  std::vector<ClipChannel> channels;
  std::vector<ClipExtraTrack> extraTracks;

  /// The record.
  std::vector<uint8_t> Write() const;
};

/// Header offsets of the block pointer words, in header order.
inline constexpr uint32_t kAnimClipPointerWords[] = {0x44, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x5C, 0x60, 0x64};

/// The section relocations that turn a written record's nonzero block offsets into addresses.
std::vector<SectionRelocations::InternalPointer> AnimClipRelocations(const std::vector<uint8_t>& record);

/// Adds `address` (the record's own address) to every nonzero block pointer word of a record.
void PlaceAnimClip(uint8_t* record, uint32_t address);

}  // namespace packer

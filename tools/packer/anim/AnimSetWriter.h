#pragma once
// Writes an object's animation set (engine/anim/layered/channels/AnimSetData.h) from a readable source.
// Pointer words are written as offsets from the record's start (0: none) and listed, so a
// section's relocations or PlaceAnimSet turn them into addresses.
//
//   packer::AnimSetSource source;
//   source.animations = {{10, 0}};                       // id 10 fires the events of owner 0
//   source.owners = {{0x1234, {{packer::AnimEventSource{0x0000, 3, 7, {}}}}}};
//   source.requests = {packer::AnimRequestSource::Row({10}, zyn::kAnimPlayLoop)};
//   packer::WrittenAnimSet set = packer::WriteAnimSet(source);

#include <cstdint>
#include <vector>

#include "engine/anim/layered/channels/AnimSetData.h"
#include "engine/anim/layered/channels/PoseRegression.h"

namespace packer {

/// One request row: its animations and the bytes from the speed on.
struct AnimRequestSource {
  std::vector<uint16_t> ids;                    // the simple list
  std::vector<zyn::AnimRequestEntry> entries;   // used instead when not empty
  zyn::AnimRequest form;                        // speed .. flags (the lists are written from above)

  /// A row of `ids` with the default request's bytes and the play mode given.
  static AnimRequestSource Row(std::vector<uint16_t> ids, uint8_t playMode, uint8_t blendIn = 0, uint8_t startFrame = 0);
};

/// One event record.
struct AnimEventSource {
  uint16_t flags;                  // the payload length bits are written from `payload`
  uint16_t frame;
  uint8_t kind;
  std::vector<uint32_t> payload;
};

/// An event owner: its owner word and its events.
struct AnimEventOwnerSource {
  uint32_t ownerData;
  std::vector<AnimEventSource> events;
};

/// A row of the animation list: the id and the owner it fires events of (-1: none).
struct AnimListSource {
  uint16_t id;
  int32_t owner;
};

/// A regression descriptor with its features and (precomputed models) coefficients.
struct RegressionSource {
  zyn::RegressionDescriptor descriptor = {};   // its list pointers and feature count are written from below
  std::vector<zyn::RegressionFeature> features;
  std::vector<float> coefficients;             // {x, y} per column; empty: none
};

struct AnimSetSource {
  uint16_t defaultAnimationId = 0;
  bool neverBlend = false;
  std::vector<AnimRequestSource> requests;
  std::vector<AnimListSource> animations;
  std::vector<AnimEventOwnerSource> owners;
  std::vector<std::vector<zyn::BoneWeightRange>> weightTables;   // each written with its end range
  std::vector<uint16_t> weightIdMap;
  std::vector<std::vector<uint32_t>> programs;   // each program's code words, its three entry words first
  std::vector<RegressionSource> regressions;
};

struct WrittenAnimSet {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> pointerWords;   // offsets of the words that hold offsets
};

WrittenAnimSet WriteAnimSet(const AnimSetSource& source);

/// Adds `address` (the record's own address) to every nonzero pointer word.
void PlaceAnimSet(uint8_t* record, const std::vector<uint32_t>& pointerWords, uint32_t address);

}  // namespace packer

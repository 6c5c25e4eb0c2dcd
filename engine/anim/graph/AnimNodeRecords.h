#pragma once
// The argument records handed down an animation graph, built by the caller on its stack
// (nodes copy and change them for their inputs), and the links between nodes.

#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"

namespace zyn {

class IAnimGraphNode;
class PoseSlot;

/// Graph time units in one data frame.
inline constexpr float kAnimGraphUnitsPerFrame = 100.0f;
/// Graph time that stands for unknown or unlimited.
inline constexpr float kAnimTimeUnlimited = 3.4028235e38f;
/// Weights below this are not evaluated.
inline constexpr float kAnimMinWeight = 0.00001f;

/// One end of a connection: a node and its output (or input) pin.
struct AnimNodeLink {
  IAnimGraphNode* node;
  uint32_t pin;
};

/// The link table of a built node, group or state: output links, then input links.
struct AnimNodeLinks {
  AnimNodeLink* outputs;
  uint32_t outputCount;
  AnimNodeLink* inputs;
  uint32_t inputCount;
};

/// Argument of Start.
struct AnimStartRecord {
  uint8_t synchronised;
  uint8_t joinSyncGroup;
  uint32_t updateSerial;
  uint8_t extra;
};

/// Argument of GetTimeRemaining and GetPlaybackPosition.
struct AnimQueryRecord {
  uint8_t synchronised;
  uint8_t secondFlag;
  int32_t updateSerial;  // -1: the answer must not be cached
  uint8_t outgoingSide;  // set on a blender's blend-from input
};

/// Argument of Advance.
struct AnimAdvanceRecord {
  enum Flags : uint8_t {
    kJumpToPhase = 0x01,
    kWrapped = 0x02,
    kLooping = 0x04,
    kEventDispatch = 0x08,
    kDominant = 0x10,
    kLastSubStep = 0x20,
  };
  float step;
  uint32_t word;
  float targetPhase;
  float weight;
  uint32_t updateSerial;
  uint8_t flags;
  float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // a value handed down (a Modifier's pass-through)
};

/// Argument of Evaluate.
struct AnimEvaluateRecord {
  enum Flags : uint8_t { kMirrored = 0x01, kFillUnanimated = 0x02, kSkipAlignment = 0x04 };
  const BoneWeightRange* ranges;  // null: the default full-weight list
  float weight;
  PoseSlot* pose;
  uint8_t boneCount;
  uint8_t flags;
};

}  // namespace zyn

#pragma once
// Sampling one channel of a layer into the component's pose, with the layered player's
// blending rules: replace (from the bind pose), blend over the pose below, or add.
//
//   zyn::ChannelSample sample = {key, fraction, weight, keep, zyn::kSampleReplace};
//   zyn::SampleChannel(channel, sample, layer.boneWeights, 0);

#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"

namespace zyn {

class AnimChannel;

/// How a sampled bone joins the pose.
enum class SampleRule : uint8_t { kAdd, kReplace, kBlendOver, kAdditive };

struct ChannelSample {
  int32_t key;
  float fraction;
  float weight;  // the channel's share times the layer weight
  float keep;    // 1 - layer weight
  SampleRule rule;
};

/// The built-in bone weight table {1.0, bones 0 to 250}.
extern const BoneWeightRange kLayeredDefaultBoneWeights[2];

/// Writes the channel's bone range into its component's pose. `table` null: the built-in table.
void SampleChannel(AnimChannel& channel, const ChannelSample& sample, const BoneWeightRange* table, uint8_t argument);

/// Expands a weight table over `bones` bones (a bone takes the first range whose last bone
/// reaches it; past the last range 0). Reads at most `bones` + 1 ranges.
void ExpandLayerBoneWeights(const BoneWeightRange* table, float* weights, uint32_t bones);

}  // namespace zyn

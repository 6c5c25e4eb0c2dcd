#pragma once
// Builds an animation set's regression models on an instance's layered player: a descriptor's
// request row plays on layer 0 at one frame in, and each (x, y) of the descriptor's grid is
// evaluated to find where the probe bone points. With the sampled instance's transform
// component, the player's bones become its current bones while sampling (its root the
// identity) and probe modes 3 and 4 read them there; its matrices are restored afterwards.
//
//   std::vector<std::unique_ptr<zyn::PoseRegressionModel>> models =
//       zyn::BuildRegressionModels(component, set, descriptors, count, zyn::TransformComponent::Of(npc));

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/layered/channels/PoseRegression.h"

namespace zyn {

class AnimComponent;
class TransformComponent;
struct AnimSetData;

/// What a sample evaluates: the player, and the sampled instance's transform (may be null).
struct RegressionSampleTarget {
  AnimComponent* component;
  TransformComponent* transform = nullptr;
};

/// The probe (start, direction) of a descriptor at blend parameters (x, y) on layer 0 of
/// `user` (a RegressionSampleTarget* whose layer plays the descriptor's row). Modes 3 and 4
/// read the transform's current bones (layer 0's matrices without a transform); false for a
/// bone past either.
bool SampleRegressionOnComponent(void* user, const RegressionDescriptor& descriptor, float x, float y, Vector3* start,
                                 Vector3* direction);
/// One model per descriptor (null where there is none); layer 0 is stopped afterwards and the
/// transform's current matrices (root included) are as before.
std::vector<std::unique_ptr<PoseRegressionModel>> BuildRegressionModels(AnimComponent& component, const AnimSetData* set,
                                                                        const RegressionDescriptor* descriptors,
                                                                        uint32_t count,
                                                                        TransformComponent* transform = nullptr);

}  // namespace zyn

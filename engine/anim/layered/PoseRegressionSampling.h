#pragma once
// Builds an animation set's regression models on an instance's layered player: a descriptor's
// request row plays on layer 0 at one frame in, and each (x, y) of the descriptor's grid is
// evaluated to find where the probe bone points.
//
//   std::vector<std::unique_ptr<zyn::PoseRegressionModel>> models =
//       zyn::BuildRegressionModels(component, set, descriptors, count);

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/layered/PoseRegression.h"

namespace zyn {

class AnimComponent;
struct AnimSetData;

/// The probe (start, direction) of a descriptor at blend parameters (x, y) on layer 0 of
/// `user` (an AnimComponent* whose layer plays the descriptor's row).
bool SampleRegressionOnComponent(void* user, const RegressionDescriptor& descriptor, float x, float y, Vector3* start,
                                 Vector3* direction);
/// One model per descriptor (null where there is none); layer 0 is stopped afterwards.
std::vector<std::unique_ptr<PoseRegressionModel>> BuildRegressionModels(AnimComponent& component, const AnimSetData* set,
                                                                        const RegressionDescriptor* descriptors,
                                                                        uint32_t count);

}  // namespace zyn

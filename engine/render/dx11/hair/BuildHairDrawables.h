#pragma once
// The hair drawables of one model instance's draw: with "HairQuality" 1, each hair object
// of the model gets a compute drawable (queued before the frame's scenes), a shadow drawable
// in shadow views and a gathering drawable in the others, and the last object is followed by
// the application drawable that resolves them. With any other value one gathering drawable
// stands in, whose draw releases the hair's shared objects.
//
//   made += zyn::BuildHairDrawables(instance, request, world);

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

class PCDX11RenderModelInstance;
struct ModelDrawRequest;

/// The sort key of the gathering drawables and (times 16) of the application drawable.
constexpr float kHairSortKey = -1e6f * 15.0f;
/// The gathering drawable's sort key while hair is off.
constexpr float kHairOffSortKey = -5.0f;
constexpr float kHairApplicationSortScale = 16.0f;

/// The drawables made (each submitted unless the request says not to).
uint32_t BuildHairDrawables(PCDX11RenderModelInstance* instance, const ModelDrawRequest& request, const Matrix& world);

}  // namespace zyn

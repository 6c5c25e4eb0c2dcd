#pragma once
// Whether a group of a mesh with a level-of-detail table is drawn: without a distance
// choice only the groups below level 0's first; by distance, the level whose distance the
// material's tessellation distance (over the placement's largest scale) reaches, moved to
// the nearest level the group's mask row allows.
//
//   if (!zyn::IsGroupInLod(inputs)) continue;

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/models/RenderMeshLayout.h"

namespace zyn {

struct GroupLodInputs {
  bool byDistance;
  const MeshLodTable* table;
  const uint8_t* levelMask;  // 3 bytes a row, or null
  uint32_t row;              // the group's mask row
  uint32_t group;            // its index
  const Matrix* placement;   // the instance palette's first matrix
  float tessellationDistance;
  float tessellationFadeDistance;
  float viewDistance;
};

/// The tessellation distances a level choice accepts lie strictly between 0 and this.
inline constexpr float kLodTessellationLimit = 5000.0f;

bool IsGroupInLod(const GroupLodInputs& inputs);

}  // namespace zyn

#pragma once
// The frustums geometry capture works from: a process-wide list that outlives the scene's
// frame memory, reset for each cell to one copy of the view frustum.
//
//   const zyn::Frustum& view = zyn::ResetCaptureScratch(frustum);   // the copy, entry 0
//
// Called on the scene's thread only.

#include "engine/scene/culling/Frustum.h"

namespace zyn {

/// Resizes the list to one entry that copies `view` and returns that entry.
const Frustum& ResetCaptureScratch(const Frustum& view);

}  // namespace zyn

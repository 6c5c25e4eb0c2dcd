#pragma once
// The game render side of world units: the render glue's unit hooks, which count the units
// they were told of. A unit's terrain is drawn by its HeightfieldRender (world/HeightfieldRender.h).

#include <cstdint>

#include "engine/instance/streaming/StreamUnit.h"

namespace zyn {

/// The render glue's hooks of a unit loaded, unloaded or moved.
void RenderGlueOnUnitLoaded(StreamUnit& unit);
void RenderGlueOnUnitUnloaded(StreamUnit& unit);
void RenderGlueOnUnitMoved(StreamUnit& unit);
/// Units loaded minus units unloaded so far.
int32_t RenderGlueKnownUnitCount();

}  // namespace zyn

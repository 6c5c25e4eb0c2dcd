#pragma once
// The Direct3D views of the surfaces the device made, as the state manager binds them: a
// colour target's (a sub-frame's is its parent's) and a depth buffer's, the read-only one
// while the buffer is marked readable, each realised as it is taken.
//
//   states->PushAndSetRenderTargets(PCDX11TargetsOf(scene->GetColorTarget(), depth));

#include "engine/render/dx11/state/PCDX11StateManager.h"

namespace zyn {

class IRenderSurface;

/// Null for a surface of another kind, or none.
platform::d3d::View* PCDX11ColourView(IRenderSurface* surface);
platform::d3d::View* PCDX11DepthView(IRenderSurface* surface);
PCDX11TargetPair PCDX11TargetsOf(IRenderSurface* colour, IRenderSurface* depth);

}  // namespace zyn

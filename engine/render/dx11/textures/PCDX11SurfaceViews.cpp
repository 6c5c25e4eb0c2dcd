/*
 * Turns surfaces into the view pair that the state manager binds. Each lookup finds the surface's
 * kind by dynamic cast and marks it used before reading its view, so asking for a view is not a
 * pure query.
 */
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"

#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"

namespace zyn {

platform::d3d::View* PCDX11ColourView(IRenderSurface* surface) {
  while (auto* subFrame = dynamic_cast<PCDX11SubFrameRenderTarget*>(surface)) surface = subFrame->GetParent();
  auto* target = dynamic_cast<PCDX11DefaultRenderTarget*>(surface);
  if (target == nullptr) return nullptr;
  target->MarkUsed();
  return target->GetTargetView();
}

platform::d3d::View* PCDX11DepthView(IRenderSurface* surface) {
  auto* depth = dynamic_cast<PCDX11DepthBuffer*>(surface);
  if (depth == nullptr) return nullptr;
  depth->MarkUsed();
  if (depth->IsReadable()) {
    if (platform::d3d::View* readOnly = depth->GetDepthTexture().GetReadOnlyDepthView(); readOnly != nullptr)
      return readOnly;
  }
  return depth->GetDepthTexture().GetTargetView();
}

PCDX11TargetPair PCDX11TargetsOf(IRenderSurface* colour, IRenderSurface* depth) {
  PCDX11TargetPair pair;
  pair.colour = PCDX11ColourView(colour);
  pair.depth = PCDX11DepthView(depth);
  // A surface is recorded only along with a view. For a sub-frame this is the sub-frame itself,
  // although the view is its parent's.
  pair.colourSurface = pair.colour != nullptr ? colour : nullptr;
  pair.depthSurface = pair.depth != nullptr ? depth : nullptr;
  auto* buffer = dynamic_cast<PCDX11DepthBuffer*>(depth);
  // A readable buffer without a read-only view fell back to its ordinary one, and gets false here.
  pair.depthReadOnly = buffer != nullptr && buffer->IsReadable() && pair.depth != nullptr &&
                       pair.depth == buffer->GetDepthTexture().GetReadOnlyDepthView();
  return pair;
}

}  // namespace zyn

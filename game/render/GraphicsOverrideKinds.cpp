/*
 * Turns a kind number into a new override object by testing it against a fixed list of classes.
 */
#include "game/render/GraphicsOverrideKinds.h"

#include <utility>

namespace zyn {
namespace {

// One maker per kind, in kind order.
template <typename... Classes>
std::unique_ptr<GraphicsOverride> MakeOfKind(int32_t kind) {
  // Stays null when no class matches, so a kind such as 13 gives null and the caller must check.
  std::unique_ptr<GraphicsOverride> made;
  ((kind == Classes::kKind ? void(made = std::make_unique<Classes>()) : void()), ...);
  return made;
}

}  // namespace

std::unique_ptr<GraphicsOverride> MakeGraphicsOverride(int32_t kind) {
  return MakeOfKind<ColorCorrectOverride, DepthBlurOverride, DepthOfFieldOverride, BlurVignetteOverride,
                    ColorVignetteOverride, MotionBlurOverride, ScatterBloomOverride, NLHFogOverride, SSAOOverride,
                    AmbientOverride, TonemapOverride, RimRenderOverride, LODScaleOverride>(kind);
}

}  // namespace zyn

#pragma once
// The shadow-view scenes the frame being built opened, as the light manager keeps them for
// the building side: a directional light's views (the sun's cascades) in the order they
// began, and beside them each spot light's view with its light, whose bits in the terrain
// nodes' light masks choose what the view takes. At most kMaxViews in all are kept; the
// rest still draw what is added to them, but queued terrain casts into none of them.
//
//   views.Add(scene, light);        // as the shadow-view scene begins (null light: directional)
//   builder.SetShadowViews(views.Directional(), views.DirectionalCount());
//   builder.SetSpotShadowViews(views.Spots(), views.SpotCount());
//   views.Clear();                  // the frame's views go with it

#include <cstdint>

namespace zyn {

class IRenderScene;
class PCDX11RenderLight;

/// A spot light's shadow view of the frame: the scene it draws into and its light.
struct PCDX11SpotShadowView {
  IRenderScene* scene;
  PCDX11RenderLight* light;
};

class PCDX11FrameShadowViews {
 public:
  /// Views of a frame the terrain nodes' view bits can name (bit i: view i).
  static constexpr uint32_t kMaxViews = 32;

  /// Keeps the scene as the view of `light`: a spot view for a light that does not shine
  /// along one direction, else (or without a light) a directional view. False, keeping
  /// nothing, once kMaxViews are kept.
  bool Add(IRenderScene* scene, PCDX11RenderLight* light);
  void Clear() { directionalCount_ = spotCount_ = 0; }

  IRenderScene* const* Directional() const { return directional_; }
  uint32_t DirectionalCount() const { return directionalCount_; }
  const PCDX11SpotShadowView* Spots() const { return spots_; }
  uint32_t SpotCount() const { return spotCount_; }

 private:
  IRenderScene* directional_[kMaxViews] = {};
  uint32_t directionalCount_ = 0;
  PCDX11SpotShadowView spots_[kMaxViews] = {};
  uint32_t spotCount_ = 0;
};

}  // namespace zyn

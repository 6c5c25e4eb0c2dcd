#pragma once
// The back end's test of whether a texture can be bound for drawing now (its platform object
// made and loaded; Direct3D 11 and 9 test differently). A group's texture set keeps a usable
// bit per texture from it, so draws skip textures still on their way.
//
//   // a back end, once at start-up:   TextureReadinessSlot().Install(myReadiness);
//   // a test:   ScopedService<TextureReadiness> use(TextureReadinessSlot(), fake);
//
// Until a back end installs its test, every real texture counts as ready.

#include "engine/core/statics/Service.h"

namespace zyn {

class RenderTexture;

class TextureReadiness {
 public:
  /// True when the texture (neither null nor the null sentinel) can be bound now.
  virtual bool IsReady(const RenderTexture* texture) const = 0;

 protected:
  ~TextureReadiness() = default;
};

/// The slot of the running back end's test; never empty.
ServiceSlot<TextureReadiness>& TextureReadinessSlot();

}  // namespace zyn

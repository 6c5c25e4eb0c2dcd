#include "engine/render/models/TextureReadiness.h"

namespace zyn {

namespace {
// No back end has a texture still loading to refuse.
class AnyTextureReady final : public TextureReadiness {
 public:
  bool IsReady(const RenderTexture*) const override { return true; }
};
}  // namespace

ServiceSlot<TextureReadiness>& TextureReadinessSlot() {
  static AnyTextureReady least;
  static ServiceSlot<TextureReadiness> slot(least);
  return slot;
}

}  // namespace zyn

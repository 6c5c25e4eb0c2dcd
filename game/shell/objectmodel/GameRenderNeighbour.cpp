/*
 * Gives gameplay components access to skin overlays and effect fades. Overlays are taken from the
 * DynObj pool, attached to an instance, adjusted by channel and region, and handed back by
 * release, so whoever creates one must also destroy it. Fades are read and written on the
 * instance's effects component.
 */
#include "game/shell/objectmodel/GameRenderNeighbour.h"

#include "engine/fx/FXComponent.h"
#include "engine/fx/FXDrawableEffects.h"
#include "game/components/DynObj.h"
#include "game/components/SkinOverlay.h"
#include "game/components/neighbours/RenderNeighbour.h"

namespace zyn {

namespace {

// Slot -1 of a channel names every body region.
constexpr int32_t kEveryRegion = -1;

class GameRenderNeighbour final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance& instance, uint32_t, const uint8_t colours[4]) override {
    // Each colour byte is widened to its own layer key, in order: bytes 10, 20, 30, 40 give keys
    // 10, 20, 30, 40. They are not packed into one value.
    const uint32_t keys[SkinOverlay::kLayers] = {colours[0], colours[1], colours[2], colours[3]};
    auto* overlay = static_cast<SkinOverlay*>(DynObj::Allocate(DynObj::kSkinOverlay));
    if (overlay == nullptr) return nullptr;  // every pooled overlay is taken
    overlay->Attach(&instance, keys);
    return overlay;
  }
  // The overlay stays valid (and stepped) until the next update processes the release.
  void DestroySkinOverlay(SkinOverlay* overlay) override { DynObj::Release(overlay); }
  void SetSkinOverlayChannel(SkinOverlay& overlay, uint32_t channel, int32_t slot, float value) override {
    // Slot -1 writes the value to regions 0 to kRegions - 1; another slot goes on as given, with
    // no range check here.
    if (slot != kEveryRegion) {
      overlay.SetAmount(channel, slot, value);
      return;
    }
    for (uint32_t region = 0; region < SkinOverlay::kRegions; ++region)
      overlay.SetAmount(channel, static_cast<int32_t>(region), value);
  }
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance& instance, float& fade) override {
    const FXComponent* fx = FXComponent::Of(&instance);
    // Without an effects component the caller's fade is left untouched.
    if (fx == nullptr) return false;
    fade = fx->fadeValue;
    return true;
  }
  void SetEffectFade(Instance& instance, float fade) override {
    if (FXComponent* fx = FXComponent::Of(&instance)) fx->SetFadeValue(fade);
  }
};

}  // namespace

void InstallGameRenderNeighbour() {
  static GameRenderNeighbour render;
  RenderNeighbourSlot().Install(render);
  // The drawable effects have their own slot, filled here so that one call sets up both.
  DrawableEffectsSlot().Install(GetFXDrawableEffects());
}

}  // namespace zyn

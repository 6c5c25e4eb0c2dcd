#pragma once
// What the gameplay components ask of game rendering and effects above them: an instance's
// skin overlay (the tint a model's skin is drawn with), the stopping of its effects and its
// effects component's fade value (0 drawn, 1 faded out). The least render side makes no
// overlay and has no effects, and so no effects component.
//
//   zyn::SkinOverlay* overlay = zyn::GetRenderNeighbour().CreateSkinOverlay(*instance, 0, colours);
//   ...
//   zyn::GetRenderNeighbour().DestroySkinOverlay(overlay);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class SkinOverlay;

/// The effect id that names all of an instance's effects.
inline constexpr int32_t kAllEffects = -1;

class RenderNeighbour {
 public:
  virtual ~RenderNeighbour() = default;
  /// A new overlay of the type for the instance, started with the four colour bytes; null
  /// when none can be made.
  virtual SkinOverlay* CreateSkinOverlay(Instance& instance, uint32_t type, const uint8_t colours[4]) = 0;
  /// Frees an overlay made here (null is ignored).
  virtual void DestroySkinOverlay(SkinOverlay* overlay) = 0;
  /// Sets one value of an overlay channel's slot, or of every slot when slot is -1.
  virtual void SetSkinOverlayChannel(SkinOverlay& overlay, uint32_t channel, int32_t slot, float value) = 0;
  /// Stops the instance's effects: all of them for id -1.
  virtual void StopEffects(Instance& instance, int32_t effectId) = 0;
  /// The effects component's fade value; false (nothing read) without an effects component.
  virtual bool FindEffectFade(Instance& instance, float& fade) = 0;
  /// Sets it; nothing without an effects component.
  virtual void SetEffectFade(Instance& instance, float fade) = 0;
};

class LeastRenderNeighbour final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance&, float) override {}
};

ServiceSlot<RenderNeighbour>& RenderNeighbourSlot();
inline RenderNeighbour& GetRenderNeighbour() { return RenderNeighbourSlot().Get(); }

}  // namespace zyn

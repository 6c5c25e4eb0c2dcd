#pragma once
// What an entity keeps about the lights of the view being culled: one link per light that
// met it (whether the light lights it, whether it shadows it, and how far the view's light
// stage got with the pair), the scene lights that light it and the render lights whose
// shadow maps it is drawn into.
//
//   EntityLightLink& link = entity.viewLights.FindOrAdd(arena, light, lit, shadowed);
//   if ((link.state & EntityLightLink::kOnShadowList) == 0) ...
//
// Lists live in the frame arena; Reset forgets them. Scene's thread only.

#include <cstdint>

#include "engine/scene/visibility/ArenaList.h"

namespace zyn {

class IRenderLight;
class SceneLight;

struct EntityLightLink {
  /// State bits: the light reaches the entity in this view, the light is on the entity's
  /// light list, its render light is on the shadow-light list, its shadow was handled.
  static constexpr uint8_t kReaches = 0x01;
  static constexpr uint8_t kOnLightList = 0x02;
  static constexpr uint8_t kOnShadowList = 0x04;
  static constexpr uint8_t kShadowHandled = 0x08;

  SceneLight* light;
  uint8_t lit;
  uint8_t shadowed;
  uint8_t state;
};

struct EntityViewLights {
  static constexpr uint32_t kNoLink = 0xFFFFFFFFu;

  ArenaList<EntityLightLink> links;
  /// The link used last, looked at first by the next search.
  uint32_t lastLink = kNoLink;
  ArenaList<SceneLight*> lights;
  ArenaList<IRenderLight*> shadowLights;

  /// The light's link, or a new one with these lit and shadowed bytes.
  EntityLightLink& FindOrAdd(LinearArena& arena, SceneLight* light, bool lit, bool shadowed) {
    if (lastLink != kNoLink && links.data[lastLink].light == light) return links.data[lastLink];
    for (uint32_t i = 0; i < links.count; ++i) {
      if (links.data[i].light == light) {
        lastLink = i;
        return links.data[i];
      }
    }
    links.Append(arena, EntityLightLink{light, static_cast<uint8_t>(lit), static_cast<uint8_t>(shadowed), 0});
    lastLink = links.count - 1;
    return links.data[lastLink];
  }
  bool HasLights() const { return lights.count != 0; }
  bool HasShadowLights() const { return shadowLights.count != 0; }
  void Reset() {
    links.Clear();
    lastLink = kNoLink;
    lights.Clear();
    shadowLights.Clear();
  }
};

}  // namespace zyn

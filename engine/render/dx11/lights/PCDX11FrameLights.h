#pragma once
// The lights the views of one frame handed the device with their drawables (each once), and
// the shadow casters the building side made for them: the building side fills one record per
// frame, the drawing side takes it over with the frame, makes the lights' draw records before
// the light data is uploaded and then hands each light its casters. Lights past the frame's
// 1,024 light records are not listed (counted).
//
//   lights.Add(renderLights, count);   // a view's light array, as SetViewSubmission gives it
//   lights.AddCaster(light, drawable, cascades, arena);   // queued terrain's casting runs

#include <cstdint>

#include "engine/render/dx11/lights/PCDX11LightManager.h"

namespace zyn {

class IRenderDrawable;
class IRenderLight;
class LinearArena;
class PCDX11RenderLight;

struct PCDX11FrameLights {
  static constexpr uint32_t kCapacity = PCDX11LightManager::kMaxFrameLightRecords;
  PCDX11RenderLight* lights[kCapacity] = {};
  uint32_t count = 0;
  /// Lights left out because the list was full.
  uint32_t refused = 0;
  /// A shadow caster for a light's lists (frame memory), newest first.
  struct Caster {
    Caster* next;
    PCDX11RenderLight* light;
    IRenderDrawable* drawable;
    uint32_t cascades;
  };
  Caster* casters = nullptr;
  uint32_t casterCount = 0;

  /// Lists each Direct3D 11 light of the array not listed yet; null entries and other back
  /// ends' lights are skipped.
  void Add(IRenderLight* const* array, uint32_t arrayCount);
  /// Queues a caster for the light's lists of the cascades; false when the arena is full.
  bool AddCaster(PCDX11RenderLight* light, IRenderDrawable* drawable, uint32_t cascades, LinearArena& arena);
  /// Empties the record for the next frame.
  void Clear() {
    count = refused = casterCount = 0;
    casters = nullptr;
  }
};

}  // namespace zyn

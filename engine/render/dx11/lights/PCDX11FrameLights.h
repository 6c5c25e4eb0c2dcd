#pragma once
// The lights the views of one frame handed the device with their drawables (each once): the
// building side fills one list per frame, the drawing side takes it over with the frame and
// makes the lights' draw records from it before the light data is uploaded. Lights past the
// frame's 1,024 light records are not listed (counted).
//
//   lights.Add(renderLights, count);   // a view's light array, as SetViewSubmission gives it

#include <cstdint>

#include "engine/render/dx11/lights/PCDX11LightManager.h"

namespace zyn {

class IRenderLight;
class PCDX11RenderLight;

struct PCDX11FrameLights {
  static constexpr uint32_t kCapacity = PCDX11LightManager::kMaxFrameLightRecords;
  PCDX11RenderLight* lights[kCapacity] = {};
  uint32_t count = 0;
  /// Lights left out because the list was full.
  uint32_t refused = 0;

  /// Lists each Direct3D 11 light of the array not listed yet; null entries and other back
  /// ends' lights are skipped.
  void Add(IRenderLight* const* array, uint32_t arrayCount);
};

}  // namespace zyn

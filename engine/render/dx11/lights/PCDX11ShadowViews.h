#pragma once
// The shadow views of the sub-frame being drawn, one per shadowing light record of the
// frame, with the records they came from; kept by the device so that no thread's stack holds
// them.

#include <cstdint>

#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11ShadowAtlasLayout.h"

namespace zyn {

struct LightDrawRecord;

struct PCDX11ShadowViews {
  static constexpr uint32_t kCapacity = PCDX11LightManager::kMaxFrameLightRecords;
  ShadowViewRequest views[kCapacity];
  LightDrawRecord* owners[kCapacity] = {};
};

}  // namespace zyn

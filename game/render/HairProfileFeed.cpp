/*
 * Picks the hair profiles in force and hands them to a Direct3D 11 device's hair data.
 */
#include "game/render/HairProfileFeed.h"

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/hair/HairSimulationConstants.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "game/player/hair/HairSettings.h"

namespace zyn {

HairProfile HairProfilesInForce(const HairSettings& settings) {
  // Revision 0 means the settings hold no applied profile, so defaults are built instead.
  if (settings.revision != 0) return settings.current;
  HairProfile startUp;
  DefaultHairProfiles(startUp.sections);
  return startUp;
}

void FeedHairProfiles(CommonRenderDevice& device) {
  auto* dx11 = dynamic_cast<PCDX11RenderDevice*>(&device);
  // The cast gives null for another back end.
  if (dx11 == nullptr) return;
  dx11->GetHairData()->SetProfiles(HairProfilesInForce(GetHairSettings()));
}

}  // namespace zyn

#pragma once
// The game's hair profiles reach the Direct3D 11 hair: each frame build hands the renderer
// the record in force (the start-up profiles until the game applied one); the renderer takes
// it at its next frame take-over, so no draw sees the profiles change. Main thread.
//
//   zyn::FeedHairProfiles(device);   // while building the frame, before EndFrame

#include "engine/world/HairProfileRecord.h"

namespace zyn {

class CommonRenderDevice;
struct HairSettings;

/// The profiles the renderer should draw with: the settings' record once a profile was
/// applied or blended, the start-up profiles before.
HairProfile HairProfilesInForce(const HairSettings& settings);

/// Hands the profiles in force to a Direct3D 11 device's hair; other devices draw no hair.
void FeedHairProfiles(CommonRenderDevice& device);

}  // namespace zyn

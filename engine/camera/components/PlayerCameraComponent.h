#pragma once
// The player's side of her camera component: the stick's control frame reads the component's
// output camera, her turning activities read its active controller, the skew-gravity cheat
// flies it in its free mode, and her render view carries it. The camera system puts it in
// force at start-up, in place of the player's least camera (which has none).
//
//   zyn::InstallPlayerCameraService();   // start-up, once
//   zyn::PlayerCameraView view;
//   zyn::GetPlayerCameraService().GetView(*player.instance, &view);

#include "game/player/services/camera/PlayerCameraFrames.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/camera/PlayerGraphCamera.h"
#include "game/player/services/camera/PlayerRecoilRig.h"

namespace zyn {

/// The near distance the stick clips its frame at while no render scene is current.
inline constexpr float kNoSceneNearDistance = 5.0f;

/// The player camera that reads and drives the camera components.
PlayerCameraService& GetComponentPlayerCamera();
/// The reads of her camera's active controller.
PlayerCameraReads& GetComponentPlayerCameraReads();
/// The camera recoil's angles and blends on her camera's active controller.
PlayerRecoilRig& GetComponentPlayerRecoilRig();
/// The ledge stick frame's and the camera variables' reads of her camera.
PlayerCameraFrames& GetComponentPlayerCameraFrames();
/// The states of her camera view her animation-graph camera values read.
PlayerGraphCamera& GetComponentPlayerGraphCamera();
/// Puts the five in force.
void InstallPlayerCameraService();

}  // namespace zyn

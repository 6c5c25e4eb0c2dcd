#pragma once
// Each local player's input reads its stick from the camera she is seen through: before the
// frame's input read her device takes that camera's heading and position as its view (the
// frame the action map's camera modes turn the stick's directions by).
//
//   zyn::GivePlayersTheirCameraViews();   // each game frame, before Input::Update
//   zyn::Input::Update(false);

namespace zyn {

/// Hands every local player's input device her camera's view (nothing for a player without
/// a device or a camera).
void GivePlayersTheirCameraViews();
/// Frames in which a player's device took her camera's view, since the process began.
unsigned long long PlayerCameraViewsGiven();

}  // namespace zyn

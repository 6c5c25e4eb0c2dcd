#pragma once
// The input service as what the player states' input properties change: the input action
// types' states. Her device's action angles, enabled bytes and axis parameters are not kept
// by the input service, so those requests change nothing here.
//
//   zyn::InstallGamePlayerInputControls();   // the input service's set-up

namespace zyn {

/// Installs the input service as the players' input controls.
void InstallGamePlayerInputControls();

}  // namespace zyn

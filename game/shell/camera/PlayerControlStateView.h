#pragma once
// The player's control-input records as her activities read them: a read-only view of the
// action slots of her own controls' input-action tracker (TrackerPlayerControls). A player
// without her own controls (a network player, or before the camera first asked for them) has
// no records.
//
//   zyn::InstallPlayerControlStateView();   // StartGame, once

namespace zyn {

class PlayerControlState;

/// The view (one for the process).
PlayerControlState& TrackedPlayerControlState();
/// Puts the view in force for good.
void InstallPlayerControlStateView();

}  // namespace zyn

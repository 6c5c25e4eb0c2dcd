#pragma once
// The players' trait sets in a game save: registered at start-up as the owner of the player
// entry, so a save holds every local player's trait set by slot and a restore hands them
// back to the player-info list (a broken entry is logged and left unapplied).
//
//   zyn::InstallPlayerInfoSaves();   // start-up

namespace zyn {

class SaveEntryOwner;

/// The owner of the player entry.
SaveEntryOwner& PlayerInfoSaveOwner();
/// Registers PlayerInfoSaveOwner for the player entry.
void InstallPlayerInfoSaves();

}  // namespace zyn

#pragma once
// The mission objectives and the world map's discoveries in a game save: registered at
// start-up as the owners of their entries, so a save holds the objective manager's and the
// world map's blocks and a restore hands them back (a block whose count its bytes cannot
// hold is logged and left unapplied).
//
//   zyn::InstallObjectiveSaves();   // start-up

namespace zyn {

class SaveEntryOwner;

/// The owner of the objectives' entry.
SaveEntryOwner& ObjectiveSaveOwner();
/// The owner of the world map's entry.
SaveEntryOwner& WorldMapSaveOwner();
/// Registers ObjectiveSaveOwner and WorldMapSaveOwner for their entries.
void InstallObjectiveSaves();

}  // namespace zyn

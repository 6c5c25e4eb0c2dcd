#pragma once
// The mission objectives, the world map's discoveries and the base camps in a game save:
// registered at start-up as the owners of their entries, so a save holds the objective
// manager's, the world map's and the base-camp registry's blocks and a restore hands them back (a block whose count its bytes cannot
// hold is logged and left unapplied).
//
//   zyn::InstallObjectiveSaves();   // start-up

namespace zyn {

class SaveEntryOwner;

/// The owner of the objectives' entry.
SaveEntryOwner& ObjectiveSaveOwner();
/// The owner of the world map's entry.
SaveEntryOwner& WorldMapSaveOwner();
/// The owner of the base camps' entry.
SaveEntryOwner& BaseCampSaveOwner();
/// Registers ObjectiveSaveOwner, WorldMapSaveOwner and BaseCampSaveOwner for their entries.
void InstallObjectiveSaves();

}  // namespace zyn

#pragma once
// The mission objectives in a game save: registered at start-up as the owner of the
// objectives' entry, so a save holds the objective manager's block and a restore hands it
// back (a block whose count its bytes cannot hold is logged and left unapplied).
//
//   zyn::InstallObjectiveSaves();   // start-up

namespace zyn {

class SaveEntryOwner;

/// The owner of the objectives' entry.
SaveEntryOwner& ObjectiveSaveOwner();
/// Registers ObjectiveSaveOwner for the objectives' entry.
void InstallObjectiveSaves();

}  // namespace zyn

#pragma once
// The unit activation state in a checkpoint: which parts of which units are active,
// requested and waiting for their unit. Registered at start-up as the owner of its save
// entry, so a checkpoint holds it and a restore hands it back to the activation manager.
//
//   zyn::InstallUnitActivationSaves();   // start-up, once the activation manager exists

namespace zyn {

class SaveEntryOwner;

/// The owner of the unit activation entry.
SaveEntryOwner& UnitActivationSaveOwner();
/// Registers UnitActivationSaveOwner for the unit activation entry.
void InstallUnitActivationSaves();

}  // namespace zyn

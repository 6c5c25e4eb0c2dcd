#pragma once
// The regions in a game save: registered at start-up as the owner of the region entry, so a
// save holds the region manager's full block and a restore hands it back (a broken entry is
// logged by the manager and left unapplied).
//
//   zyn::InstallRegionSaves();   // start-up

namespace zyn {

class SaveEntryOwner;

/// The owner of the region entry.
SaveEntryOwner& RegionSaveOwner();
/// Registers RegionSaveOwner for the region entry.
void InstallRegionSaves();

}  // namespace zyn

#pragma once
// The saved records instances come back from, as the births see them: the moved (kind 4)
// and placed (kind 5) records of the save system's active record. Installed by the
// instance-system start-up, so a restored checkpoint re-births what it kept.
//
//   zyn::InstallGameSavedBirthRecords();   // InstallGameInstanceSteps

namespace zyn {

class SavedBirthRecordStore;

/// The store over the save system's active record.
SavedBirthRecordStore& GameSavedBirthRecords();
/// Puts GameSavedBirthRecords in force.
void InstallGameSavedBirthRecords();

}  // namespace zyn

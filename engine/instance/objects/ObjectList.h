#pragma once
// The two lists that name what the world is built from, both read from the data folder:
// the object list ("objectlist.txt": object id -> name, from which the object's section
// file is named) and the unit name list ("objlist.dat": unit names by index).
//
//   zyn::SetObjectDataFolder("pc-w");              // the data root, set with the archives
//   zyn::ReadObjectList();  zyn::LoadUnitNameList();   // (the world's LoadObjListFile)
//   uint32_t id = zyn::FindObjectIDByName("generalbank");
//   const char* name = zyn::GetObjectName(id);     // re-reads the list for an id beyond it
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Room of one unit name in "objlist.dat", terminator included.
inline constexpr uint32_t kUnitNameFieldSize = 132;

/// Room of a path formed from the data folder and a file name, terminator included.
inline constexpr uint32_t kObjectDataPathSize = 256;

/// Sets the data folder the two lists and the object section files are read from.
void SetObjectDataFolder(const char* folder);
/// The data folder ("" before SetObjectDataFolder).
const char* GetObjectDataFolder();

/// Builds a new object list from "<folder>\objectlist.txt" and replaces the old one; fatal
/// when the file is missing or a line is broken. Resident objects take their new names.
/// Names handed out stay valid for the process: a re-read never frees them.
void ReadObjectList();
/// Frees the object list (lookups re-read it); the names stay.
void FreeObjectList();
/// Frees the object list and every name it ever gave (teardown: no name may be held).
void FreeObjectNames();
/// The largest object id the list names (0 when none is loaded).
uint32_t GetObjectListMaxId();
/// The name of an object id (the list is re-read first when the id is beyond it); null when
/// no line names it.
const char* GetObjectName(uint32_t objectId);
/// The name of an object id in the list as it stands (no re-read); null when none.
const char* PeekObjectName(uint32_t objectId);
/// The first id (lowest) whose name equals `name` ignoring case; 0 when none.
uint32_t FindObjectIDByName(const char* name);

/// Reads "<folder>\objlist.dat" as the unit name list unless one is loaded; a missing or
/// empty file (or one shorter than its count says) gives the empty list.
void LoadUnitNameList();
/// True while a unit name list is loaded.
bool IsUnitNameListLoaded();
/// Frees the unit name list (the next LoadUnitNameList reads it again).
void FreeUnitNameList();
/// Entries of the unit name list.
uint32_t GetUnitNameCount();
/// The name of entry i; the empty text for an index outside the list.
const char* GetObjectListName(uint32_t index);
/// The first entry matching `name` (letters in any case; a "\" in the entry matches a "_"
/// of the name; whole names only), null when none.
const char* FindObjectListEntry(const char* name);
/// The index of FindObjectListEntry's entry, 0 when none.
uint32_t GetObjectListIndex(const char* name);

}  // namespace zyn

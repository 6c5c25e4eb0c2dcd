#pragma once
// The game's data paths, made from the main archive's name when the archives are mounted:
// the kept archive name, the data folder ("%s\symbol.ids", "%s\objlist.dat"), the data
// prefix (the folder and "\", in front of section files and "%slocal\locals.bin"), and
// the two stream folders handed to the sound layer.
//
//   zyn::SetDataRootHandler(&zyn::SetDataRoot);     // start-up, before mounting
//   char path[256];  zyn::MakeDataFolderPath(path, sizeof path, "symbol.ids");

#include <cstddef>

namespace zyn {

/// Characters of the kept archive name at most.
constexpr size_t kDataRootNameLength = 32;

/// Fills the data paths from the archive name (cut to 32 characters) and hands the stream
/// folders to the sound layer, the data prefix to the shell's path builders and the data
/// folder to the object lists.
void SetDataRoot(const char* archiveName);
/// The kept archive name ("" before SetDataRoot).
const char* GetDataRootName();
/// The data prefix: the data folder followed by "\".
const char* GetDataPrefix();
/// "<data folder>\<name>" into a sized buffer; false (and an empty text) when it does not fit.
bool MakeDataFolderPath(char* buffer, size_t size, const char* name);

}  // namespace zyn

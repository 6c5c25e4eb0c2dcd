#pragma once
// The start-up's content mount pass: the pack archives the data folder holds ("DLC\PACKn.000",
// in their mount order) are mounted over the game's archives and their packs' content marked
// there, then the content manager ends the pass, so the object lists and the data packs may
// replace are read again. Without pack archives the pass mounts nothing and the game's own
// data is read again all the same.
//
//   zyn::GetDLCManager().SetContentDataReload(&zyn::ReloadContentData);
//   zyn::RunContentMountPass();   // game start, before the game-flow data is loaded
//
// Main thread only.

#include <cstdint>

namespace zyn {

/// The packs that bring an archive, in the order they are mounted.
inline constexpr uint32_t kArchivePacksInMountOrder[] = {8, 4, 5, 6, 7};

/// "DLC\PACK<pack>.000.verod"; false when it does not fit.
bool FormatPackArchiveName(uint32_t pack, char* out, uint32_t size);

/// Mounts the pack archives present and ends the pass; the number of archives mounted.
uint32_t RunContentMountPass();

}  // namespace zyn

#pragma once
// What the downloadable-content layer reloads after it has mounted new archives: the object
// lists with the symbol names, and the outfit and progression data. The symbol names and the
// outfit data belong to their own layers, which install their loaders here.
//
//   zyn::SetSymbolNameLoader(&LoadSymbolNames);   // by the layer that reads "symbol.ids"
//   zyn::GetDLCManager().SetContentDataReload(&zyn::ReloadContentData);   // game start
//   zyn::GetDLCManager().FinishMountPass();        // the mount pass: ReloadContentData runs

namespace zyn {

/// The loader of the symbol names from "<data folder>\symbol.ids" (null: none).
void SetSymbolNameLoader(void (*loader)());
/// The outfit manager's data loader (null: none).
void SetOutfitDataLoader(void (*loader)());

/// Frees the object list and the unit name list, reads both again (the stream units stay)
/// and reloads the symbol names.
void ReloadObjectListAndSymbols();
/// Reloads the outfit data, then loads the progression data unless it is loaded.
void ReloadOutfitAndProgressionData();
/// The end of the content manager's mount pass: the object lists, then the content data.
void ReloadContentData();

}  // namespace zyn

/*
 * Reloads data in a fixed sequence, object lists and symbol names first, outfit and progression
 * data after. Two loaders are function pointers set by other layers, and a step whose pointer is
 * null is passed over.
 */
#include "game/shell/data/DataReloads.h"

#include "engine/instance/objects/ObjectList.h"
#include "engine/world/WorldLayer.h"
#include "game/shell/data/MultiplayerItemLoad.h"
#include "game/shell/data/ProgressionIndex.h"

namespace zyn {
namespace {
void (*g_symbolNameLoader)() = nullptr;  // main thread only
void (*g_outfitDataLoader)() = nullptr;
}  // namespace

void SetSymbolNameLoader(void (*loader)()) { g_symbolNameLoader = loader; }
void SetOutfitDataLoader(void (*loader)()) { g_outfitDataLoader = loader; }

void ReloadObjectListAndSymbols() {
  // Both lists are freed before the read that fills them again, so nothing may keep pointers into
  // them across this call.
  FreeObjectList();
  FreeUnitNameList();
  GetWorldLayer().LoadObjListFile(false);
  if (g_symbolNameLoader != nullptr) g_symbolNameLoader();
}

void ReloadOutfitAndProgressionData() {
  if (g_outfitDataLoader != nullptr) g_outfitDataLoader();
  LoadProgressionData();
  LoadMultiplayerItemData();
}

void ReloadContentData() {
  ReloadObjectListAndSymbols();
  ReloadOutfitAndProgressionData();
}

}  // namespace zyn

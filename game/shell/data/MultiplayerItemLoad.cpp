/*
 * Loads the loadout object synchronously, checks its tables and then publishes a view built on its
 * resident record. The record kept here also marks the load as done, so forgetting resets it
 * together with the published view.
 */
#include "game/shell/data/MultiplayerItemLoad.h"

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/shell/data/GlobalBanks.h"
#include "online/DLCManager.h"

namespace zyn {
namespace {
ResidentData g_multiplayerItems;  // main thread only
}  // namespace

void LoadMultiplayerItemData() {
  if (g_multiplayerItems.object != nullptr) return;
  const uint32_t id = GetDLCManager().GetDataObjectId(kContentDataMultiplayerLoadout);
  if (id == 0) return;
  LoadObject(id);
  WaitForObjectLoads();
  g_multiplayerItems = GetResidentData(id);
  // An object without a data record publishes no view, and while its object is set later calls
  // return at the first check.
  if (g_multiplayerItems.data == nullptr) return;
  const MultiplayerItemData view(g_multiplayerItems.data, g_multiplayerItems.size);
  if (!view.IsValid()) FatalError("Multiplayer item data is broken: a table lies outside its %u bytes\n", g_multiplayerItems.size);
  MultiplayerItemData::SetCurrent(view);
  Log("Multiplayer item data: %u categories, %u items, %u slot requirements", view.GetCategoryCount(),
      view.GetItemCount(), view.GetSlotCount());
}

void ForgetMultiplayerItemData() {
  g_multiplayerItems = {};
  MultiplayerItemData::SetCurrent(MultiplayerItemData());
}

}  // namespace zyn

#include "game/shell/outfits/OutfitManager.h"

#include "engine/world/WorldLayer.h"

namespace zyn {

namespace {
constexpr const char* kDefaultOutfitData = "globaloutfits";
OutfitManager* g_outfitManager = nullptr;
}  // namespace

void OutfitManager::Create() {
  if (g_outfitManager == nullptr) g_outfitManager = new OutfitManager;  // lives as long as the process
}

OutfitManager* OutfitManager::Get() { return g_outfitManager; }

// No content pack supplies outfit data yet, so the choice is always the game's own object.
void OutfitManager::LoadData() {
  if (data_ != nullptr) return;
  WorldLayer& world = GetWorldLayer();
  dataObjectId_ = world.FindObjectIDByName(kDefaultOutfitData);
  if (dataObjectId_ == 0) return;
  data_ = world.RequestObjectLoad(dataObjectId_);
}

}  // namespace zyn

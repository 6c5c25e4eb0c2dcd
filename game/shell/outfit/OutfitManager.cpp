#include "game/shell/outfit/OutfitManager.h"

#include "engine/world/WorldLayer.h"

namespace zyn {

namespace {
constexpr const char* kDefaultOutfitData = "globaloutfits";
OutfitManager* g_outfitManager = nullptr;  // main thread only
}  // namespace

void OutfitManager::Create() {
  if (g_outfitManager == nullptr) g_outfitManager = new OutfitManager;  // lives as long as the process
}

OutfitManager& GetOutfitManager() {
  OutfitManager::Create();
  return *g_outfitManager;
}

// No content pack supplies outfit data yet, so the choice is always the game's own object.
void OutfitManager::LoadData() {
  if (data_ != nullptr) return;
  WorldLayer& world = GetWorldLayer();
  dataObjectId_ = world.FindObjectIDByName(kDefaultOutfitData);
  if (dataObjectId_ == 0) return;
  data_ = world.RequestObjectLoad(dataObjectId_);
}

void OutfitManager::SetPlayerOutfit(uint32_t objectId, uint32_t outfit) {
  playerObject_ = objectId;
  playerOutfit_ = outfit;
}

void OutfitManager::DropPlayerOutfit(uint32_t objectId) {
  if (objectId == playerObject_) playerObject_ = 0;
  playerOutfit_ = 0;
}

}  // namespace zyn

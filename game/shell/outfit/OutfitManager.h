#pragma once
// The outfit manager: one object, created at game initialisation and kept for the process.
// It loads the outfit data (the object the downloadable-content manager chooses, else
// "globaloutfits", requested through the world's object loading and kept once resident)
// and is told which outfit the preloaded player object wears. The outfit swaps themselves
// come with the object spawner.
//
//   zyn::OutfitManager::Create();                          // game initialisation
//   zyn::GetOutfitManager().LoadData();                    // game start and every level load
//   zyn::GetOutfitManager().SetPlayerOutfit(objectId, outfit);
//   zyn::GetOutfitManager().DropPlayerOutfit(objectId);    // the player object is released
//
// Main thread only.

#include <cstdint>

namespace zyn {

class OutfitManager {
 public:
  /// Creates the manager once; later calls keep it.
  static void Create();

  /// Requests the outfit data unless it is loaded; keeps it once resident. Nothing when the
  /// object list has no outfit data object.
  void LoadData();
  /// The loaded outfit data's record, or null.
  const void* GetData() const { return data_; }
  /// The object id of the outfit data (0 before LoadData found one).
  uint32_t GetDataObjectId() const { return dataObjectId_; }

  /// The player object `objectId` wears `outfit` (0: its own).
  void SetPlayerOutfit(uint32_t objectId, uint32_t outfit);
  /// Drops the outfit of the player object `objectId`.
  void DropPlayerOutfit(uint32_t objectId);
  /// The player object told last (0: none) and the outfit it wears.
  uint32_t GetPlayerObject() const { return playerObject_; }
  uint32_t GetPlayerOutfit() const { return playerOutfit_; }

 private:
  const void* data_ = nullptr;
  uint32_t dataObjectId_ = 0;
  uint32_t playerObject_ = 0;
  uint32_t playerOutfit_ = 0;
};

/// The one outfit manager; created on first use when game initialisation has not run yet.
OutfitManager& GetOutfitManager();

}  // namespace zyn

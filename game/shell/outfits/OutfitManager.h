#pragma once
// The outfit manager as game initialisation creates it and loads its data: the outfit
// data object is the one the downloadable-content manager chooses, else "globaloutfits",
// requested through the world's object loading and kept once resident. The outfit swaps
// themselves come with the object spawner.
//
//   zyn::OutfitManager::Create();
//   zyn::OutfitManager::Get()->LoadData();             // game start and every level load

#include <cstdint>

namespace zyn {

class OutfitManager {
 public:
  /// Creates the manager once.
  static void Create();
  /// The manager, or null before Create.
  static OutfitManager* Get();

  /// Requests the outfit data unless it is loaded; keeps it once resident. Nothing when the
  /// object list has no outfit data object.
  void LoadData();
  /// The loaded outfit data's record, or null.
  const void* GetData() const { return data_; }
  /// The object id of the outfit data (0 before LoadData found one).
  uint32_t GetDataObjectId() const { return dataObjectId_; }

 private:
  const void* data_ = nullptr;
  uint32_t dataObjectId_ = 0;
};

}  // namespace zyn

#pragma once
// The outfit manager: one object, created at game initialisation and kept for the process.
// It swaps the visible model of characters: an outfit is another object whose model replaces
// the instance's own. It keeps a record per registered instance, looks outfits up in the
// outfit table of the loaded outfit data (the object the downloadable-content manager
// chooses, else "globaloutfits"), has the object spawner load and birth the outfit object,
// moves the born object's model onto the instance and reports each result with
// "evOutfitManager" (an OutfitReport). It also preloads outfit objects before they are needed
// and is told which outfit the preloaded player object wears.
//
//   zyn::OutfitManager::Create();                          // game initialisation
//   zyn::ReloadOutfitAndProgressionData();                 // a content change (DataReloads.h)
//   zyn::GetOutfitManager().LoadData();                    // game start and every level load
//   outfits.RegisterInstance(hero);                        // the game notifier, at birth
//   const int32_t id = outfits.SetOutfit(hero, 2, 0, false, 1, true);   // reported under id
//   outfits.UnregisterInstance(hero);                      // at removal
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "game/shell/outfit/OutfitTable.h"

namespace zyn {

class Instance;
class ObjectSpawner;

class OutfitManager {
 public:
  /// A registered instance's outfit choice, or a preload (no owner).
  struct InstanceAndOutfit {
    Instance* owner = nullptr;
    InstanceHandle ownerHandle = {0, 0};  ///< tells a record left by a freed instance from a new one
    uint32_t objectId = 0;
    InstanceHandle spawned = {0, 0};  ///< the born outfit instance
    int32_t index = -1;
    int32_t variant = -1;
    uint8_t alternate = 0;
    uint8_t resetOnChange = 1;
    uint8_t pending = 0;
    uint8_t requestValue = 0;
    int32_t requestId = 0;
    uint32_t ticket = 0;         ///< the spawner's request that served the current outfit
    uint32_t pendingTicket = 0;  ///< the spawner's request still loading
    OutfitManager* manager = nullptr;
    Callback2P<InstanceAndOutfit, void, Instance*, int> onLoaded{this, &InstanceAndOutfit::OnLoaded};

    void OnLoaded(Instance* spawned, int ticket);
  };

  /// Creates the manager once; later calls keep it.
  static void Create();

  /// Requests the outfit data unless it is loaded; keeps it once resident. Nothing when the
  /// object list has no outfit data object.
  void LoadData();
  /// Forgets the outfit data and releases its object.
  void UnloadData();
  /// A content change: lets the outfit data and the progression data go, so that their next
  /// loads take the objects the new packs choose.
  void UnloadContentData();
  /// The loaded outfit data's record, or null.
  const void* GetData() const { return data_; }
  /// The object id of the outfit data (0 before LoadData found one).
  uint32_t GetDataObjectId() const { return dataObjectId_; }
  /// Uses the table for the look-ups in place of the loaded data's (tests, tools).
  void SetTable(const OutfitTable& table) { table_ = table; }

  /// The object's outfit variant (OutfitTable::Find), or null without data.
  const OutfitVariant* FindOutfit(uint32_t objectId, int32_t index, int32_t variant) const;
  /// A record for the instance unless it has one (its own model, reset on change); a record
  /// left by an instance freed without its removal is replaced.
  void RegisterInstance(Instance& instance);
  /// Withdraws the record's pending load, gives the instance its own model back, lets its
  /// outfit go and deletes the record; nothing for an unregistered instance.
  void UnregisterInstance(Instance& instance);
  bool IsRegistered(const Instance& instance) const { return records_.count(&instance) != 0; }
  /// Swaps the instance to the outfit (a negative index: its own model) and returns the
  /// request id its report carries; 0 when refused (no data, not registered, a load pending,
  /// no such outfit, or the current choice again).
  int32_t SetOutfit(Instance& instance, int32_t index, int32_t variant, bool alternate, uint8_t requestValue,
                    bool reset);
  /// The instance's current choice; false when it is not registered.
  bool GetOutfit(const Instance& instance, int32_t* index, int32_t* variant, bool* alternate) const;
  /// Loads an outfit object ahead of its use; the request id, 0 when refused (negative index or
  /// variant, already preloading, no such outfit, no alternate for an alternate request).
  int32_t Preload(uint32_t objectId, int32_t index, int32_t variant, bool alternate);
  /// Drops the preload of the four values; false when there is none.
  bool CancelPreload(uint32_t objectId, int32_t index, int32_t variant, bool alternate);
  uint32_t PreloadCount() const { return static_cast<uint32_t>(preloads_.size()); }

  /// The player object `objectId` wears `outfit` (0: its own).
  void SetPlayerOutfit(uint32_t objectId, uint32_t outfit);
  /// Drops the outfit of the player object `objectId`.
  void DropPlayerOutfit(uint32_t objectId);
  /// The player object told last (0: none) and the outfit it wears.
  uint32_t GetPlayerObject() const { return playerObject_; }
  uint32_t GetPlayerOutfit() const { return playerOutfit_; }

  /// The spawner in force (the game's unless replaced); replacing returns the previous one.
  ObjectSpawner& Spawner() const;
  ObjectSpawner* ReplaceSpawner(ObjectSpawner* spawner);

 private:
  // Step of a load's completion, for a record with or without owner.
  void CompleteLoad(InstanceAndOutfit& record, Instance* spawned, uint32_t ticket);
  // Asks the spawner for the record's outfit object; a refused request completes as failed.
  void RequestOutfitObject(InstanceAndOutfit& record, uint32_t outfitObject, int32_t unitId);
  // The record's served outfit goes with its object's use (the owner's override first, when it
  // is that outfit's model).
  void ReleaseSpawned(InstanceAndOutfit& record);
  // The variant an outfit choice names (the alternate counting as none when it has none).
  const OutfitVariant* Choose(uint32_t objectId, int32_t index, int32_t variant, bool alternate) const;
  int32_t NextRequestId() { return ++requestCounter_; }

  std::unordered_map<const Instance*, std::unique_ptr<InstanceAndOutfit>> records_;
  std::vector<std::unique_ptr<InstanceAndOutfit>> preloads_;
  ObjectSpawner* spawner_ = nullptr;
  const void* data_ = nullptr;
  OutfitTable table_;
  uint32_t dataObjectId_ = 0;
  int32_t requestCounter_ = 0;
  uint32_t playerObject_ = 0;
  uint32_t playerOutfit_ = 0;
};

/// The one outfit manager; created on first use when game initialisation has not run yet.
OutfitManager& GetOutfitManager();

}  // namespace zyn

#pragma once
// The collectible catalogue of the game's data, as the player's script values read it: the
// 36-byte collectible records of kinds 0, 1 and 2, found by their id or by their two
// numbers, the entries of each kind's table (number, name, region name), the location
// lists matched by a persistent variable, the two global persistent flags it names, and the
// collectible sets by the flags their entries name. The catalogue is loaded by the shell
// above; until it installs its own, the least catalogue holds no record, entry, location,
// flag or set. Tests put a fake in force for a scope.
//
//   const zyn::CollectibleRecord* record = zyn::GetCollectibleCatalog().FindById(2, id);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A collectible record (36 bytes, loaded data).
struct CollectibleRecord {
  uint16_t nameId;
  uint16_t descriptionId;
  uint16_t optionalTextId;  ///< 0: none
  uint8_t gap0[6];
  uint16_t number0;
  uint16_t number1;
  uint8_t gap1[4];
  uint32_t firstSound;   ///< sound id (0: none)
  uint32_t secondSound;  ///< sound id (0: none)
  uint32_t id;
  uint32_t region;  ///< the region key
};
static_assert(offsetof(CollectibleRecord, optionalTextId) == 4);
static_assert(offsetof(CollectibleRecord, number0) == 12);
static_assert(offsetof(CollectibleRecord, number1) == 14);
static_assert(offsetof(CollectibleRecord, firstSound) == 20);
static_assert(offsetof(CollectibleRecord, secondSound) == 24);
static_assert(offsetof(CollectibleRecord, id) == 28);
static_assert(offsetof(CollectibleRecord, region) == 32);
static_assert(sizeof(CollectibleRecord) == 36);

/// A location entry: the value its persistent variable must hold to match, the owner number of
/// that variable, and two floats.
struct CollectibleLocation {
  uint16_t value;
  uint16_t id;
  float first;
  float second;
};

class CollectibleCatalog {
 public:
  /// The kind of collectible the script values name by id.
  static constexpr uint32_t kValueKind = 2;

  virtual ~CollectibleCatalog() = default;
  /// The record of the kind whose id equals `id`; null when none (or nothing is loaded).
  virtual const CollectibleRecord* FindById(uint32_t kind, uint32_t id) = 0;
  /// The record of the kind for the two numbers, in the single-player catalogue offline and
  /// the multiplayer one otherwise; null when none.
  virtual const CollectibleRecord* FindCollectible(int32_t a, int32_t b, uint32_t kind) = 0;
  /// The entries of the kind's table, in the version the network state picks as above.
  virtual uint32_t Count(uint32_t kind) = 0;
  /// The collectible record of entry `index` of the kind; null for an index outside the table.
  virtual const CollectibleRecord* GetRecord(uint32_t kind, int32_t index) = 0;
  /// The number of entry `index` of the kind; 0 for an index outside the table.
  virtual int32_t GetNumber(uint32_t kind, int32_t index) = 0;
  /// The localized name of the entry, and of the region its unit belongs to; null for an
  /// index outside the table (or no region).
  virtual const char* GetName(uint32_t kind, int32_t index) = 0;
  virtual const char* GetRegionName(uint32_t kind, int32_t index) = 0;
  /// The location list of the kind for a key, in the version the network state picks.
  virtual std::span<const CollectibleLocation> GetLocations(uint32_t kind, int32_t key) = 0;
  /// The name symbol of the persistent variable the locations are matched by.
  virtual uint16_t GetLocationVariable() = 0;
  /// The name symbol and default of global persistent flag 0 or 1; false when there is none.
  virtual bool GetGlobalFlag(uint32_t which, uint16_t& name, bool& defaultValue) = 0;
  /// The collectible set whose entries name the flag index, in the version the network state
  /// picks; -1 when none does.
  virtual int32_t FindSetOfFlag(int32_t flag) = 0;
  /// The localized name of set `set` of the kind; null for a set outside the kind's sets.
  virtual const char* GetSetName(uint32_t kind, int32_t set) = 0;
};

class LeastCollectibleCatalog final : public CollectibleCatalog {
 public:
  const CollectibleRecord* FindById(uint32_t, uint32_t) override { return nullptr; }
  const CollectibleRecord* FindCollectible(int32_t, int32_t, uint32_t) override { return nullptr; }
  uint32_t Count(uint32_t) override { return 0; }
  const CollectibleRecord* GetRecord(uint32_t, int32_t) override { return nullptr; }
  int32_t GetNumber(uint32_t, int32_t) override { return 0; }
  const char* GetName(uint32_t, int32_t) override { return nullptr; }
  const char* GetRegionName(uint32_t, int32_t) override { return nullptr; }
  std::span<const CollectibleLocation> GetLocations(uint32_t, int32_t) override { return {}; }
  uint16_t GetLocationVariable() override { return 0; }
  bool GetGlobalFlag(uint32_t, uint16_t&, bool&) override { return false; }
  int32_t FindSetOfFlag(int32_t) override { return -1; }
  const char* GetSetName(uint32_t, int32_t) override { return nullptr; }
};

ServiceSlot<CollectibleCatalog>& CollectibleCatalogSlot();
inline CollectibleCatalog& GetCollectibleCatalog() { return CollectibleCatalogSlot().Get(); }

}  // namespace zyn

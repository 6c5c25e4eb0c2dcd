#pragma once
// What the world map reads of the global UI information: the movie's zoom and targeting
// settings, the traits that reveal drelm hints and every map collectible, the collectible
// lists whose rows become hint markers, the regions of the two special map displays, the
// persistent flag that gates fast travel and the forward-camp highlight, and the map-scroll
// sound. The game fills it once its global data is loaded; until then nothing is listed.
//
//   zyn::GetWorldMap().SetSettings(settings);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A collectible the map can show (a loaded 24-byte row).
struct MapCollectibleRow {
  uint16_t unitId;    ///< 0: the row is unused
  uint16_t symbolId;  ///< the persistent variable found sets; 0: the row is unused
  float x;
  float y;
  uint8_t requirementFlag;  ///< non-zero: the two words are tested against the player
  uint8_t reserved[3];
  uint32_t requirement[2];
};
static_assert(sizeof(MapCollectibleRow) == 24);
static_assert(offsetof(MapCollectibleRow, x) == 4 && offsetof(MapCollectibleRow, requirementFlag) == 12);
static_assert(offsetof(MapCollectibleRow, requirement) == 16);

/// A counted group of collectible rows (loaded).
struct MapCollectibleGroup {
  uint32_t count;
  Ptr32<const MapCollectibleRow> rows;
};
static_assert(sizeof(MapCollectibleGroup) == 8);

/// A persistent variable the settings name by its scope and symbol.
struct MapPersistentFlag {
  uint32_t scope = 0;
  uint32_t symbol = 0;
};

/// The map settings as the global UI information stores them (132 bytes; every table a
/// relocated {address, count} pair, its groups and their rows inside the record).
struct WorldMapSettingsRecord {
  struct GroupTable {
    Ptr32<const MapCollectibleGroup> groups;
    uint32_t count;
  };
  int32_t zoomIntegers[6];
  float zoomFloats[3];
  int32_t targetingIntegers[3];
  float targetingFloats[2];
  Ptr32<const char> defaultMapImage;  ///< null: none
  uint32_t drelmHintTrait;
  uint32_t mapRevealTrait;
  GroupTable collectibles[5];  ///< by WorldMapSettings::CollectibleList (their count below)
  uint32_t collectibleScope;
  uint32_t specialRegions[2];
  uint32_t travelGateScope;
  uint32_t travelGateSymbol;
  uint32_t scrollSoundId;
};
static_assert(offsetof(WorldMapSettingsRecord, zoomFloats) == 24 && offsetof(WorldMapSettingsRecord, targetingIntegers) == 36);
static_assert(offsetof(WorldMapSettingsRecord, targetingFloats) == 48 && offsetof(WorldMapSettingsRecord, defaultMapImage) == 56);
static_assert(offsetof(WorldMapSettingsRecord, drelmHintTrait) == 60 && offsetof(WorldMapSettingsRecord, collectibles) == 68);
static_assert(offsetof(WorldMapSettingsRecord, collectibleScope) == 108 && offsetof(WorldMapSettingsRecord, specialRegions) == 112);
static_assert(offsetof(WorldMapSettingsRecord, travelGateScope) == 120 && offsetof(WorldMapSettingsRecord, scrollSoundId) == 128);
static_assert(sizeof(WorldMapSettingsRecord) == 132);

struct WorldMapSettings {
  static constexpr uint32_t kZoomIntegers = 6;
  static constexpr uint32_t kZoomFloats = 3;
  static constexpr uint32_t kTargetingIntegers = 3;
  static constexpr uint32_t kTargetingFloats = 2;
  /// The collectible lists, in the order their markers are dropped.
  enum CollectibleList : uint32_t { kRelics, kDocuments, kSecrets, kMaps, kSecondRelics, kCollectibleLists };

  int32_t zoomIntegers[kZoomIntegers] = {};
  float zoomFloats[kZoomFloats] = {};
  int32_t targetingIntegers[kTargetingIntegers] = {};
  float targetingFloats[kTargetingFloats] = {};
  uint32_t drelmHintTrait = 0;
  uint32_t mapRevealTrait = 0;
  std::span<const MapCollectibleGroup> collectibles[kCollectibleLists] = {};
  /// The scope of the collectibles' "found" persistent variables.
  uint32_t collectibleScope = 0;
  /// The regions whose id words switch the two special map displays.
  uint32_t specialRegions[2] = {};
  /// Set: the status map shows fast travel's own state, and the forward camp is not highlighted.
  MapPersistentFlag travelGate;
  uint32_t scrollSoundId = 0;  ///< 0: the map scrolls silently
};

}  // namespace zyn

#pragma once
// The game-flow data's camp table (loaded data: every pointer a relocated 32-bit word):
// base camps and challenge crypts, keyed by camp id. The base-camp registry builds one
// entry per record; the world map, the campsite screen and the campsite texts read them.
//
//   zyn::GetBaseCampRegistry().Build({records, count});   // the game-flow data is loaded

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A camp's state, in the order play raises it.
inline constexpr int32_t kCampUndiscovered = 0;
inline constexpr int32_t kCampDiscovered = 1;
inline constexpr int32_t kCampCharted = 2;

/// An element of the camp table; the bytes not named belong to the world map's markers.
struct CampRecord {
  uint32_t campId;
  uint32_t reserved;
  uint16_t markerUnit;  ///< the stream unit of the camp's campsite, where a waypoint finds it
  uint8_t reserved10[2];
  int32_t campsiteNumber;  ///< the intro id of the camp's campsite
  uint16_t nameTextKey;  ///< 0: none
  uint16_t detailTextKey;  ///< the line the fast-travel list shows under the name
  Ptr32<const char> latitude;   ///< null: none
  Ptr32<const char> longitude;  ///< null: none
  uint32_t travelValue;  ///< passed to the fast-travel list's item as it stands
  uint8_t worldMapBytes[28];
  float mapX;
  float mapY;
  int32_t initialState;
  uint8_t crypt;  ///< 1: a challenge crypt, not a base camp
  uint8_t drelm;           ///< 1: a drelm (with a content name: a downloadable one)
  uint8_t fastTravelCamp;  ///< 1: the player can travel to the camp
  uint8_t reserved3;
  Ptr32<const char> contentName;  ///< the content pack that holds the camp; null: always there
  uint32_t contentFlag;
  uint32_t tail;
};
static_assert(sizeof(CampRecord) == 88);
static_assert(offsetof(CampRecord, markerUnit) == 8 && offsetof(CampRecord, campsiteNumber) == 12);
static_assert(offsetof(CampRecord, campsiteNumber) == 12 && offsetof(CampRecord, nameTextKey) == 16);
static_assert(offsetof(CampRecord, latitude) == 20 && offsetof(CampRecord, longitude) == 24);
static_assert(offsetof(CampRecord, mapX) == 60 && offsetof(CampRecord, mapY) == 64);
static_assert(offsetof(CampRecord, initialState) == 68 && offsetof(CampRecord, crypt) == 72);
static_assert(offsetof(CampRecord, fastTravelCamp) == 74 && offsetof(CampRecord, travelValue) == 28);
static_assert(offsetof(CampRecord, contentName) == 76 && offsetof(CampRecord, contentFlag) == 80);

/// The camp table as the game-flow data gives it.
struct CampTable {
  const CampRecord* records = nullptr;
  uint32_t count = 0;
};

}  // namespace zyn

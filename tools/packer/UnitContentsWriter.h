#pragma once
// Lays out a unit's data as the world reads it in place: the root record first, then the
// header with its links and cells, the settings with link settings and parts, and the
// contents with intros, IMF records, portals and part cell lists. Fixtures of linked units
// name each other in their links.
//
//   packer::UnitSource unit;
//   unit.unitId = 10;
//   unit.links.push_back({.unitName = "camp_b", .unitId = 11, .ownSignal = 1, .peerSignal = 2});
//   packer::ByteLayout data = packer::LayOutUnitData(unit);   // root record at offset 0

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/ByteLayout.h"
#include "tools/packer/UnitRecordsWriter.h"

namespace packer {

struct UnitLinkSource {
  std::string unitName;
  int16_t unitId = 0;
  int16_t ownSignal = 0;
  int16_t peerSignal = 0;
  int16_t linkSettingsIndex = -1;
};

struct UnitLinkSettingsSource {
  uint16_t unitId = 0;
  uint16_t flags = 0;  // bit 0: loaded automatically
};

struct UnitPartSource {
  std::string name;
  bool activeAtFirstRegistration = false;
  bool requestedAtFirstRegistration = false;
};

/// The cells (by index) that belong to one part.
struct PartCellsSource {
  int32_t part = 0;
  std::vector<uint32_t> cells;
};

struct UnitSource {
  int32_t unitId = 0;
  uint32_t version = 0x4C204BE;
  float height = 0.0f;
  float originOffset[3] = {};
  uint32_t settingsFlags = 0;
  float fogNear = 0.0f, fogFar = 0.0f;
  uint8_t fogColour[3] = {};
  std::vector<UnitLinkSource> links;
  std::vector<UnitLinkSettingsSource> linkSettings;
  uint32_t cellCount = 0;  // cells at the origin; cell i's user data is record i of the contents
  std::vector<PartCellsSource> partCells;
  std::vector<UnitPartSource> parts;
  std::vector<IntroSource> intros;
  std::vector<ImfSource> imfs;
  std::vector<uint16_t> portalIds;  // one portal per id
};

/// The unit's data with its root record at offset 0.
ByteLayout LayOutUnitData(const UnitSource& unit);

}  // namespace packer

/*
 * Reads the map statements into a UiMapSettingsSource and writes that into a fixed settings
 * record, with the image name and the collectible tables appended after it. Single values go
 * straight into the settings, so a repeated statement replaces the earlier one. Collectibles build
 * up instead: map-group opens an empty group in a list, and map-collectible adds a row to that
 * list's newest group. The writer follows the same nesting of list, group and row, linking each
 * level to the next by a count and a pointer.
 */
#include "tools/packer/objects/ui/UiMapSettingsWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <type_traits>

#include "tools/packer/objects/ui/UiLineReading.h"

namespace packer {

namespace {

using ui_lines::LineEnds;
using ui_lines::ReadWhole;
using ui_lines::Refuse;

using zyn::MapCollectibleGroup;
using zyn::MapCollectibleRow;
using zyn::WorldMapSettings;
using zyn::WorldMapSettingsRecord;

// The position of a name is the list's index in both the source and the record, so changing the
// order moves rows into another list.
constexpr const char* kListNames[WorldMapSettings::kCollectibleLists] = {"relics", "documents", "secrets", "maps",
                                                                          "second-relics"};

// Each value is a whole token: "0.5" is no whole number, "nan" no finite one.
bool ReadFinite(std::istream& in, float* value) {
  // The value is stored before it is judged, so a refused token still overwrites it. "0.5x" fails
  // because parsing stops at the x, and "1e50" because it overflows a float to infinity.
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  *value = std::strtof(token.c_str(), &end);
  return end != token.c_str() && *end == '\0' && std::isfinite(*value);
}

bool ReadList(std::istream& in, uint32_t* list) {
  std::string name;
  if (!(in >> name)) return false;
  for (uint32_t i = 0; i < WorldMapSettings::kCollectibleLists; ++i)
    if (name == kListNames[i]) {
      *list = i;
      return true;
    }
  return false;
}

// Fills a whole array, its length taken from the type, and leaves the end of the line to the
// caller so that a second array can follow. Elements read before a bad token keep their new
// values.
template <class T, size_t N>
bool ReadEach(std::istream& in, T (&values)[N]) {
  for (T& value : values) {
    // The choice must be made at compile time: ReadFinite takes a float pointer, so an ordinary if
    // would not compile for the integer arrays.
    if constexpr (std::is_floating_point_v<T>) {
      if (!ReadFinite(in, &value)) return false;
    } else if (!ReadWhole(in, &value)) {
      return false;
    }
  }
  return true;
}

// Builds the row locally and stores it as the last step, so a refused line leaves the settings
// unchanged.
bool ReadCollectible(std::istream& in, UiMapSettingsSource* settings, std::string* problem) {
  constexpr const char* kExpected = "expected map-collectible LIST UNIT SYMBOL X Y [REQUIREMENT-A REQUIREMENT-B]";
  uint32_t list = 0;
  UiMapCollectibleSource row;
  if (!ReadList(in, &list) || !ReadWhole(in, &row.unitId) || !ReadWhole(in, &row.symbolId) || !ReadFinite(in, &row.x) ||
      !ReadFinite(in, &row.y))
    return Refuse(problem, kExpected);
  std::string first;
  // The requirement is optional but comes as a pair. "relics 5 2 0.5 0.25" leaves required false;
  // adding "7 0" sets it with the words 7 and 0; adding only "7" is refused.
  if (in >> first) {
    row.required = true;
    // The token was already taken from the line to see whether it exists, so it is wrapped in a
    // stream of its own to pass through the same whole-number check as the second word.
    std::istringstream words(first);
    if (!ReadWhole(words, &row.requirement[0]) || !ReadWhole(in, &row.requirement[1])) return Refuse(problem, kExpected);
  }
  // Without a requirement the stream has already failed at its end; LineEnds then fails to read as
  // well and reports the end, as wanted.
  if (!LineEnds(in)) return Refuse(problem, kExpected);
  // A row has nowhere to go until its list has a group, and back() on an empty vector is
  // undefined.
  if (settings->collectibles[list].empty()) return Refuse(problem, std::string("map-collectible before a map-group ") + kListNames[list]);
  settings->collectibles[list].back().push_back(row);
  return true;
}

}  // namespace

// The fixed part at the given offset must already be reserved; only the text, groups and rows are
// appended.
void WriteUiMapSettings(ByteLayout& out, uint32_t at, const UiMapSettingsSource& settings) {
  using R = WorldMapSettingsRecord;
  // The arrays are written element by element, 4 being the byte size of both int32_t and float;
  // integer 2 lands 8 bytes past the field's start.
  for (uint32_t i = 0; i < WorldMapSettings::kZoomIntegers; ++i)
    out.Put<int32_t>(at + offsetof(R, zoomIntegers) + i * 4, settings.zoomIntegers[i]);
  for (uint32_t i = 0; i < WorldMapSettings::kZoomFloats; ++i)
    out.Put<float>(at + offsetof(R, zoomFloats) + i * 4, settings.zoomFloats[i]);
  for (uint32_t i = 0; i < WorldMapSettings::kTargetingIntegers; ++i)
    out.Put<int32_t>(at + offsetof(R, targetingIntegers) + i * 4, settings.targetingIntegers[i]);
  for (uint32_t i = 0; i < WorldMapSettings::kTargetingFloats; ++i)
    out.Put<float>(at + offsetof(R, targetingFloats) + i * 4, settings.targetingFloats[i]);
  // With no image name, neither text nor pointer is written.
  if (!settings.defaultImage.empty()) out.Point(at + offsetof(R, defaultMapImage), out.AppendText(settings.defaultImage));
  out.Put<uint32_t>(at + offsetof(R, drelmHintTrait), settings.drelmHintTrait);
  out.Put<uint32_t>(at + offsetof(R, mapRevealTrait), settings.mapRevealTrait);
  out.Put<uint32_t>(at + offsetof(R, collectibleScope), settings.collectibleScope);
  out.Put<uint32_t>(at + offsetof(R, specialRegions), settings.specialRegions[0]);
  out.Put<uint32_t>(at + offsetof(R, specialRegions) + 4, settings.specialRegions[1]);
  out.Put<uint32_t>(at + offsetof(R, travelGateScope), settings.travelGateScope);
  out.Put<uint32_t>(at + offsetof(R, travelGateSymbol), settings.travelGateSymbol);
  out.Put<uint32_t>(at + offsetof(R, scrollSoundId), settings.scrollSoundId);
  for (uint32_t list = 0; list < WorldMapSettings::kCollectibleLists; ++list) {
    // Each list has its own count and pointer pair in the fixed part, one GroupTable apart, and
    // its count is written even if 0.
    const uint32_t pair = at + offsetof(R, collectibles) + list * static_cast<uint32_t>(sizeof(R::GroupTable));
    const auto groups = static_cast<uint32_t>(settings.collectibles[list].size());
    out.Put<uint32_t>(pair + offsetof(R::GroupTable, count), groups);
    if (groups == 0) continue;
    // All of a list's groups are reserved together before their rows, since a group is found by
    // stride from the table's start. Groups of two rows and one row give two group entries, then
    // two rows, then one.
    const uint32_t table = out.Append(groups * sizeof(MapCollectibleGroup));
    out.Point(pair + offsetof(R::GroupTable, groups), table);
    for (uint32_t g = 0; g < groups; ++g) {
      const UiMapSettingsSource::Group& group = settings.collectibles[list][g];
      const uint32_t entry = table + g * static_cast<uint32_t>(sizeof(MapCollectibleGroup));
      const auto rows = static_cast<uint32_t>(group.size());
      out.Put<uint32_t>(entry + offsetof(MapCollectibleGroup, count), rows);
      // An empty group keeps its entry with a count of 0, so the groups after it keep their
      // indices.
      if (rows == 0) continue;
      const uint32_t first = out.Append(rows * sizeof(MapCollectibleRow));
      out.Point(entry + offsetof(MapCollectibleGroup, rows), first);
      for (uint32_t r = 0; r < rows; ++r) {
        const UiMapCollectibleSource& row = group[r];
        const uint32_t place = first + r * static_cast<uint32_t>(sizeof(MapCollectibleRow));
        out.Put<uint16_t>(place + offsetof(MapCollectibleRow, unitId), row.unitId);
        out.Put<uint16_t>(place + offsetof(MapCollectibleRow, symbolId), row.symbolId);
        out.Put<float>(place + offsetof(MapCollectibleRow, x), row.x);
        out.Put<float>(place + offsetof(MapCollectibleRow, y), row.y);
        // The flag is stored apart from the words, so a requirement of 0 0 still differs from
        // none. The words are written in both cases and are 0 for a row read without them.
        out.Put<uint8_t>(place + offsetof(MapCollectibleRow, requirementFlag), row.required ? 1 : 0);
        out.Put<uint32_t>(place + offsetof(MapCollectibleRow, requirement), row.requirement[0]);
        out.Put<uint32_t>(place + offsetof(MapCollectibleRow, requirement) + 4, row.requirement[1]);
      }
    }
  }
}

// Check handled before the result: false with handled true is a refused line with its problem,
// while false with handled false only means another reader should try the keyword. A refused line
// can leave some of its values already stored.
bool ReadUiMapSettingsLine(const std::string& keyword, std::istream& in, UiMapSettingsSource* settings, bool* handled,
                           std::string* problem) {
  *handled = true;
  if (keyword == "map-zoom")
    return ReadEach(in, settings->zoomIntegers) && ReadEach(in, settings->zoomFloats) && LineEnds(in)
               ? true
               : Refuse(problem, "expected map-zoom, six whole numbers and three numbers");
  if (keyword == "map-targeting")
    return ReadEach(in, settings->targetingIntegers) && ReadEach(in, settings->targetingFloats) && LineEnds(in)
               ? true
               : Refuse(problem, "expected map-targeting, three whole numbers and two numbers");
  if (keyword == "map-default-image")
    return (in >> settings->defaultImage) && LineEnds(in) ? true : Refuse(problem, "expected map-default-image NAME");
  if (keyword == "map-traits")
    return ReadWhole(in, &settings->drelmHintTrait) && ReadWhole(in, &settings->mapRevealTrait) && LineEnds(in)
               ? true
               : Refuse(problem, "expected map-traits DRELM-HINT MAP-REVEAL");
  if (keyword == "map-group") {
    uint32_t list = 0;
    if (!ReadList(in, &list) || !LineEnds(in))
      return Refuse(problem, "expected map-group relics|documents|secrets|maps|second-relics");
    // Opens a new group even if the previous one has no rows; later map-collectible lines for this
    // list go here, whatever groups other lists open in between.
    settings->collectibles[list].emplace_back();
    return true;
  }
  if (keyword == "map-collectible") return ReadCollectible(in, settings, problem);
  if (keyword == "map-collectible-scope")
    return ReadWhole(in, &settings->collectibleScope) && LineEnds(in) ? true
                                                                      : Refuse(problem, "expected map-collectible-scope SCOPE");
  if (keyword == "map-special-regions")
    return ReadEach(in, settings->specialRegions) && LineEnds(in) ? true : Refuse(problem, "expected map-special-regions A B");
  if (keyword == "map-travel-gate")
    return ReadWhole(in, &settings->travelGateScope) && ReadWhole(in, &settings->travelGateSymbol) && LineEnds(in)
               ? true
               : Refuse(problem, "expected map-travel-gate SCOPE SYMBOL");
  if (keyword == "map-scroll-sound")
    return ReadWhole(in, &settings->scrollSoundId) && LineEnds(in) ? true : Refuse(problem, "expected map-scroll-sound ID");
  *handled = false;
  return false;
}

}  // namespace packer

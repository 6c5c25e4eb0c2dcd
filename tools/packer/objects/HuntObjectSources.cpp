/*
 * Turns hunting-ground source lines into a fixed-size byte record held in the object's contents.
 * The hunt-object line builds the zeroed record with its tag and two internal pointers, and the
 * later lines patch values into it in place, so it has to come first. No separate parse state
 * exists: the number of species so far is read back from the record itself. Each line tells
 * through handled whether its keyword belongs here, and through problem why it failed.
 */
#include "tools/packer/objects/HuntObjectSources.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/npc/population/HuntPlacement.h"
#include "tools/packer/objects/RecordFieldBytes.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace hunt_object_sources {

// The record: the family tag over the type word, the hunt's record after it, its region, then
// room for its species records.
constexpr uint32_t kMostSpecies = 4;
constexpr size_t kRecordAt = sizeof(uint32_t);
constexpr size_t kRegionAt = kRecordAt + sizeof(HuntPlacement);
constexpr size_t kSpeciesAt = kRegionAt + sizeof(SpawnProximity);
// Room for every allowed species is counted in from the start, so the size is the same with none
// or four and IsHuntRecord can test it exactly.
constexpr size_t kRecordSize = kSpeciesAt + kMostSpecies * sizeof(HuntSpecies);
constexpr long long kMostObjectId = 0xFFFF;

size_t At(size_t field) { return kRecordAt + field; }

// The size is tested before the tag is copied out, so an empty or shorter record is not read past
// its end.
bool IsHuntRecord(const ObjectContents& object) {
  if (object.record.size() != kRecordSize) return false;
  zyn::ObjectFamilyTag tag;
  std::memcpy(&tag, object.record.data(), sizeof tag);
  return tag.familyId == kHuntFamily;
}

bool SettingLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::string name;
  in >> name;
  std::vector<uint8_t>& r = object->record;
  bool read = false;
  if (name == "active") {
    uint8_t v = 0;
    // The comma expression stores the value only after a good read and then counts as true.
    read = Read(in, &v, 0, 1) && (PutRecordField(r, At(offsetof(HuntPlacement, initiallyActive)), v), true);
  } else if (name == "min-frame-rate") {
    read = ReadRecordFloats(in, r, At(offsetof(HuntPlacement, minFrameRate)), 1);
  } else if (name == "reserve") {
    int32_t v = 0;
    read = Read(in, &v, 0, INT32_MAX) && (PutRecordField(r, At(offsetof(HuntPlacement, memoryReserveK)), v), true);
  } else if (name == "region") {
    // The region lies after the HuntPlacement, so its offset is not taken through At.
    read = ReadRecordFloats(in, r, kRegionAt, 6);
  } else {
    return Fail(problem, "unknown hunt setting " + name);
  }
  return read && AtEnd(in) ? true : Fail(problem, "expected the values of hunt " + name);
}

bool SpeciesLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  static const char* const kExpected =
      "expected hunt-species OBJECT VALUE INITIAL MAX0 MAX-LOW MAX1 MAX2 RESPAWN (at most 4 species)";
  const size_t countAt = At(offsetof(HuntPlacement, speciesCount));
  const int32_t count = GetRecordField<int32_t>(object->record, countAt);
  HuntSpecies species = {};
  // A full table is refused before any word is read. Written as a negated comparison, the respawn
  // test also refuses a NaN.
  if (count >= static_cast<int32_t>(kMostSpecies) || !Read(in, &species.objectId, 1, kMostObjectId) ||
      !ReadFloat(in, &species.npcValue) || !Read(in, &species.initialPopulation, 0, INT16_MAX) ||
      !Read(in, &species.maxTier0, 0, INT16_MAX) || !Read(in, &species.maxLowFrameRate, 0, INT16_MAX) ||
      !Read(in, &species.maxTier1, 0, INT16_MAX) || !Read(in, &species.maxTier2, 0, INT16_MAX) ||
      !ReadFloat(in, &species.respawnSeconds) || !(species.respawnSeconds >= 0.0f) || !AtEnd(in))
    return Fail(problem, kExpected);
  // With two species stored, count is 2 and the new one lands two record sizes past kSpeciesAt,
  // the first free place; the count goes up only afterwards.
  std::memcpy(object->record.data() + kSpeciesAt + static_cast<size_t>(count) * sizeof species, &species, sizeof species);
  PutRecordField(object->record, countAt, count + 1);
  return true;
}

}  // namespace hunt_object_sources

bool ReadHuntObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                        std::string* problem) {
  using namespace hunt_object_sources;
  *handled = keyword == "hunt-object" || keyword == "hunt" || keyword == "hunt-species";
  if (!*handled) return false;
  if (keyword != "hunt-object") {
    if (!IsHuntRecord(*object)) return Fail(problem, "a " + keyword + " line comes after its hunt-object line");
    return keyword == "hunt" ? SettingLine(in, object, problem) : SpeciesLine(in, object, problem);
  }
  if (!AtEnd(in)) return Fail(problem, "expected hunt-object alone");
  if (!object->record.empty()) return Fail(problem, "the object has a record already");
  object->record.assign(kRecordSize, 0);
  const zyn::ObjectFamilyTag tag = {0, static_cast<uint16_t>(kHuntFamily), zyn::ObjectFamilyTag::kTag};
  std::memcpy(object->record.data(), &tag, sizeof tag);
  object->recordPointers.push_back({static_cast<uint32_t>(At(offsetof(HuntPlacement, region))),
                                    static_cast<uint32_t>(kRegionAt)});
  object->recordPointers.push_back({static_cast<uint32_t>(At(offsetof(HuntPlacement, species))),
                                    static_cast<uint32_t>(kSpeciesAt)});
  return true;
}

}  // namespace packer

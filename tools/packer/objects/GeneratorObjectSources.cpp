/*
 * Turns the generator statements of an object source into one binary record of fixed size. The
 * generator-object line allocates the whole record, writes its tag and defaults and links its
 * spawn list; the later lines parse their values and write them in place at computed offsets. Room
 * for the largest number of entries and markups is there from the start, so offsets never move.
 * The entry counts live in the record itself and are read back to find the next free place.
 */
#include "tools/packer/objects/GeneratorObjectSources.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "tools/packer/objects/RecordFieldBytes.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace generator_object_sources {

// The record: the family tag over the type word, the settings after it, one spawn list's
// table entry, the list with room for its entries, then the markup references.
constexpr uint32_t kMostEntries = 8;
constexpr uint32_t kMostMarkups = 8;
constexpr size_t kSettingsAt = kGeneratorPlacementAt;
constexpr size_t kTableAt = kSettingsAt + sizeof(GeneratorPlacement);
constexpr size_t kListAt = kTableAt + sizeof(uint32_t);
// The list is a count word with its entries right behind it.
constexpr size_t kEntriesAt = kListAt + sizeof(uint32_t);
constexpr size_t kMarkupsAt = kEntriesAt + kMostEntries * sizeof(SpawnListEntry);
// The size does not depend on how many entries are used, and IsGeneratorRecord relies on that.
constexpr size_t kRecordSize = kMarkupsAt + kMostMarkups * sizeof(zyn::UnitMarkerRef);
constexpr long long kMostObjectId = 0xFFFF;

size_t At(size_t field) { return kSettingsAt + field; }

// The size test comes first so that the tag is never copied out of an empty or shorter record.
bool IsGeneratorRecord(const ObjectContents& object) {
  if (object.record.size() != kRecordSize) return false;
  zyn::ObjectFamilyTag tag;
  std::memcpy(&tag, object.record.data(), sizeof tag);
  return tag.familyId == kGeneratorFamily;
}

// Values are written before the end of the line is checked, so a false return may leave the record
// changed.
bool SettingLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::string name;
  in >> name;
  std::vector<uint8_t>& r = object->record;
  bool read = false;
  if (name == "flags") {
    uint32_t v = 0;
    // The comma expression makes the write part of the condition: it runs only after a successful
    // Read and then counts as true.
    read = Read(in, &v, 0, UINT32_MAX) && (PutRecordField(r, At(offsetof(GeneratorPlacement, flags)), v), true);
  } else if (name == "max-alive" || name == "max-total" || name == "burst-size") {
    int16_t v = 0;
    const size_t field = name == "max-alive"   ? offsetof(GeneratorPlacement, maxAlive)
                         : name == "max-total" ? offsetof(GeneratorPlacement, maxTotal)
                                               : offsetof(GeneratorPlacement, burstSize);
    // -1 is the lowest value taken; for max-total it means no total.
    read = Read(in, &v, -1, INT16_MAX) && (PutRecordField(r, At(field), v), true);
  } else if (name == "interval") {
    // One call takes both numbers from the minimum's offset on, so the maximum has to follow it
    // directly in GeneratorPlacement.
    read = ReadRecordFloats(in, r, At(offsetof(GeneratorPlacement, intervalMin)), 2);
  } else if (name == "burst-pause") {
    read = ReadRecordFloats(in, r, At(offsetof(GeneratorPlacement, burstPauseMin)), 2);
  } else if (name == "proximity") {
    read = ReadRecordFloats(in, r, At(offsetof(GeneratorPlacement, proximity)), 6);
  } else if (name == "anchor-intro") {
    uint32_t v = 0;
    read = Read(in, &v, 0, UINT32_MAX) && (PutRecordField(r, At(offsetof(GeneratorPlacement, anchorIntroId)), v), true);
  } else if (name == "anchor-reach") {
    read = ReadRecordFloats(in, r, At(offsetof(GeneratorPlacement, anchorReach)), 1);
  } else if (name == "spawn-group") {
    int32_t v = 0;
    read = Read(in, &v, INT32_MIN, INT32_MAX) && (PutRecordField(r, At(offsetof(GeneratorPlacement, childSpawnGroup)), v), true);
  } else if (name == "room") {
    read = ReadRecordFloats(in, r, At(offsetof(GeneratorPlacement, roomInView)), 2);
  } else if (name == "health") {
    read = ReadRecordFloats(in, r, At(offsetof(GeneratorPlacement, health)), 1);
  } else {
    return Fail(problem, "unknown generator setting " + name);
  }
  return read && AtEnd(in) ? true : Fail(problem, "expected the values of generator " + name);
}

bool SpawnLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  uint16_t objectId = 0;
  uint8_t weight = 0;
  const uint32_t count = GetRecordField<uint32_t>(object->record, kListAt);
  // Object 0 is refused, a weight of 0 is accepted.
  if (!Read(in, &objectId, 1, kMostObjectId) || !Read(in, &weight, 0, 0xFF) || !AtEnd(in) || count >= kMostEntries)
    return Fail(problem, "expected generator-spawn OBJECT WEIGHT (at most 8 entries)");
  // With two entries present the count is 2, so the third goes to kEntriesAt + 2 entries, gets
  // entryId 2, and the count becomes 3.
  const size_t entry = kEntriesAt + count * sizeof(SpawnListEntry);
  PutRecordField(object->record, entry + offsetof(SpawnListEntry, objectId), objectId);
  PutRecordField(object->record, entry + offsetof(SpawnListEntry, weight), weight);
  PutRecordField(object->record, entry + offsetof(SpawnListEntry, entryId), static_cast<uint8_t>(count));
  PutRecordField(object->record, kListAt, count + 1);
  return true;
}

bool MarkupLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::UnitMarkerRef ref;
  const size_t countAt = At(offsetof(GeneratorPlacement, markupCount));
  const uint32_t count = GetRecordField<uint32_t>(object->record, countAt);
  if (!Read(in, &ref.unitId, 0, INT16_MAX) || !Read(in, &ref.index, 0, INT16_MAX) || !AtEnd(in) ||
      count >= kMostMarkups)
    return Fail(problem, "expected generator-markup UNIT INDEX (at most 8)");
  // Only the first markup links the array. A generator without markups keeps a zero count and no
  // pointer, and later markups add no second pointer for the same field.
  if (count == 0)
    object->recordPointers.push_back({static_cast<uint32_t>(At(offsetof(GeneratorPlacement, markups))),
                                      static_cast<uint32_t>(kMarkupsAt)});
  PutRecordField(object->record, kMarkupsAt + count * sizeof ref, ref);
  PutRecordField(object->record, countAt, count + 1);
  return true;
}

}  // namespace generator_object_sources

bool ReadGeneratorObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem) {
  using namespace generator_object_sources;
  *handled = keyword == "generator-object" || keyword == "generator" || keyword == "generator-spawn" ||
             keyword == "generator-markup";
  // False with no problem set: the keyword belongs to another reader, which `handled` tells apart
  // from a malformed line.
  if (!*handled) return false;
  if (keyword != "generator-object") {
    if (!IsGeneratorRecord(*object)) return Fail(problem, "a " + keyword + " line comes after its generator-object line");
    if (keyword == "generator") return SettingLine(in, object, problem);
    if (keyword == "generator-spawn") return SpawnLine(in, object, problem);
    return MarkupLine(in, object, problem);
  }
  if (!AtEnd(in)) return Fail(problem, "expected generator-object alone");
  // This also refuses a second generator-object line.
  if (!object->record.empty()) return Fail(problem, "the object has a record already");
  // The zero fill gives SpawnLine and MarkupLine the counts of 0 they start from.
  object->record.assign(kRecordSize, 0);
  const zyn::ObjectFamilyTag tag = {0, static_cast<uint16_t>(kGeneratorFamily), zyn::ObjectFamilyTag::kTag};
  std::memcpy(object->record.data(), &tag, sizeof tag);
  // Defaults a generator needs: no total, the object's own health, no anchor reach.
  PutRecordField(object->record, At(offsetof(GeneratorPlacement, maxTotal)), int16_t{-1});
  PutRecordField(object->record, At(offsetof(GeneratorPlacement, health)), -1.0f);
  PutRecordField(object->record, At(offsetof(GeneratorPlacement, anchorReach)), -1.0f);
  // The list count is 1 even when no generator-spawn line follows; the list itself then has no
  // entries.
  PutRecordField(object->record, At(offsetof(GeneratorPlacement, listCount)), uint32_t{1});
  // Two links are needed: the settings point to the table, and the table's single entry points to
  // the list.
  object->recordPointers.push_back({static_cast<uint32_t>(At(offsetof(GeneratorPlacement, lists))),
                                    static_cast<uint32_t>(kTableAt)});
  object->recordPointers.push_back({static_cast<uint32_t>(kTableAt), static_cast<uint32_t>(kListAt)});
  return true;
}

}  // namespace packer

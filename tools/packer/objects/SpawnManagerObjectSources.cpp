/*
 * Builds and edits the bytes of one spawn-manager record from source lines, one line per call. The
 * opening statement allocates a zeroed record of fixed size, stamps its family tag and notes the
 * pointer to the spawn list inside the same bytes. Later lines patch values in place, so they are
 * refused until that record exists. The list's count word, kept in the record itself, is the only
 * state carried from one spawn line to the next.
 */
#include "tools/packer/objects/SpawnManagerObjectSources.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/npc/population/SpawnManagerPlacement.h"
#include "tools/packer/objects/RecordFieldBytes.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace spawn_manager_object_sources {

// The record: the family tag over the type word, the manager's record after it, then its
// spawn list with room for its entries.
constexpr uint32_t kMostEntries = 8;
// The placement starts 4 bytes in while the tag is copied to offset 0, so the tag's tail lies over
// the placement's first word.
constexpr size_t kRecordAt = sizeof(uint32_t);
constexpr size_t kListAt = kRecordAt + sizeof(SpawnManagerPlacement);
constexpr size_t kEntriesAt = kListAt + sizeof(uint32_t);
// Room for every entry is reserved at once, so adding a spawn never resizes the record or moves an
// offset.
constexpr size_t kRecordSize = kEntriesAt + kMostEntries * sizeof(SpawnListEntry);
constexpr long long kMostObjectId = 0xFFFF;

// Takes an offset inside SpawnManagerPlacement. The list offsets already count from the start of
// the record and must not pass through here.
size_t At(size_t field) { return kRecordAt + field; }

bool IsSpawnManagerRecord(const ObjectContents& object) {
  // The size test comes first so that the tag copy below can't read past a shorter record.
  if (object.record.size() != kRecordSize) return false;
  zyn::ObjectFamilyTag tag;
  std::memcpy(&tag, object.record.data(), sizeof tag);
  return tag.familyId == kSpawnManagerFamily;
}

bool SettingLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::string name;
  in >> name;
  std::vector<uint8_t>& r = object->record;
  bool read = false;
  if (name == "maximum") {
    int32_t v = 0;
    // The comma expression makes the store count as true, so read tells only whether the value was
    // accepted; a refused value is not stored.
    read = Read(in, &v, -1, INT32_MAX) && (PutRecordField(r, At(offsetof(SpawnManagerPlacement, maximum)), v), true);
  } else if (name == "cooldown") {
    read = ReadRecordFloats(in, r, At(offsetof(SpawnManagerPlacement, cooldown)), 1);
  } else if (name == "cull-interval") {
    read = ReadRecordFloats(in, r, At(offsetof(SpawnManagerPlacement, cullInterval)), 1);
  } else if (name == "region") {
    read = ReadRecordFloats(in, r, At(offsetof(SpawnManagerPlacement, region)), 6);
  } else if (name == "flags") {
    uint32_t v = 0;
    read = Read(in, &v, 0, UINT32_MAX) && (PutRecordField(r, At(offsetof(SpawnManagerPlacement, flags)), v), true);
  } else if (name == "spawner-intro") {
    uint16_t v = 0;
    read = Read(in, &v, 0, 0xFFFF) && (PutRecordField(r, At(offsetof(SpawnManagerPlacement, spawnerIntroId)), v), true);
  } else {
    return Fail(problem, "unknown spawn-manager setting " + name);
  }
  // The store comes before the AtEnd test, so a line with extra words fails with its value already
  // in the record.
  return read && AtEnd(in) ? true : Fail(problem, "expected the values of spawn-manager " + name);
}

bool SpawnLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  uint16_t objectId = 0;
  uint8_t weight = 0;
  const uint32_t count = GetRecordField<uint32_t>(object->record, kListAt);
  // A weight of 0 is accepted but an object id of 0 is not. The count test keeps the writes below
  // inside the reserved room.
  if (!Read(in, &objectId, 1, kMostObjectId) || !Read(in, &weight, 0, 0xFF) || !AtEnd(in) || count >= kMostEntries)
    return Fail(problem, "expected spawn-manager-spawn OBJECT WEIGHT (at most 8 entries)");
  // With two entries present, count is 2: the new one goes two entry sizes past kEntriesAt, gets
  // entryId 2, and the count becomes 3.
  const size_t entry = kEntriesAt + count * sizeof(SpawnListEntry);
  PutRecordField(object->record, entry + offsetof(SpawnListEntry, objectId), objectId);
  PutRecordField(object->record, entry + offsetof(SpawnListEntry, weight), weight);
  PutRecordField(object->record, entry + offsetof(SpawnListEntry, entryId), static_cast<uint8_t>(count));
  PutRecordField(object->record, kListAt, count + 1);
  return true;
}

}  // namespace spawn_manager_object_sources

bool ReadSpawnManagerObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                                bool* handled, std::string* problem) {
  using namespace spawn_manager_object_sources;
  *handled = keyword == "spawn-manager-object" || keyword == "spawn-manager" || keyword == "spawn-manager-spawn";
  // False with handled also false means the keyword belongs to another reader, and problem is left
  // as it was.
  if (!*handled) return false;
  if (keyword != "spawn-manager-object") {
    if (!IsSpawnManagerRecord(*object))
      return Fail(problem, "a " + keyword + " line comes after its spawn-manager-object line");
    return keyword == "spawn-manager" ? SettingLine(in, object, problem) : SpawnLine(in, object, problem);
  }
  if (!AtEnd(in)) return Fail(problem, "expected spawn-manager-object alone");
  if (!object->record.empty()) return Fail(problem, "the object has a record already");
  object->record.assign(kRecordSize, 0);
  const zyn::ObjectFamilyTag tag = {0, static_cast<uint16_t>(kSpawnManagerFamily), zyn::ObjectFamilyTag::kTag};
  std::memcpy(object->record.data(), &tag, sizeof tag);
  // Both numbers are offsets in the record: the spawnList field that holds the pointer, then the
  // list it points to.
  object->recordPointers.push_back({static_cast<uint32_t>(At(offsetof(SpawnManagerPlacement, spawnList))),
                                    static_cast<uint32_t>(kListAt)});
  return true;
}

}  // namespace packer

/*
 * Takes an object section from raw bytes to a usable object and back. Allocate makes a record and
 * its block, Fill copies the bytes in, Construct checks and builds, OnConstructed announces the
 * result, and ReleaseResource takes it down when the last use goes. The handler holds no state of
 * its own: the object table keeps each record under its id, and the record's state and use count
 * decide what a call does. The run tables and accessory entries that Construct builds are separate
 * heap blocks owned by the object data.
 */
#include "engine/instance/objects/ObjectSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/hierarchy/AccessoryEntry.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/damage/DamageDefinition.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/objects/ObjectBoundsData.h"
#include "engine/instance/objects/ObjectDescriptionCheck.h"
#include "engine/instance/objects/ObjectNetRecord.h"
#include "engine/instance/objects/SoftAccessoryRecords.h"
#include "engine/instance/objects/ObjectProbeData.h"
#include "engine/instance/uber/UberRecordChecks.h"
#include "engine/instance/components/FlammableData.h"
#include "engine/instance/components/health/HealthData.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {
namespace {

ObjectModel* g_defaultModel = nullptr;
const void* g_boneTable = nullptr;
ObjectLoadHook g_loadHook = nullptr;
ObjectLoadHook g_unloadHook = nullptr;

constexpr uint16_t kRunEnd = 0xFFFF;

// A handle is the section's id in another type, so this undoes the cast Allocate and Find make.
// Null when the table has no such record.
ObjectRecord* RecordOf(ResolveHandle handle) { return FindObjectRecord(static_cast<uint32_t>(handle)); }

// Sizes from counts are taken whole: a block never wraps to fewer bytes than its count needs.
void* HeapBlock(size_t bytes) { return GameHeap().Alloc(bytes, kMemMisc); }

// Description floats become whole numbers; values no integer holds are clamped (NaN is 0).
int32_t ToInteger(float value) {
  if (std::isnan(value)) return 0;
  // 2147483520 is the largest float below 2^31 (floats there are 128 apart). The next one up no
  // longer fits an int32_t, and casting it would be undefined. In range the cast drops the
  // fraction: 2.9 gives 2 and -2.9 gives -2.
  if (value >= 2147483520.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

const char* NameForMessages(const ObjectSectionData* data) {
  return data->name != nullptr ? data->name.Get() : "";
}

// Lists are taken over by pointer, not copied, so they stay where the description has them. Both
// values pass through ToInteger.
void CopyFromDescription(ObjectSectionData* data, const ObjectDescription& description) {
  data->modelCount = description.modelCount;
  data->models = description.models;
  data->animations = description.animations;
  data->animationCount = description.animationCount;
  data->tableA = description.tableA;
  data->tableB = description.tableB;
  data->flags1 = description.flags1;
  data->flags2 = description.flags2;
  for (uint16_t& slot : data->slots) slot = 0xFFFF;
  data->valueA = ToInteger(description.valueA);
  data->valueB = ToInteger(description.valueB);
}

// One run table: the bones of the first model take the listed values (0 elsewhere); each
// run of equal values is one entry, then the terminator. Returns the entry count.
uint32_t BuildRunTable(const SegmentValueList& list, float* values, uint32_t boneCount, Ptr32<SegmentValueRun>* out) {
  // The scratch array is shared by all lists of an object, so values left by the previous list
  // must go first.
  std::fill(values, values + boneCount, 0.0f);
  for (uint32_t i = 0; i < list.itemCount; ++i) {
    const SegmentValueRun& item = list.items[i];
    // Both ends of an item are inclusive, and where items overlap the later one wins. The
    // boneCount test keeps an item that reaches past the model's last bone from writing beyond the
    // array.
    for (uint32_t bone = item.firstBone; bone <= item.lastBone && bone < boneCount; ++bone) values[bone] = item.value;
  }
  // The runs are counted first so that the table can be allocated at its exact size. With 5 bones
  // and one item giving bones 1 to 2 the value 2, the values are 0 2 2 0 0. That makes three runs,
  // covering bones 0 to 0, 1 to 2 and 3 to 4, and a table of four entries with the terminator.
  uint32_t runs = 0;
  for (uint32_t bone = 0; bone < boneCount; ++bone)
    if (bone == 0 || values[bone] != values[bone - 1]) ++runs;
  auto* table = static_cast<SegmentValueRun*>(HeapBlock((runs + 1) * sizeof(SegmentValueRun)));
  uint32_t at = 0;
  for (uint32_t bone = 0; bone < boneCount; ++bone) {
    if (bone == 0 || values[bone] != values[bone - 1]) table[at++] = {values[bone], static_cast<uint16_t>(bone), 0};
    // Bone 0 always opens a run, so at is at least 1 here. Each further bone of the run moves its
    // end along.
    table[at - 1].lastBone = static_cast<uint16_t>(bone);
  }
  // With no bones the terminator is the only entry, so a reader can still stop at kRunEnd.
  table[runs] = {0.0f, kRunEnd, kRunEnd};
  *out = table;
  // The terminator is not counted.
  return runs;
}

void BuildRunTables(ObjectSectionData* data, const ObjectDescription& description) {
  // The bone table is only tested for null here; it acts as a switch and its contents are not
  // read.
  if (g_boneTable == nullptr || description.segmentListCount == 0 || description.segmentLists == nullptr) return;
  // CheckModels fills empty slots later, so an object whose first slot is still empty here gets no
  // run tables, even when a default model is set.
  if (data->modelCount == 0 || data->models == nullptr || data->models[0] == nullptr) return;
  const uint32_t boneCount = data->models[0]->boneCount;
  const uint32_t lists = description.segmentListCount;
  auto* tables = static_cast<Ptr32<SegmentValueRun>*>(HeapBlock(lists * sizeof(Ptr32<SegmentValueRun>)));
  // At least one float is asked for, so a model without bones does not lead to a request for zero
  // bytes.
  auto* values = static_cast<float*>(HeapBlock(std::max(boneCount, 1u) * sizeof(float)));
  uint32_t largest = 0;
  for (uint32_t i = 0; i < lists; ++i)
    largest = std::max(largest, BuildRunTable(description.segmentLists[i], values, boneCount, &tables[i]));
  GameHeap().Free(values);
  // The tables are attached once every slot is filled, so FreeRunTables never meets an unset
  // pointer.
  data->runTables = tables;
  data->largestRunCount = largest;
}

// The data keeps no list count, so the caller passes the one from the description the tables were
// built from.
void FreeRunTables(ObjectSectionData* data, uint32_t lists) {
  if (data->runTables == nullptr) return;
  for (uint32_t i = 0; i < lists; ++i) GameHeap().Free(data->runTables[i]);
  GameHeap().Free(data->runTables);
  data->runTables = nullptr;
}

void BuildAccessoryEntries(ObjectSectionData* data, const ObjectDescription& description) {
  // A null list counts as empty whatever its stored count says, which keeps accessoryCount in step
  // with the entries actually made.
  const uint32_t count = description.accessories != nullptr ? description.accessoryCount : 0;
  data->accessoryCount = count;
  if (count == 0) return;
  auto* entries = static_cast<AccessoryEntry*>(HeapBlock(count * sizeof(AccessoryEntry)));
  for (uint32_t i = 0; i < count; ++i) InitAccessoryEntry(entries[i], description.accessories[i]);
  data->accessoryEntries = entries;
}

void DestroyAccessoryEntries(ObjectSectionData* data) {
  if (data->accessoryEntries == nullptr) return;
  // Each entry is destroyed while the block that holds it still exists. The pointer is then
  // cleared, so a second call does nothing.
  for (uint32_t i = 0; i < data->accessoryCount; ++i) DestroyAccessoryEntry(data->accessoryEntries[i]);
  GameHeap().Free(data->accessoryEntries);
  data->accessoryEntries = nullptr;
}

// The sections its soft accessory records still hold go with the object; pinned ones stay.
void ReleaseSoftAccessories(ObjectSectionData* data) {
  for (uint32_t i = 0; i < data->softAccessoryCount; ++i) ReleaseSoftAccessoryRecord(data->softAccessories[i]);
}

void CheckModels(ObjectSectionData* data) {
  if (data->models == nullptr) return;
  for (uint32_t i = 0; i < data->modelCount; ++i) {
    Ptr32<ObjectModel>& slot = data->models[i];
    // An empty slot takes the default model for good: setting another default later does not
    // change objects already built.
    if (slot == nullptr) slot = g_defaultModel;
    if (slot == nullptr) continue;
    // The version is compared before the keys are touched, since the layout is only known for the
    // matching version.
    if (slot->version != kObjectModelVersion) {
      FatalError("FATAL ERROR: model version (%X) for object '%s' does not match the game version (%X)!\n",
                 slot->version, NameForMessages(data), kObjectModelVersion);
    }
    // The keys are sorted in place, inside the model. A default model shared by several objects is
    // sorted again for each, which leaves its keys in the same order.
    if (slot->keyCount > 1 && slot->keys != nullptr) std::sort(slot->keys.Get(), slot->keys.Get() + slot->keyCount);
  }
}

// Gathers what others ask about the object into the record. Without a description its fields
// become 0. Many facts are pointers into the object data and hold only as long as that block. It
// needs dataRecordSize and the name, so Construct sets both beforehand.
void FillFacts(ObjectRecord& record) {
  const ObjectDescription* description = record.data->description;
  record.facts.objectId = record.objectId;
  record.facts.flags = description != nullptr ? description->instanceFlags : 0;
  record.facts.flagWord = description != nullptr ? description->flags2 : 0;
  record.facts.headerFlags = description != nullptr ? description->flags1 : 0;
  record.facts.objectType = description != nullptr ? description->objectType : 0;
  record.facts.familyRecord = record.data->dataRecord.Get();
  record.facts.familyRecordSize = record.dataRecordSize;
  record.facts.name = record.data->name.Get();
  // Plain words of the object data: no address in them to check.
  const ObjectSectionData& data = *record.data;
  record.facts.hasAnimationGraph = data.regularGraphCount != 0;
  record.facts.animationFlags = data.animationFlags;
  record.facts.defaultAnimation = data.defaultAnimation;
  record.facts.skinOverlay = data.skinOverlayPresent != 0;
  std::copy(std::begin(data.skinOverlayColour), std::end(data.skinOverlayColour), record.facts.skinOverlayColour);
  record.facts.defaultEffectSet = data.defaultEffectSet.Get();
  record.facts.effectList = data.effectList.Get();
  record.facts.effectValue = data.effectValue;
  record.facts.instinctHoldTime = data.instinctHoldTime;
  record.facts.softAccessoryCount = data.softAccessoryCount;
  record.facts.softAccessories = data.softAccessories.Get();
  // Null stands for no network values; ReadNetRecord replaces it afterwards when the object has a
  // record.
  record.facts.netProperties = nullptr;
  if (description != nullptr) {
    record.facts.tuning = description->tuning;
    record.facts.componentEntryCount = description->componentEntryCount;
    record.facts.componentEntries = description->componentEntries.Get();
  }
}

// Bytes from part to the end of the object's own block; 0 when part lies outside it.
uint32_t BytesToSectionEnd(const ObjectRecord& record, const void* part) {
  const auto* begin = reinterpret_cast<const uint8_t*>(record.data);
  const auto* at = static_cast<const uint8_t*>(part);
  // Null lies below the block and so gives 0, as does a part exactly at the end. In a block of 100
  // bytes, a part at offset 80 gives 20.
  if (at < begin || at >= begin + record.dataSize) return 0;
  return static_cast<uint32_t>(begin + record.dataSize - at);
}

// The network record lies inside the object's own block; its values are checked as they are
// read (a divisor or tolerance that means nothing is mended and said so).
void ReadNetRecord(ObjectRecord& record) {
  const StoredObjectNetRecord* stored = record.data->netRecord.Get();
  if (stored == nullptr) return;
  // A start inside the block is not enough, all 20 bytes must fit: in a section of 400 bytes, a
  // record at offset 384 has only 16 left and is refused.
  if (BytesToSectionEnd(record, stored) < sizeof(StoredObjectNetRecord) ||
      reinterpret_cast<uintptr_t>(stored) % alignof(StoredObjectNetRecord) != 0)
    FatalError("Object %u is broken: its network record lies outside its section\n", record.objectId);
  if (!ReadObjectNetRecord(*stored, record.netValues))
    Log("Object %u: network values out of range were mended (follow divisor %g, drift %g)", record.objectId,
        static_cast<double>(stored->followDivisor), static_cast<double>(stored->driftTolerance));
  // The fact points at the checked copy in the record, not at the stored words, so readers get the
  // mended values.
  record.facts.netProperties = &record.netValues;
}

// The component definitions the header lists lie inside the object's own block, and so does
// the data of each component whose layout the instance layer reads.
void CheckComponentEntries(const ObjectRecord& record, const ObjectDescription& description) {
  const ComponentDefinitionEntry* entries = description.componentEntries.Get();
  const uint32_t count = description.componentEntryCount;
  if (count == 0) return;
  // The product is taken in 64 bits, so a huge count cannot wrap to a small size and pass the test
  // below.
  const uint64_t bytes = uint64_t{count} * sizeof(ComponentDefinitionEntry);
  if (entries == nullptr || BytesToSectionEnd(record, entries) < bytes ||
      reinterpret_cast<uintptr_t>(entries) % alignof(ComponentDefinitionEntry) != 0)
    FatalError("Object %u is broken: its %u component definitions lie outside its section\n", record.objectId, count);
  for (uint32_t i = 0; i < count; ++i) {
    const void* data = entries[i].data.Get();
    const uint32_t key = entries[i].key;
    // A component whose key has neither hooks nor a check below passes as it is.
    bool fits = true;
    const char* why = "";
    // Registered hooks come first: a key that has them does not reach the built-in checks. For
    // such a key null data is refused without calling the hook.
    if (const ComponentDefinitionHooks* hooks = FindComponentDefinitionHooks(key)) {
      fits = data != nullptr && hooks->fits(data, record.data, record.dataSize, &why);
    } else if (key == ComponentKey("HealthComponent")) {
      fits = HealthDataFits(static_cast<const HealthData*>(data), record.data, record.dataSize);
    } else if (key == ComponentKey("DamageComponent")) {
      fits = DamageDefinitionFits(static_cast<const DamageDefinition*>(data), record.data, record.dataSize);
    } else if (key == ComponentKey("FlammableComponent")) {
      fits = FlammableDataFits(static_cast<const FlammableData*>(data), record.data, record.dataSize);
    }
    if (!fits)
      FatalError("Object %u is broken: its component definition %u does not fit its section%s%s\n", record.objectId, i,
                 *why != '\0' ? ": " : "", why);
  }
}

// Runs the load (or unload) step of every definition entry whose key has hooks registered.
void RunDefinitionSteps(const ObjectDescription* description, bool loading) {
  if (description == nullptr || description->componentEntries == nullptr) return;
  const ComponentDefinitionEntry* entries = description->componentEntries.Get();
  for (uint32_t i = 0; i < description->componentEntryCount; ++i) {
    const ComponentDefinitionHooks* hooks = FindComponentDefinitionHooks(entries[i].key);
    // Entries without data are skipped, so a step is not called with null.
    if (hooks == nullptr || entries[i].data == nullptr) continue;
    const ComponentDefinitionHooks::StepFn step = loading ? hooks->loaded : hooks->unloaded;
    if (step != nullptr) step(entries[i].data.Get());
  }
}

}  // namespace

// The model is looked up as each object is constructed, so it has to be set before the objects
// that need it.
void SetDefaultObjectModel(ObjectModel* model) { g_defaultModel = model; }
void SetGlobalBoneTable(const void* boneTable) { g_boneTable = boneTable; }

ObjectLoadHook SetObjectLoadHook(ObjectLoadHook hook) {
  const ObjectLoadHook previous = g_loadHook;
  g_loadHook = hook;
  return previous;
}

ObjectLoadHook SetObjectUnloadHook(ObjectLoadHook hook) {
  const ObjectLoadHook previous = g_unloadHook;
  g_unloadHook = hook;
  return previous;
}

ObjectSection::~ObjectSection() = default;

ResolveHandle ObjectSection::Allocate(uint32_t id, uint16_t, uint32_t size, bool* existed) {
  // A section already in use gains a use and keeps its data; existed tells the caller so. The
  // count must be matched by as many calls to ReleaseResource.
  if (ObjectRecord* record = FindObjectRecord(id); record != nullptr && record->useCount != 0) {
    ++record->useCount;
    *existed = true;
    return static_cast<ResolveHandle>(id);
  }
  ObjectRecord* record = CreateObjectRecord(id);
  // The object data's words are read whatever the section's size.
  const uint32_t blockSize = std::max<uint32_t>(size, sizeof(ObjectSectionData));
  // A section shorter than the object data's layout still gets a block of the full layout.
  // dataSize keeps the section's real size, and the checks in Construct measure against that.
  record->data = static_cast<ObjectSectionData*>(HeapBlock(blockSize));
  memset(record->data, 0, kObjectDataZeroedBytes);
  record->dataSize = size;
  record->state = kObjectLoading;
  record->useCount = 1;
  *existed = false;
  return static_cast<ResolveHandle>(id);
}

void ObjectSection::ReleaseResource(ResolveHandle handle) {
  ObjectRecord* record = RecordOf(handle);
  // The zero test stands before the decrement, so the count cannot wrap below zero. While other
  // uses remain, the lowered count is the only change.
  if (record == nullptr || record->useCount == 0 || --record->useCount != 0) return;
  ObjectSectionData* data = record->data;
  // An object that was never constructed has nothing built, and its pointer words may still be the
  // file's own bytes, so only its block and record go.
  if (record->state == kObjectResident) {
    // The hook and the unload steps run first, while the description, tables and entries are still
    // whole.
    if (g_unloadHook != nullptr) g_unloadHook(*record);
    const ObjectDescription* description = data->description;
    RunDefinitionSteps(description, false);
    // Read before the description pointer is cleared, because FreeRunTables needs the count.
    const uint32_t lists = description != nullptr ? description->segmentListCount : 0;
    data->description = nullptr;  // the first three words
    data->flags1 = 0;
    data->modelCount = 0;
    // Without this the registry would keep handing out the data after it is freed.
    UnbindNamedObject(data);
    FreeRunTables(data, lists);
    // By now the description pointer and run tables are gone, but the record, the data block and
    // the accessory entries still exist.
    GetGameNotifier().OnObjectUnloaded(*record);
    DestroyAccessoryEntries(data);
    ReleaseSoftAccessories(data);
  }
  GameHeap().Free(data);
  // The record goes last, since its id is needed to erase it.
  EraseObjectRecord(record->objectId);
}

// Each piece goes to its own offset, so a section may arrive over several calls. The handle must
// name an existing record, and offset plus count must stay within the block.
uint32_t ObjectSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  ObjectRecord* record = RecordOf(handle);
  memcpy(reinterpret_cast<uint8_t*>(record->data) + offset, bytes, count);
  return count;
}

// Nothing is done when the bytes are in; building waits for Construct, which needs the relocated
// data.
void ObjectSection::Loaded(ResolveHandle, const ResolveSectionRecord&) {}

void ObjectSection::Construct(ResolveHandle handle, const ResolveSectionRecord&) {
  ObjectRecord* record = RecordOf(handle);
  // A resident object is left alone: building it twice would lose the tables and entries made the
  // first time.
  if (record == nullptr || record->state == kObjectResident) return;
  ObjectSectionData* data = record->data;
  const auto* block = reinterpret_cast<const uint8_t*>(data);
  // Before anything of the description is read: what construction reads lies inside.
  if (const char* why = FindObjectDescriptionFault(*data, block, record->dataSize))
    FatalError("Object %u is broken: %s\n", record->objectId, why);
  // The words the object table owns arrive with the file's bytes over them: cleared before
  // anything is built, so that a release never frees a word the file wrote.
  data->runTables = nullptr;
  data->largestRunCount = 0;
  data->accessoryEntries = nullptr;
  data->accessoryCount = 0;
  ClearLoadedSoftAccessoryWords(data->softAccessories.Get(), data->softAccessoryCount);
  // The data record is the section's last part: it runs to the section's end.
  record->dataRecordSize = BytesToSectionEnd(*record, data->dataRecord);
  const ObjectDescription* description = data->description;
  // The run tables and CheckModels take the model list from the data's own words, so the copy has
  // to come before them.
  if (description != nullptr) CopyFromDescription(data, *description);
  // Before the models are read (the run tables read the first one's bone count): their
  // bounds must lie inside the section.
  if (const char* why = FindObjectBoundsFault(*data, block, record->dataSize))
    FatalError("Object %u is broken: %s\n", record->objectId, why);
  if (description != nullptr) {
    BuildRunTables(data, *description);
    BuildAccessoryEntries(data, *description);
    CheckComponentEntries(*record, *description);
  }
  data->objectId = record->objectId;
  // The name is set before the facts, the model check and the binding, which all read it.
  SetObjectDataName(data);
  FillFacts(*record);
  ReadNetRecord(*record);
  // From here a repeated Construct does nothing, and the last release takes the full path.
  record->state = kObjectResident;
  if (const char* why = FindObjectProbeFault(*data, block, record->dataSize))
    FatalError("Object %u is broken: %s\n", record->objectId, why);
  if (const char* why = FindUberRecordFault(data->dataRecord.Get(), block, record->dataSize))
    FatalError("Object %u is broken: %s\n", record->objectId, why);
  CheckModels(data);
  if (data->animations != nullptr) ResolveAnimationList(data->animations, data->animationCount);
  data->commandCount =
      description != nullptr && description->commands != nullptr ? CountObjectCommands(description->commands) : 0;
  // Bound before the load steps and the load hook run, so they can already find the object through
  // its named entry.
  BindNamedObject(data);
  RunDefinitionSteps(description, true);
  if (g_loadHook != nullptr) g_loadHook(*record);
}

void ObjectSection::OnConstructed(ResolveHandle handle) {
  ObjectRecord* record = RecordOf(handle);
  // The notifier hears only of resident objects, and after the load hook, which Construct has run
  // by then.
  if (record != nullptr && record->state == kObjectResident)
    GetGameNotifier().OnObjectLoaded(*record->data);
}

void* ObjectSection::GetData(ResolveHandle handle) {
  ObjectRecord* record = RecordOf(handle);
  // The block is given out in any state, so before Construct it holds unbuilt data.
  return record != nullptr ? record->data : nullptr;
}

uint32_t ObjectSection::GetSize(ResolveHandle handle) {
  ObjectRecord* record = RecordOf(handle);
  // This is the section's size as given to Allocate, which can be less than the block behind it.
  return record != nullptr ? record->dataSize : 0;
}

int32_t ObjectSection::GetUseCount(ResolveHandle handle) { return GetUseCountOrZero(handle); }

int32_t ObjectSection::GetUseCountOrZero(ResolveHandle handle) {
  ObjectRecord* record = RecordOf(handle);
  return record != nullptr ? static_cast<int32_t>(record->useCount) : 0;
}

ResolveHandle ObjectSection::Find(uint32_t id) {
  // A record still loading counts as found.
  return FindObjectRecord(id) != nullptr ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
}

void ObjectSection::SetOwner(ResolveHandle handle, ResolveObject* owner) {
  if (ObjectRecord* record = RecordOf(handle)) record->section = owner;
}

void InstallObjectSections() {
  // One handler serves every object section and lasts for the process, so the pointer handed over
  // stays valid; a second call installs the same one.
  static ObjectSection objects;
  SetResolveSection(ObjectSection::kSectionType, &objects);
}

}  // namespace zyn

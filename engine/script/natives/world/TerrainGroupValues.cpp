/*
 * Implements a script value whose single word points to a counted record naming a terrain group.
 * The native type's methods create, share and release that record as values are built, copied and
 * destroyed, and attaching a value to a game object makes the record pin that object in the
 * collector. The natives go from the value to its record and, except for the comparison, on to the
 * live group, whose flags and number belong to the world's terrain groups. No group pointer is
 * kept between calls.
 */
#include "engine/script/natives/world/TerrainGroupValues.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "engine/world/terrain/TerrainGroups.h"

namespace zyn {

namespace {

// Definition flag bits the switch natives read and write.
constexpr uint32_t kGroupOffBits = 0x3;

}  // namespace

// Members are initialised in declaration order, so the thread receives this pointer before
// `group_` is set and must not use the record while it is being built.
NtTerrainGroupInst::NtTerrainGroupInst(uint32_t groupWord)
    : thread_(new TerrainGroupThread(this)), group_(groupWord) {
  RealScriptManager().AddObjectThread(thread_.Get());
}

// Gives back the pin; the thread reference is dropped afterwards, when the members are destroyed.
NtTerrainGroupInst::~NtTerrainGroupInst() { SetOwner(0); }

void* NtTerrainGroupInst::operator new(size_t size) { return ScriptAlloc(size); }
void NtTerrainGroupInst::operator delete(void* block) { ScriptFree(block); }

// Keeps at most one pin per record: each non-zero slot is unpinned before another replaces it.
// Missing an unpin would keep the old owner alive for good.
void NtTerrainGroupInst::SetOwner(uint32_t ownerSlot) {
  IncrementalCollector& collector = RealGarbageCollector();
  if (owner_ != 0) collector.Unpin(owner_);
  owner_ = ownerSlot;
  if (owner_ != 0) collector.Pin(owner_);
}

void* NtTerrainGroupInst::Resolve() const {
  const uint8_t* reference = ScriptAddress(group_);
  if (reference == nullptr) return nullptr;
  // Two consecutive words: 7 then 2 means group index 2 of unit 7. Both are read as signed, so a
  // negative index is refused before the lookup.
  const auto unitId = static_cast<int32_t>(LoadWord(reference));
  const auto index = static_cast<int32_t>(LoadWord(reference + sizeof(uint32_t)));
  StreamUnit* unit = FindStreamUnit(unitId);
  if (unit == nullptr || index < 0) return nullptr;
  return GetTerrainGroups().Find(*unit, index);
}

NtTerrainGroupInst* TerrainGroupOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<NtTerrainGroupInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

// Writes over the word without releasing what it held, so it is meant for storage that holds no
// live value. Without initial data the value is empty (0).
void TerrainGroupNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  NtTerrainGroupInst* record = nullptr;
  if (initialValue != nullptr) {
    record = new NtTerrainGroupInst(LoadWord(static_cast<const uint8_t*>(initialValue)));
    record->AddRef();
  }
  StoreWord(value, Ptr32<NtTerrainGroupInst>(record).Word());
}

void TerrainGroupNativeType::Destroy(uint8_t* value) {
  if (NtTerrainGroupInst* record = TerrainGroupOf(value)) record->Release();
  // Zeroing the word makes a repeated destroy harmless, as it then finds no record.
  if (value != nullptr) StoreWord(value, 0);
}

void TerrainGroupNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  NtTerrainGroupInst* incoming = TerrainGroupOf(source);
  // Taken before the old record is released. When a value with the only reference is assigned to
  // itself, the count goes 1, 2, 1; the other order would reach 0 and delete the record still in
  // use.
  if (incoming != nullptr) incoming->AddRef();
  if (NtTerrainGroupInst* old = TerrainGroupOf(destination)) old->Release();
  StoreWord(destination, Ptr32<NtTerrainGroupInst>(incoming).Word());
}

void TerrainGroupNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  NtTerrainGroupInst* record = TerrainGroupOf(value);
  // Copies share one record, so the latest attach decides the owner for all of them. A null owner
  // fails the cast and leaves the current one in place.
  if (record != nullptr && dynamic_cast<NsGameBase*>(owner) != nullptr) record->SetOwner(owner->TableIndex());
}

namespace {

void* GroupOfSelf(void* self) {
  const NtTerrainGroupInst* record = TerrainGroupOf(static_cast<const uint8_t*>(self));
  return record != nullptr ? record->Resolve() : nullptr;
}

// Compares records, not the groups they name: two values built separately from the same script
// data differ, while a copy equals its source. Two empty values are not the same, and an
// unresolved argument leaves the result unwritten.
void TerrainGroupSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  const NtTerrainGroupInst* record = TerrainGroupOf(static_cast<const uint8_t*>(self));
  StoreBoolResult(result, record != nullptr && record == TerrainGroupOf(other));
}

void TerrainGroupNumber(void* self, uint32_t, const uint32_t*, void* result) {
  void* group = GroupOfSelf(self);
  StoreIntResult(result, group != nullptr ? static_cast<int32_t>(GetTerrainGroups().Number(group)) : 0);
}

// On clears both off bits, off sets them.
void TerrainGroupSwitch(void* self, uint32_t n, const uint32_t* a, void*) {
  void* group = GroupOfSelf(self);
  if (group == nullptr) return;
  TerrainGroups& groups = GetTerrainGroups();
  const uint32_t flags = groups.Flags(group);
  // Other flags survive: 0x7 switched on becomes 0x4, and 0x4 switched off becomes 0x7.
  groups.SetFlags(group, BoolArgument(n, a, 0) ? flags & ~kGroupOffBits : flags | kGroupOffBits);
}

void TerrainGroupIsOn(void* self, uint32_t, const uint32_t*, void* result) {
  void* group = GroupOfSelf(self);
  // Either bit alone is enough to be off, so flags of 0x1 answer false, as does a group that can't
  // be found.
  StoreBoolResult(result, group != nullptr && (GetTerrainGroups().Flags(group) & kGroupOffBits) == 0);
}

constexpr BuiltNative kTerrainGroupNatives[] = {
    {0, &TerrainGroupSame}, {1, &TerrainGroupNumber}, {2, &TerrainGroupSwitch}, {3, &TerrainGroupIsOn}};

}  // namespace

std::span<const BuiltNative> TerrainGroupNatives() { return kTerrainGroupNatives; }

}  // namespace zyn

/*
 * Keeps script types and their records in section memory from creation to destruction, and links
 * them. Create registers a type among the live ones, Load checks its filled record and queues it,
 * and LinkPending sorts the queue and marks each record linked. The queue and the live set hold
 * bare pointers without references, so the destructor must take a type out of both.
 */
#include "engine/script/ScriptType.h"

#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/Ptr32.h"
#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {

// A base chain longer than this is a broken record (a chain that loops back on itself).
constexpr uint32_t kMaxBaseDepth = 256;

// Every type alive: a base-type word of loaded data is followed only when it names one.
HashSet<const ScriptType*>& LiveTypes() {
  // Allocated and never deleted, so a type destroyed late in shutdown still finds the set.
  static auto* types = new HashSet<const ScriptType*>();
  return *types;
}

Array<ScriptType*>& PendingTypes() {
  static auto* pending = new Array<ScriptType*>();
  return *pending;
}

// Copies the bytes, so the offset needs no alignment. The caller checks that the field lies inside
// the record.
template <typename T>
T ReadField(const uint8_t* record, uint32_t offset) {
  T value;
  memcpy(&value, record + offset, sizeof(value));
  return value;
}

// Reads without a size check: queued types have passed Load, which demands 88 bytes, and the byte
// is at 84.
uint8_t LinkOrder(const ScriptType* type) { return type->Record()[ScriptType::kLinkOrderOffset]; }

}  // namespace

ScriptType* ScriptType::Create(uint32_t recordSize) {
  Allocator& memory = SectionDataAllocator();
  // An empty record still gets one byte of its own, while RecordSize stays 0 and makes the field
  // readers answer 0 or null.
  auto* record = static_cast<uint8_t*>(memory.Alloc(recordSize != 0 ? recordSize : 1, kMemMisc));
  memset(record, 0, recordSize);
  auto* type = new (memory.Alloc(sizeof(ScriptType), kMemMisc)) ScriptType(record, recordSize);
  type->AddRef();
  return type;
}

ScriptType::ScriptType(uint8_t* record, uint32_t recordSize) : record_(record), recordSize_(recordSize) {
  LiveTypes().Insert(this);
}

ScriptType::~ScriptType() {
  ScriptSystem::RemovePending(this);
  LiveTypes().Remove(this);
  SectionDataAllocator().Free(record_);
}

// The object was built by placement new in section memory, so it is destroyed by hand and its
// memory goes back to that allocator.
void ScriptType::DeleteThis() {
  this->~ScriptType();
  SectionDataAllocator().Free(this);
}

uint16_t ScriptType::NameSymbol() const {
  return recordSize_ >= kNameOffset + 2 ? ReadField<uint16_t>(record_, kNameOffset) : 0;
}

uint16_t ScriptType::LinkState() const {
  return recordSize_ >= kLinkStateOffset + 2 ? ReadField<uint16_t>(record_, kLinkStateOffset) : 0;
}

ScriptType* ScriptType::BaseType() const {
  if (recordSize_ < kBaseTypeOffset + 4) return nullptr;
  ScriptType* base = Ptr32<ScriptType>::FromWord(ReadField<uint32_t>(record_, kBaseTypeOffset)).Get();
  // The word is only compared with the live set here; nothing is read through it until it is known
  // to name a type.
  return base != nullptr && LiveTypes().Contains(base) ? base : nullptr;
}

void ScriptType::Load() {
  if (recordSize_ < kVersionOffset + 4 || ReadField<uint32_t>(record_, kVersionOffset) != kRecordVersion)
    FatalError("Invalid script type version; try rebuilding resources\n");
  if (recordSize_ < kMinRecordSize)
    FatalError("Script type %u is too short (%u bytes); try rebuilding resources\n", id_, recordSize_);
  // Loading a type again while it waits does not queue it twice, which lets RemovePending stop at
  // its first match.
  if (!ScriptSystem::IsPending(this)) PendingTypes().PushBack(this);
}

bool ScriptType::IsA(uint16_t nameSymbol) const {
  const ScriptType* type = this;
  for (uint32_t depth = 0; type != nullptr && depth < kMaxBaseDepth; ++depth, type = type->BaseType())
    if (type->NameSymbol() == nameSymbol) return true;
  return false;
}

void ScriptSystem::LinkPending() {
  Array<ScriptType*>& pending = PendingTypes();
  // Stable insertion sort by link order: types of equal order keep their load order.
  for (uint32_t i = 1; i < pending.Count(); ++i) {
    ScriptType* type = pending[i];
    uint32_t at = i;
    // The strict comparison stops at an equal order: orders 5, 3, 5, 3 become 3, 3, 5, 5, with
    // each pair still in load order.
    for (; at > 0 && LinkOrder(pending[at - 1]) > LinkOrder(type); --at) pending[at] = pending[at - 1];
    pending[at] = type;
  }
  for (ScriptType* type : pending) memcpy(type->Record() + ScriptType::kLinkStateOffset, &ScriptType::kLinked, 2);
  pending.Clear();
}

void ScriptSystem::RemovePending(const ScriptType* type) {
  Array<ScriptType*>& pending = PendingTypes();
  for (uint32_t i = 0; i < pending.Count(); ++i) {
    if (pending[i] == type) {
      pending.EraseAt(i);
      return;
    }
  }
}

bool ScriptSystem::IsPending(const ScriptType* type) {
  for (const ScriptType* queued : PendingTypes())
    if (queued == type) return true;
  return false;
}

}  // namespace zyn

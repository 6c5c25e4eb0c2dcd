/*
 * Decides whether a loaded composite record can be read in place, and gives the first problem
 * found as a string literal, which the caller must not free. The checks run from the outside in:
 * family tag, whole record, tables, then what the table elements refer to. Later steps read counts
 * and pointers out of memory that earlier steps found to lie in the block, so their order matters.
 */
#include "engine/instance/uber/UberRecordChecks.h"

#include <cstdint>
#include <span>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"

namespace zyn {

namespace {

// A joint may have no list at all. The list header has to pass first, since the byte count that
// sizes the second check is read from it.
const char* FindCommandListFault(const UberJointCommandList* list, const uint8_t* block, uint32_t size) {
  if (list == nullptr) return nullptr;
  if (!ElementsInsideSection(list, 1, block, size)) return "a joint's fragment command list lies outside its section";
  if (!SpanInsideSection(list->Commands(), list->byteCount, 1, block, size))
    return "a joint's fragment commands run past its section";
  return nullptr;
}

// A table of `count` elements, none needed when the count is 0.
template <typename T>
bool Holds(const T* at, uint32_t count, const uint8_t* block, uint32_t size) {
  // A zero count passes whatever the pointer holds, so a caller may follow the pointer only when
  // the count is above zero.
  return count == 0 || ElementsInsideSection(at, count, block, size);
}

// A table of `count` records of `bytes` each, read as 32-bit words.
bool TableInside(const void* at, uint32_t count, uint32_t bytes, const uint8_t* block, uint32_t size) {
  // The untyped address carries no promise of alignment, so it is tested here: with four-byte
  // words, an address of 0x1002 is refused even when the table fits the block.
  return count == 0 || (reinterpret_cast<uintptr_t>(at) % alignof(uint32_t) == 0 &&
                        SpanInsideSection(at, count, bytes, block, size));
}

// Null, or one record of the table (its own start, not a place inside one).
template <typename T>
bool IsRecordOf(const T* reference, std::span<const T> table) {
  if (reference == nullptr) return true;
  // Addresses are compared as integers because the reference may point outside the table. With
  // three 12-byte records, offset 24 passes, offset 20 fails (20 % 12 is 8) and offset 36 fails as
  // the end. An empty table refuses every reference but null.
  const auto at = reinterpret_cast<uintptr_t>(reference);
  const auto base = reinterpret_cast<uintptr_t>(table.data());
  return at >= base && at < base + table.size_bytes() && (at - base) % sizeof(T) == 0;
}

// The section descriptors, the component definitions each lists and the table records each
// refers to.
const char* FindSectionsFault(const UberFamilyRecord& record, const uint8_t* block, uint32_t size) {
  const UberSectionDescriptor* descriptors = record.descriptors.Get();
  if (!Holds(descriptors, record.sectionCount, block, size)) return "its section descriptors lie outside its section";
  for (uint32_t i = 0; i < record.sectionCount; ++i) {
    if (!Holds(descriptors[i].components.Get(), descriptors[i].componentCount, block, size))
      return "a section's component definitions lie outside its section";
    // Only addresses are compared, nothing is read through the references. The caller has checked
    // both tables before this runs.
    if (!IsRecordOf(descriptors[i].entryRef.Get(), InteractionPointTable(&record)) ||
        !IsRecordOf(descriptors[i].linkRef.Get(), SectionLinkTable(&record)))
      return "a section's entry or link reference names no record of its composite's tables";
  }
  return nullptr;
}

}  // namespace

const char* FindUberRecordFault(const void* familyRecord, const uint8_t* block, uint32_t size) {
  // Only a record whose tag lies in the block can be asked its family.
  if (familyRecord == nullptr || !SpanInsideSection(familyRecord, 1, sizeof(ObjectFamilyTag), block, size))
    return nullptr;
  const UberFamilyRecord* record = UberRecordOf(familyRecord);
  if (record == nullptr) return nullptr;
  if (!ElementsInsideSection(record, 1, block, size)) return "its composite record runs past its section";
  if (!Holds(record->entryTable.Get(), record->entryCount, block, size) ||
      !Holds(record->linkTable.Get(), record->linkCount, block, size))
    return "its interaction point or section link table lies outside its section";
  if (const char* why = FindSectionsFault(*record, block, size)) return why;
  if (!Holds(record->priority.Get(), record->priorityCount, block, size))
    return "its section priority list lies outside its section";
  if (!TableInside(record->motors.Get(), record->motorCount, kJointMotorRecordSize, block, size) ||
      !TableInside(record->limits.Get(), record->limitCount, kJointLimitRecordSize, block, size) ||
      !TableInside(record->profiles.Get(), record->profileCount, kJointProfileRecordSize, block, size) ||
      !Holds(record->ranges.Get(), record->rangeCount, block, size))
    return "its joint records lie outside its section";
  const auto* joints = static_cast<const UberJointDefinition*>(record->joints.Get());
  if (!Holds(joints, record->jointCount, block, size)) return "its joint definitions lie outside its section";
  // Must follow the check of the definitions array, because each pass reads a command list
  // reference out of it. One bad list rejects the whole record.
  for (uint32_t i = 0; i < record->jointCount; ++i) {
    if (const char* why = FindCommandListFault(joints[i].fragmentCommands.Get(), block, size)) return why;
  }
  return nullptr;
}

}  // namespace zyn

/*
 * Checks a composite record against its section's bounds before its contents are followed, from
 * the outside in: tag, record, joint array, then each joint's command list. The result is the
 * first fault's text, or null when there is none or the record is not a composite one.
 */
#include "engine/instance/UberRecordChecks.h"

#include "engine/instance/LoadedSpan.h"
#include "engine/instance/ObjectFamilyHandlers.h"
#include "engine/instance/UberFamilyRecord.h"
#include "engine/instance/components/UberJointDefinition.h"

namespace zyn {

namespace {

const char* FindCommandListFault(const UberJointCommandList* list, const uint8_t* block, uint32_t size) {
  if (list == nullptr) return nullptr;
  // The list header must lie inside the block before its byteCount can be read for the next check.
  if (!ElementsInsideSection(list, 1, block, size)) return "a joint's fragment command list lies outside its section";
  if (!SpanInsideSection(list->Commands(), list->byteCount, 1, block, size))
    return "a joint's fragment commands run past its section";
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
  const auto* joints = static_cast<const UberJointDefinition*>(record->joints.Get());
  // With no joints the pointer is never looked at, whatever it holds.
  if (record->jointCount == 0) return nullptr;
  if (!ElementsInsideSection(joints, record->jointCount, block, size))
    return "its joint definitions lie outside its section";
  // Reading joints[i] relies on the whole array having passed the check above.
  for (uint32_t i = 0; i < record->jointCount; ++i) {
    if (const char* why = FindCommandListFault(joints[i].fragmentCommands.Get(), block, size)) return why;
  }
  return nullptr;
}

}  // namespace zyn

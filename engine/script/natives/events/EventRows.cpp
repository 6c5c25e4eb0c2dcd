/*
 * Turns a method position of a bound type into a state-handler row, and runs whatever method an
 * object's current state has for such a row.
 */
#include "engine/script/natives/events/EventRows.h"

#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

int32_t EventRowOf(const TypeRecord& record, uint32_t position) {
  // The count test comes first, so a position past the list is never indexed.
  if (position >= record.methods.Count() || record.methods[position].signature.Get() == nullptr) return kNoEventRow;
  return record.methods[position].signature->handlerIndex;
}

void RunEventRow(ScriptObject* object, int32_t row, uint32_t argumentCount, const uint32_t* arguments, void* result) {
  if (object == nullptr || row == kNoEventRow || object->Members() == nullptr) return;
  const MethodRecord* method = object->GetStateHandler(static_cast<uint32_t>(row));
  if (method != nullptr) object->CallMethod(method, argumentCount, arguments, result);
}

}  // namespace zyn

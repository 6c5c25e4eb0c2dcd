/*
 * Lets engine code call methods of the instance base by number. RecordInstanceMethods fills one
 * shared table when the type binds, and until then, or after ForgetInstanceMethods, calls do
 * nothing. CallInstanceMethod is the common path: it takes a native's record directly, or asks the
 * object for its handler in the table's row. SendInstanceEvent and InstanceReferenceOf build on
 * it.
 */
#include "engine/script/natives/instances/InstanceMethods.h"

#include <array>
#include <cstring>

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

namespace {

// At most one field is set per method; null together with -1 means there is no handle.
struct InstanceMethodHandle {
  const MethodRecord* native = nullptr;  ///< native methods: their record
  int32_t handler = -1;                  ///< script-defined methods: their state-handler row
};

std::array<InstanceMethodHandle, kInstanceMethodCount>& Handles() {
  static std::array<InstanceMethodHandle, kInstanceMethodCount> handles;
  return handles;
}

}  // namespace

void RecordInstanceMethods(const TypeRecord& instanceBase) {
  // Clearing first matters when the new type has fewer methods, because the loop would leave the
  // old entries beyond its end in place.
  ForgetInstanceMethods();
  for (uint32_t method = 0; method < kInstanceMethodCount && method < instanceBase.methods.Count(); ++method) {
    const MethodRecord& record = instanceBase.methods[method];
    // Keeps a pointer into the type's method list, so that record must live until the handles are
    // forgotten or recorded again. A method that is neither native nor has a signature stays
    // without a handle.
    if (record.IsNative()) Handles()[method].native = &record;
    else if (record.signature.Get() != nullptr) Handles()[method].handler = record.signature->handlerIndex;
  }
}

void ForgetInstanceMethods() { Handles().fill({}); }

bool HasInstanceMethod(uint32_t method) {
  return method < kInstanceMethodCount && (Handles()[method].native != nullptr || Handles()[method].handler >= 0);
}

void CallInstanceMethod(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments,
                        void* result) {
  // HasInstanceMethod also checks the range, so it has to pass before the table is indexed below.
  if (object == nullptr || !HasInstanceMethod(method) || object->Members() == nullptr) return;
  const InstanceMethodHandle& handle = Handles()[method];
  // The handler is looked up on each call and not cached, because it depends on the object's state
  // at that moment; null means that state does not handle the method.
  const MethodRecord* record =
      handle.native != nullptr ? handle.native : object->GetStateHandler(static_cast<uint32_t>(handle.handler));
  if (record != nullptr) object->CallMethod(record, argumentCount, arguments, result);
}

void SendInstanceEvent(ScriptObject* object, uint32_t event) {
  // The range test must come first since this line indexes the table itself. Natives keep handler
  // at -1 and are turned away here, and a null object is left for CallInstanceMethod to reject.
  if (event >= kInstanceMethodCount || Handles()[event].handler < 0) return;
  CallInstanceMethod(object, event, 0, nullptr);
}

void InstanceReferenceOf(ScriptObject* object, uint32_t (&reference)[2]) {
  reference[0] = 0;
  reference[1] = 0;
  // The result is written by script code or a native: it lies in the game heap, never here.
  auto* value = static_cast<uint32_t*>(ScriptAlloc(sizeof reference));
  if (value == nullptr) return;
  // The call may return without writing anything, for instance when the object is null, and fresh
  // heap memory has no set content, so the zeros make that case read as {0, 0}.
  value[0] = 0;
  value[1] = 0;
  CallInstanceMethod(object, kInstanceReferenceMethod, 0, nullptr, value);
  memcpy(reference, value, sizeof reference);
  ScriptFree(value);
}

}  // namespace zyn

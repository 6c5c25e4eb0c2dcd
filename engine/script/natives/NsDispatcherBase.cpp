/*
 * Enrols dispatcher objects with the current dispatcher manager and calls their script methods by
 * a small fixed method number. RecordDispatcherMethods fills a shared table from method number to
 * handler index, which DispatchToDispatcher reads; until it has run, dispatches do nothing.
 */
#include "engine/script/natives/NsDispatcherBase.h"

#include <array>

#include "engine/script/ScriptRecords.h"
#include "engine/script/natives/ScriptDispatcherManager.h"

namespace zyn {

namespace {

constexpr int32_t kNoDispatcherHandler = -1;

std::array<int32_t, kDispatcherCachedMethods>& DispatcherHandlers() {
  static std::array<int32_t, kDispatcherCachedMethods> handlers = [] {
    std::array<int32_t, kDispatcherCachedMethods> none{};
    none.fill(kNoDispatcherHandler);
    return none;
  }();
  return handlers;
}

}  // namespace

void NsDispatcherBase::Init() {
  // Enrolled before the base Init, so the object is already in the manager's list when that runs.
  if (ScriptDispatcherManager* manager = CurrentDispatcherManager()) manager->Append(this);
  NsInstance::Init();
}

void NsDispatcherBase::Reset() {
  if (ScriptDispatcherManager* manager = CurrentDispatcherManager()) manager->Remove(this);
  NsInstance::Reset();
}

void NsDispatcherBase::Finalize() {
  if (ScriptDispatcherManager* manager = CurrentDispatcherManager()) manager->Remove(this);
  NsInstance::Finalize();
}

void RecordDispatcherMethods(const TypeRecord& dispatcherBase) {
  // Old entries go first: a base type with 3 methods fills 0 to 2 and the rest stay at -1, not at
  // an earlier type's handlers.
  ForgetDispatcherMethods();
  for (uint32_t method = 0; method < kDispatcherCachedMethods && method < dispatcherBase.methods.Count(); ++method)
    if (dispatcherBase.methods[method].signature.Get() != nullptr)
      DispatcherHandlers()[method] = dispatcherBase.methods[method].signature->handlerIndex;
}

void ForgetDispatcherMethods() { DispatcherHandlers().fill(kNoDispatcherHandler); }

void DispatchToDispatcher(ScriptObject* dispatcher, uint32_t method, uint32_t first, uint32_t second) {
  if (dispatcher == nullptr || method >= kDispatcherCachedMethods || dispatcher->Members() == nullptr) return;
  const int32_t handler = DispatcherHandlers()[method];
  if (handler == kNoDispatcherHandler) return;
  // The handler is looked up on the object itself, so the table holds an index and not a method
  // record.
  const MethodRecord* record = dispatcher->GetStateHandler(static_cast<uint32_t>(handler));
  const uint32_t arguments[2] = {first, second};
  if (record != nullptr) dispatcher->CallMethod(record, 2, arguments, nullptr);
}

}  // namespace zyn

/*
 * Ties dispatcher objects to the current ScriptDispatcherManager and routes its broadcasts to
 * their script methods. Init appends the object, while Reset and Finalize remove it. The manager
 * calls back through DispatchToDispatcher, which looks the method's row up in a table recorded
 * when the base binds.
 */
#include "engine/script/natives/events/NsDispatcherBase.h"

#include <array>

#include "engine/script/types/ScriptRecords.h"
#include "engine/script/natives/events/EventRows.h"
#include "engine/script/natives/events/ScriptDispatcherManager.h"

namespace zyn {

namespace {

std::array<int32_t, kDispatcherCachedMethods>& DispatcherHandlers() {
  static std::array<int32_t, kDispatcherCachedMethods> handlers = [] {
    std::array<int32_t, kDispatcherCachedMethods> none{};
    none.fill(kNoEventRow);
    return none;
  }();
  return handlers;
}

}  // namespace

void NsDispatcherBase::Init() {
  // With no current manager the dispatcher still starts, but it is not listed and so gets no
  // broadcasts.
  if (ScriptDispatcherManager* manager = CurrentDispatcherManager()) manager->Append(this);
  NsInstance::Init();
}

void NsDispatcherBase::Reset() {
  if (ScriptDispatcherManager* manager = CurrentDispatcherManager()) manager->Remove(this);
  NsInstance::Reset();
}

void NsDispatcherBase::Finalize() {
  // A Reset may have removed the object already; Remove ignores one that is not listed, so no flag
  // is needed.
  if (ScriptDispatcherManager* manager = CurrentDispatcherManager()) manager->Remove(this);
  NsInstance::Finalize();
}

void RecordDispatcherMethods(const TypeRecord& dispatcherBase) {
  ForgetDispatcherMethods();
  for (uint32_t method = 0; method < kDispatcherCachedMethods && method < dispatcherBase.methods.Count(); ++method)
    DispatcherHandlers()[method] = EventRowOf(dispatcherBase, method);
}

void ForgetDispatcherMethods() { DispatcherHandlers().fill(kNoEventRow); }

void DispatchToDispatcher(ScriptObject* dispatcher, uint32_t method, uint32_t first, uint32_t second) {
  if (method >= kDispatcherCachedMethods) return;
  const uint32_t arguments[2] = {first, second};
  RunEventRow(dispatcher, DispatcherHandlers()[method], 2, arguments);
}

}  // namespace zyn

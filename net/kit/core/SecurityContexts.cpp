#include "net/kit/core/SecurityContexts.h"

#include "net/kit/core/Core.h"

namespace Corvane {

namespace {

ThreadVariable<SecurityContextList>* CurrentLists() {
  Core* core = Core::GetInstance();
  return core != nullptr ? core->GetSecurityContexts() : nullptr;
}

SecurityContext Top() {
  ThreadVariable<SecurityContextList>* lists = CurrentLists();
  if (lists == nullptr) return {};
  const SecurityContextList& list = lists->Get();
  return list.empty() ? SecurityContext{} : list.back();
}

}  // namespace

void SecurityContexts::Push(uint32_t first, uint32_t second) {
  if (ThreadVariable<SecurityContextList>* lists = CurrentLists()) lists->Get().push_back({first, second});
}

void SecurityContexts::Pop() {
  ThreadVariable<SecurityContextList>* lists = CurrentLists();
  if (lists == nullptr) return;
  SecurityContextList& list = lists->Get();
  if (!list.empty()) list.pop_back();
}

uint32_t SecurityContexts::TopFirst() { return Top().first; }
uint32_t SecurityContexts::TopSecond() { return Top().second; }

}  // namespace Corvane

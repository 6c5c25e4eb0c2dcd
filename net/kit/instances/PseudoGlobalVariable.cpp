#include "net/kit/instances/PseudoGlobalVariable.h"

namespace Corvane {

namespace {
// Variables are made and destroyed by static initialisers and teardown, on one thread.
PseudoGlobalVariableRoot* gVariableHead = nullptr;
uint32_t gVariableCount = 0;
uint32_t gInstanceCount = 1;
constexpr uint32_t kCurrentInstance = 0;
}  // namespace

uint32_t GetKitInstanceCount() { return gInstanceCount; }
void SetKitInstanceCount(uint32_t count) { gInstanceCount = count == 0 ? 1 : count; }
uint32_t GetCurrentKitInstance() { return kCurrentInstance; }

void PseudoGlobalVariableList::Add(PseudoGlobalVariableRoot* variable) {
  variable->SetNext(nullptr);
  if (gVariableHead == nullptr) {
    gVariableHead = variable;
  } else {
    PseudoGlobalVariableRoot* last = gVariableHead;
    while (last->GetNext() != nullptr) last = last->GetNext();
    last->SetNext(variable);
  }
  ++gVariableCount;
}

void PseudoGlobalVariableList::Remove(PseudoGlobalVariableRoot* variable) {
  if (gVariableHead == variable) {
    gVariableHead = variable->GetNext();
  } else {
    PseudoGlobalVariableRoot* previous = gVariableHead;
    while (previous != nullptr && previous->GetNext() != variable) previous = previous->GetNext();
    if (previous == nullptr) return;  // not in the list
    previous->SetNext(variable->GetNext());
  }
  variable->SetNext(nullptr);
  --gVariableCount;
}

PseudoGlobalVariableRoot* PseudoGlobalVariableList::GetHead() { return gVariableHead; }
uint32_t PseudoGlobalVariableList::GetCount() { return gVariableCount; }

}  // namespace Corvane

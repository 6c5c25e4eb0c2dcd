#pragma once
// Whether a row of the action-kind table makes objects of an action class for its steps.

#include <cstdint>
#include <memory>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapKindTables.h"

namespace test {

template <class ActionClass>
bool RowMakes(int32_t row, GoapPlan& plan) {
  const auto create = GOAP::ActionKindTable[static_cast<size_t>(row)].create;
  if (create == nullptr) return false;
  const std::unique_ptr<GOAP::Action> made(create(plan, 0, 0));
  return dynamic_cast<ActionClass*>(made.get()) != nullptr;
}

}  // namespace test

/*
 * Keeps one listener in a function-local static and forwards unit ids to it, dropping them while
 * none is set.
 */
#include "engine/world/units/UnitBecameCurrent.h"

namespace zyn {

namespace {

UnitBecameCurrentHook& Hook() {
  static UnitBecameCurrentHook hook = nullptr;
  return hook;
}

}  // namespace

void SetUnitBecameCurrentHook(UnitBecameCurrentHook hook) { Hook() = hook; }

void NotifyUnitBecameCurrent(int32_t unitId) {
  if (Hook() != nullptr) Hook()(unitId);
}

}  // namespace zyn

/*
 * Makes the script managers, keeps their pointers in one function static, and sends unit events to
 * the loaded units' script objects. The getters return null until CreateGameScriptManagers has
 * run. A broadcast packs its arguments into 32-bit words, which RaiseOnLoadedUnits passes
 * unchanged to each unit that qualifies.
 */
#include "game/shell/scripts/GameScriptManagers.h"

#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/natives/world/UnitEvents.h"

namespace zyn {

namespace {

struct GameScriptManagers {
  VNScriptUnitManager* units = nullptr;
  DispatcherManager* dispatchers = nullptr;
  VNDispatcherManager* gameDispatchers = nullptr;
};

GameScriptManagers& Managers() {
  static GameScriptManagers managers;
  return managers;
}

// Raises the event on the script object of every loaded unit, in slot order.
void RaiseOnLoadedUnits(uint32_t method, uint32_t count, const uint32_t* words) {
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    // A slot can be loaded and still have no script object, so both are tested before the cast and
    // the raise.
    if (units[slot].GetState() != StreamUnit::kLoaded || units[slot].scriptObject == nullptr) continue;
    RaiseUnitEvent(static_cast<ScriptObject*>(units[slot].scriptObject), method, count, words);
  }
}

// Carries the float's bits, not its rounded value: 1.0f becomes 0x3F800000, where a cast would
// give 1 and lose fractions.
uint32_t Word(float value) {
  uint32_t word = 0;
  memcpy(&word, &value, sizeof word);
  return word;
}

}  // namespace

void VNScriptUnitManager::BroadcastUnitEvent4(int32_t a, int32_t b, float value, int32_t d) {
  const uint32_t words[4] = {static_cast<uint32_t>(a), static_cast<uint32_t>(b), Word(value), static_cast<uint32_t>(d)};
  RaiseOnLoadedUnits(kUnitHitEvent, 4, words);
}

void VNScriptUnitManager::BroadcastUnitEvent1(int32_t key) {
  const uint32_t words[1] = {static_cast<uint32_t>(key)};
  RaiseOnLoadedUnits(kUnitNotificationEvent, 1, words);
}

void CreateGameScriptManagers() {
  GameScriptManagers& managers = Managers();
  // The units pointer stands for all three managers, as they are made together in one pass. A
  // second pass without this test would replace the pointers and leave earlier registrations in
  // the old managers.
  if (managers.units != nullptr) {
    SetCurrentScriptUnitManager(managers.units);
    SetCurrentDispatcherManager(managers.gameDispatchers);
    return;
  }
  managers.units = new VNScriptUnitManager();
  SetCurrentScriptUnitManager(managers.units);
  managers.dispatchers = new DispatcherManager();
  SetCurrentDispatcherManager(managers.dispatchers);
  managers.gameDispatchers = new VNDispatcherManager();
  SetCurrentDispatcherManager(managers.gameDispatchers);
}

VNScriptUnitManager* GetVNScriptUnitManager() { return Managers().units; }
VNDispatcherManager* GetVNDispatcherManager() { return Managers().gameDispatchers; }
DispatcherManager* GetDispatcherManager() { return Managers().dispatchers; }

}  // namespace zyn

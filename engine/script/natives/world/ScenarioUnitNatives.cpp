/*
 * Answers script calls on scenario and unit objects. Each native turns `self` into a scenario
 * record or a unit id, does nothing or gives a neutral answer when that fails, and otherwise
 * changes state and hands the heavier work to the installed host or a world service. A scenario
 * moves from idle to prepared to active and back to idle, while its completed and failed flags are
 * kept apart from that cycle. State changes are written to the record before the matching type
 * event is raised. The two tables near the end of each half pair native numbers with these
 * functions.
 */
#include "engine/script/natives/world/ScenarioUnitNatives.h"

#include "engine/core/Ptr32.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ScenarioUnitHost.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "engine/script/natives/world/WorldHandleServices.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/world/units/UnitActivationManager.h"

namespace zyn {

namespace {

// Stands in until a real host is installed. Because its ScenarioOf returns null, the scenario
// natives return before they reach another host call, and the flag queries answer false.
class LeastScenarioUnitHost final : public ScenarioUnitHost {
 public:
  ScriptScenarioRecord* ScenarioOf(ScriptObject&) override { return nullptr; }
  void LoadScenarioUnits(ScriptScenarioRecord&) override {}
  void ReleaseScenarioHolds(ScriptScenarioRecord&) override {}
  void ReleaseScenarioUnits(ScriptScenarioRecord&, bool) override {}
  ScriptObject* ScenarioManagerObject() override { return nullptr; }
  void SetUnitHold(int32_t, bool) override {}
  void RunUnitBirthPass(int32_t) override {}
  void SetViewFog(const uint8_t*, float, float) override {}
};

ScenarioUnitHost& Host() { return GetScenarioUnitHost(); }

// Null means no object or no record for it; each caller has to test for that before use.
ScriptScenarioRecord* ScenarioRecordOf(void* self) {
  auto* object = static_cast<ScriptObject*>(self);
  return object != nullptr ? Host().ScenarioOf(*object) : nullptr;
}

void Raise(void* self, TypeEvent event) { RaiseTypeEvent(static_cast<ScriptObject*>(self), event, 0, nullptr); }

void Prepare(ScriptScenarioRecord& scenario) {
  if (scenario.active != 0 || scenario.prepared != 0) return;
  // Set ahead of the load, so a prepare that arrives while the units are loading stops at the
  // guard above instead of loading them twice.
  scenario.prepared = 1;
  Host().LoadScenarioUnits(scenario);
}

void PrepareNative(void* self, uint32_t, const uint32_t*, void*) {
  if (ScriptScenarioRecord* scenario = ScenarioRecordOf(self)) Prepare(*scenario);
}

void StartNative(void* self, uint32_t, const uint32_t*, void*) {
  ScriptScenarioRecord* scenario = ScenarioRecordOf(self);
  if (scenario == nullptr || scenario->active != 0) return;
  // A script may start without preparing first. The load is then requested here, because the holds
  // released next belong to units that must have been asked for already.
  if (scenario->prepared == 0) Prepare(*scenario);
  Host().ReleaseScenarioHolds(*scenario);
  // `prepared` stays 1 while the scenario runs; EndScenario clears both together. The flag is set
  // before the event, so a handler that asks finds the scenario active.
  scenario->active = 1;
  Raise(self, TypeEvent::kScenarioStarted);
}

// Returns the record to idle. With `prepared` cleared too, the next start loads the units again;
// `completed` and `failed` keep their values until their own clearing natives run.
void EndScenario(ScriptScenarioRecord& scenario, bool flag) {
  Host().ReleaseScenarioUnits(scenario, flag);
  scenario.active = 0;
  scenario.prepared = 0;
}

void StopNative(void* self, uint32_t n, const uint32_t* a, void*) {
  ScriptScenarioRecord* scenario = ScenarioRecordOf(self);
  // Only a running scenario can be stopped, so a second stop releases nothing and raises no event.
  // One that is prepared but not started is ended by abort.
  if (scenario == nullptr || scenario->active == 0) return;
  EndScenario(*scenario, BoolArgument(n, a, 0));
  Raise(self, TypeEvent::kScenarioStopped);
}

// Unlike stop, this doesn't ask whether the scenario is active: it also drops units that were only
// prepared, and the event is raised even from idle.
void AbortNative(void* self, uint32_t, const uint32_t*, void*) {
  ScriptScenarioRecord* scenario = ScenarioRecordOf(self);
  if (scenario == nullptr) return;
  EndScenario(*scenario, false);
  Raise(self, TypeEvent::kScenarioAborted);
}

// Marks the outcome only. The units stay and `active` is unchanged until a stop or an abort, and
// calling it again raises the events again.
void CompleteNative(void* self, uint32_t, const uint32_t*, void*) {
  ScriptScenarioRecord* scenario = ScenarioRecordOf(self);
  if (scenario == nullptr) return;
  scenario->completed = 1;
  Raise(self, TypeEvent::kScenarioCompleted);
  if (ScriptObject* manager = Host().ScenarioManagerObject()) {
    // The manager's event carries one argument, the completed scenario as a 32-bit object word. It
    // lives on this stack frame, so the pointer is good only for the duration of the call.
    const uint32_t argument = Ptr32<ScriptObject>(static_cast<ScriptObject*>(self)).Word();
    RaiseTypeEvent(manager, TypeEvent::kScenarioManagerCompleted, 1, &argument);
  }
}

// Leaves `completed` alone, so both outcome flags can be set at once, and tells only the scenario
// itself, not the manager.
void FailNative(void* self, uint32_t, const uint32_t*, void*) {
  ScriptScenarioRecord* scenario = ScenarioRecordOf(self);
  if (scenario == nullptr) return;
  scenario->failed = 1;
  Raise(self, TypeEvent::kScenarioFailed);
}

void ScenarioNothing(void*, uint32_t, const uint32_t*, void*) {}

// The member pointer is a template argument, so each flag byte gets its own plain function that
// fits the native table. A missing record reads as false.
template <uint8_t ScriptScenarioRecord::*field>
void ScenarioFlag(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptScenarioRecord* scenario = ScenarioRecordOf(self);
  StoreBoolResult(result, scenario != nullptr && scenario->*field != 0);
}

template <uint8_t ScriptScenarioRecord::*field>
void ClearScenarioFlag(void* self, uint32_t, const uint32_t*, void*) {
  if (ScriptScenarioRecord* scenario = ScenarioRecordOf(self)) scenario->*field = 0;
}

constexpr BuiltNative kScenarioNatives[] = {
    {0, &PrepareNative},
    {1, &StartNative},
    {2, &StopNative},
    {3, &AbortNative},
    {4, &CompleteNative},
    {5, &FailNative},
    {6, &ScenarioNothing},
    {7, &ScenarioFlag<&ScriptScenarioRecord::active>},
    {8, &ScenarioFlag<&ScriptScenarioRecord::completed>},
    {9, &ScenarioFlag<&ScriptScenarioRecord::failed>},
    {10, &ClearScenarioFlag<&ScriptScenarioRecord::completed>},
    {11, &ClearScenarioFlag<&ScriptScenarioRecord::failed>},
};

// Gives 0 when `self` is null or is not a unit object, so the natives below treat 0 as no unit.
int32_t UnitIdOf(void* self) {
  auto* object = static_cast<ScriptObject*>(self);
  int32_t unit = 0;
  return object != nullptr && GetScriptOwnerKinds().UnitId(*object, &unit) ? unit : 0;
}

void UnitReference(void* self, uint32_t, const uint32_t*, void* result) {
  if (auto* reference = static_cast<UnitRefValue*>(result)) SetUnitRef(*reference, UnitIdOf(self));
}

// Fog from start to end in the unit's colour; a range that is not one switches the unit's
// fog off and leaves the view's as it was.
void UnitFog(void* self, uint32_t n, const uint32_t* a, void*) {
  StreamUnit* unit = FindStreamUnit(UnitIdOf(self));
  if (unit == nullptr) return;
  const float start = FloatArgument(n, a, 3);
  const float end = FloatArgument(n, a, 4);
  unit->fogOverride = start < end ? 1 : 0;
  // Written as a negated comparison so that a NaN bound also counts as no range. With 10 and 50
  // the fog goes on; with 50 and 50 it goes off, and the stored colour and distances stay as they
  // were.
  if (!(start < end)) return;
  // Arguments 0 to 2 are the colour channels, each losing its fraction: 127.9 is stored as 127.
  for (uint32_t i = 0; i < 3; ++i) unit->fogColour[i] = static_cast<uint8_t>(TruncateSaturated(FloatArgument(n, a, i)));
  unit->fogNear = start;
  unit->fogFar = end;
  Host().SetViewFog(unit->fogColour, start, end);
}

void ActivatePart(void* self, uint32_t n, const uint32_t* a, void*) {
  GetUnitActivationManager().ActivatePart(UnitIdOf(self), IntArgument(n, a, 0));
}
void DeactivatePart(void* self, uint32_t n, const uint32_t* a, void*) {
  GetUnitActivationManager().DeactivatePart(UnitIdOf(self), IntArgument(n, a, 0));
}
void UnitNothingNative(void*, uint32_t, const uint32_t*, void*) {}

void HoldUnit(void* self, uint32_t n, const uint32_t* a, void*) {
  const int32_t unit = UnitIdOf(self);
  if (FindStreamUnit(unit) != nullptr) Host().SetUnitHold(unit, BoolArgument(n, a, 0));
}
void BirthPass(void* self, uint32_t, const uint32_t*, void*) {
  const int32_t unit = UnitIdOf(self);
  if (FindStreamUnit(unit) != nullptr) Host().RunUnitBirthPass(unit);
}

// The instance messages of a markup switch: the switch bracket (1 as it starts, 0 as it
// ends) and the arrival by kind (0 or 1) for an instance that follows the stream units.
constexpr uint32_t kMarkupSwitchMessage = 1052788249;
constexpr uint32_t kMarkupArrivalMessages[2] = {496553635, 496553642};
constexpr int32_t kMarkupSwitchKinds = 2;

// The number travels in the pointer argument itself, so a receiver must read it as a value and not
// dereference it.
void SendInstanceMessage(Instance* instance, uint32_t message, uintptr_t data) {
  if (instance != nullptr) Instance::SendMessage(instance, message, reinterpret_cast<const void*>(data));
}

// `kind` indexes the message table unchecked here; both callers limit it to 0 or 1 first. An
// instance without a stream component is skipped.
void SendArrival(Instance* instance, int32_t kind) {
  if (instance != nullptr && GetStreamComponent(instance) != nullptr)
    SendInstanceMessage(instance, kMarkupArrivalMessages[kind], 0);
}

// Moves from one markup to another: the first is disabled and the second enabled (where this
// station may change markups), and their instances hear the switch.
void SwitchMarkups(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t kind = IntArgument(n, a, 2);
  if (kind < 0 || kind >= kMarkupSwitchKinds) return;
  void* from = ResolveMarkupValue(ScriptAddress(WordArgument(n, a, 0)));
  void* to = ResolveMarkupValue(ScriptAddress(WordArgument(n, a, 1)));
  ScriptWorldHandles& world = GetScriptWorldHandles();
  if (from == nullptr || to == nullptr) return;
  // Only the enabling depends on this permission. The messages below go out either way, so
  // instances hear the switch on a station that may not change markups.
  if (world.MayChangeMarkups()) {
    world.SetMarkupEnabled(from, false);
    world.SetMarkupEnabled(to, true);
  }
  Instance* arriving = world.MarkupInstance(to);
  // The instance being left hears the start (1); the one arrived at hears its arrival and then the
  // end (0). A markup without an instance is passed over by the senders.
  SendInstanceMessage(world.MarkupInstance(from), kMarkupSwitchMessage, 1);
  SendArrival(arriving, kind);
  SendInstanceMessage(arriving, kMarkupSwitchMessage, 0);
}

void MarkupArrival(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t kind = IntArgument(n, a, 1);
  void* markup = ResolveMarkupValue(ScriptAddress(WordArgument(n, a, 0)));
  if (kind >= 0 && kind < kMarkupSwitchKinds && markup != nullptr)
    SendArrival(GetScriptWorldHandles().MarkupInstance(markup), kind);
}

// The numbers jump from 4 to 10, so an entry is identified by its first value and not by its
// position in the array.
constexpr BuiltNative kUnitNatives[] = {
    {0, &UnitReference}, {1, &UnitFog},           {2, &ActivatePart},      {3, &DeactivatePart},
    {4, &UnitNothingNative}, {10, &SwitchMarkups},      {11, &MarkupArrival},    {12, &UnitNothingNative},
    {13, &UnitNothingNative}, {14, &HoldUnit},
    {15, &BirthPass},
};

}  // namespace

ServiceSlot<ScenarioUnitHost>& ScenarioUnitHostSlot() {
  // Built before the slot that refers to it, and therefore destroyed after it, so the slot has its
  // fallback for its whole life.
  static LeastScenarioUnitHost least;
  static ServiceSlot<ScenarioUnitHost> slot(least);
  return slot;
}

ScenarioUnitHost& GetScenarioUnitHost() { return ScenarioUnitHostSlot().Get(); }

std::span<const BuiltNative> ScenarioNatives() { return kScenarioNatives; }
std::span<const BuiltNative> UnitNatives() { return kUnitNatives; }

}  // namespace zyn

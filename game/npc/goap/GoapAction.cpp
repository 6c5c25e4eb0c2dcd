/*
 * Runs a plan step through a script object: each operation packs its arguments into 32-bit words,
 * calls a script method and turns the answer back into a status or a cost. The constructor
 * creates, binds and starts the object, and the destructor unbinds and drops it. Without an object
 * the operations give running, the unchanged cost or nothing. The action keeps a reference to its
 * plan, which must therefore outlive it.
 */
#include "game/npc/goap/GoapAction.h"

#include <bit>
#include <optional>

#include "engine/script/values/ScriptObject.h"
#include "game/npc/NpcClock.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapScriptLists.h"
#include "game/npc/goap/GoapScriptMethods.h"
#include "game/npc/goap/NsGoapActionBase.h"

namespace GOAP {

namespace {

constexpr uint32_t kNoStatusWord = static_cast<uint32_t>(kGoapNoStatus);

/// The status a status method gave; running when the class has no such method.
int32_t StatusOf(std::optional<uint32_t> word) { return word.has_value() ? static_cast<int32_t>(*word) : kGoapRunning; }

}  // namespace

Action::Action(GoapPlan& plan, uint8_t step, int32_t actionType)
    : owner_(plan.Agent() != nullptr ? plan.Agent()->Owner() : nullptr), plan_(plan), actionType_(actionType), step_(step) {
  const GoapAgentDefinition* definition = plan.Agent() != nullptr ? plan.Agent()->Definition() : nullptr;
  const GoapActionRow* row = definition != nullptr ? definition->Row(actionType) : nullptr;
  if (row == nullptr || row->scriptClass == nullptr) return;
  // A row was found, so the plan has an agent and the pointer needs no second test.
  const GoapActionSettings* settings = plan.Agent()->FindSettings(actionType);
  CreateScriptObject(script_, row->scriptClass, settings != nullptr ? settings->arguments.Get() : nullptr);
  zyn::ScriptObject* object = ScriptObject();
  // If no object was made, the action stays a plain one with neutral results.
  if (object == nullptr) return;
  // The object knows its action before its start runs, so its first state may use it.
  if (NsGoapActionBase* script = AsGoapActionScript(object)) script->BindAction(this);
  object->Init();
}

Action::~Action() {
  // The collector may free the script object later than this action, so its pointer back is
  // cleared first; otherwise it would point at a destroyed action.
  if (NsGoapActionBase* object = AsGoapActionScript(ScriptObject())) object->BindAction(nullptr);
  script_.Assign(nullptr);
}

void Action::AvoidFor(float seconds) { AvoidFor(seconds, kAvoidKeyBytes); }

void Action::AvoidFor(float seconds, uint8_t keyBytes) {
  GoapAgent* agent = plan_.Agent();
  if (agent == nullptr) return;
  const GoapActionParams* params = GetParams();
  // The action type and the first `keyBytes` bytes of the parameters name what is avoided. With
  // the default 8, two wanted effects that differ only from the ninth byte on are avoided
  // together.
  agent->Remember(NpcNow(), seconds, actionType_, params != nullptr ? *params : GoapActionParams{}, keyBytes);
}

zyn::ScriptObject* Action::ScriptObject() const { return static_cast<zyn::ScriptObject*>(script_.Get()); }

int32_t Action::Start() {
  zyn::ScriptObject* object = ScriptObject();
  // Without a script this never reports an end, so the step has to be ended from outside or by a
  // native override.
  return object != nullptr ? StatusOf(CallGoapMethod(*object, GoapScriptMethod::kStart, 0, nullptr, kNoStatusWord)) : kGoapRunning;
}

int32_t Action::Update(float dt) {
  zyn::ScriptObject* object = ScriptObject();
  if (object == nullptr) return kGoapRunning;
  // The bits are passed, not the converted number: 1.0f travels as 0x3F800000, where a numeric
  // cast would send 1.
  const uint32_t arguments[] = {std::bit_cast<uint32_t>(dt)};
  return StatusOf(CallGoapMethod(*object, GoapScriptMethod::kUpdate, 1, arguments, kNoStatusWord));
}

void Action::Stop() {
  zyn::ScriptObject* object = ScriptObject();
  // The answer is ignored, so the 0 given as default has no effect.
  if (object != nullptr) CallGoapMethod(*object, GoapScriptMethod::kStop, 0, nullptr, 0);
}

int32_t Action::OnEvent(int32_t code) {
  zyn::ScriptObject* object = ScriptObject();
  if (object == nullptr) return kGoapRunning;
  const uint32_t arguments[] = {static_cast<uint32_t>(code)};
  return StatusOf(CallGoapMethod(*object, GoapScriptMethod::kOnEvent, 1, arguments, kNoStatusWord));
}

int32_t Action::UpdateMotion(float dt, int32_t code) {
  zyn::ScriptObject* object = ScriptObject();
  if (object == nullptr) return kGoapRunning;
  // The script method receives these by position: time first, then the code.
  const uint32_t arguments[] = {std::bit_cast<uint32_t>(dt), static_cast<uint32_t>(code)};
  return StatusOf(CallGoapMethod(*object, GoapScriptMethod::kUpdateMotion, 2, arguments, kNoStatusWord));
}

float Action::GetCost(float baseCost) {
  zyn::ScriptObject* object = ScriptObject();
  if (object == nullptr) return baseCost;
  const uint32_t arguments[] = {std::bit_cast<uint32_t>(baseCost)};
  // A cost method that gives nothing leaves the base cost.
  const uint32_t baseWord = std::bit_cast<uint32_t>(baseCost);
  // The base cost serves twice, as the default handed to the call and as the value when the call
  // returns nothing. The word is then read back as float bits.
  return std::bit_cast<float>(CallGoapMethod(*object, GoapScriptMethod::kGetCost, 1, arguments, baseWord).value_or(baseWord));
}

// The pointer leads into the plan, not to a copy: writing through it changes the parent's slot or
// the defaults that other steps may share. It must not be kept beyond the plan.
GoapActionParams* Action::GetParams() const {
  GoapActionParams* params = plan_.StepParams(step_);
  return params != nullptr ? params : &plan_.DefaultParams();
}

}  // namespace GOAP

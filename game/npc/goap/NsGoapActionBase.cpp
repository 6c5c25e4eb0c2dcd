/*
 * Gives the script class its default native bodies and ties its objects to the planner. The native
 * table pairs each position with a body, and binding the base type adds the forwarded methods.
 * Objects made by CreateObject carry either a running action or a controller, and OwnerOf turns
 * whichever is set into the owning controller. Blocking goes from the script object through its
 * action and plan to the agent's memory.
 */
#include "game/npc/goap/NsGoapActionBase.h"

#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/npc/NpcClock.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapScriptMethods.h"

namespace {

constexpr int32_t kDefaultStartStatus = 2;   // natives 5 and 6: a script action that overrides nothing fails
constexpr uint32_t kBlockNative = 11;

void NoEffect(void*, uint32_t, const uint32_t*, void*) {}
void AnswerTrue(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreBoolResult(result, true); }
void AnswerFailed(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, kDefaultStartStatus); }
void AnswerRunning(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, kGoapRunning); }
// Hands the first argument back unchanged, so an object that does not override this operation
// leaves the value as it was.
void AnswerArgument(void*, uint32_t count, const uint32_t* arguments, void* result) {
  zyn::StoreFloatResult(result, zyn::FloatArgument(count, arguments, 0));
}

/// Native 11 on the bound action (nothing without one).
void BlockAction(void* self, uint32_t count, const uint32_t* arguments, void*) {
  NsGoapActionBase* script = AsGoapActionScript(static_cast<zyn::ScriptObject*>(self));
  // A null action may be passed on, because BlockGoapAction returns early for it.
  BlockGoapAction(script != nullptr ? script->BoundAction() : nullptr, zyn::FloatArgument(count, arguments, 0));
}

/// The controller the object works for: the one a planner check names, else the one whose
/// agent runs the bound action's plan.
const AiControllerComponent* OwnerOf(const NsGoapActionBase* script) {
  if (script == nullptr) return nullptr;
  // BindAction and BindAiContext each clear the other pointer, so at most one of the two sources
  // is set.
  if (script->AiContext() != nullptr) return script->AiContext();
  // An object may be bound to nothing, and a plan may have no agent; both end as no owner.
  const GoapAgent* agent = script->BoundAction() != nullptr ? script->BoundAction()->Plan().Agent() : nullptr;
  return agent != nullptr ? agent->Owner() : nullptr;
}

/// Native 14: the owning controller's script object, or none.
void OwnerObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (result == nullptr) return;
  const AiControllerComponent* owner = OwnerOf(AsGoapActionScript(static_cast<zyn::ScriptObject*>(self)));
  zyn::ScriptObject* object = owner != nullptr ? owner->ScriptObject() : nullptr;
  // Tells a collector that is marking about the object before its reference is handed to the
  // script.
  zyn::GCMarkIfMarking(object);
  zyn::StoreWord(static_cast<uint8_t*>(result), zyn::Ptr32<zyn::ScriptObject>(object).Word());
}

// The numbers are the script positions and must match the class's declaration order. With nothing
// overridden, 4 answers true, 5 and 6 answer 2, and 7 and 8 answer running.
constexpr zyn::BuiltNative kGoapActionBaseList[] = {
    {0, &NoEffect},      {1, &NoEffect},    {2, &NoEffect},       {3, &NoEffect},      {4, &AnswerTrue},
    {5, &AnswerFailed},  {6, &AnswerFailed}, {7, &AnswerRunning}, {8, &AnswerRunning}, {9, &NoEffect},
    {10, &AnswerArgument}, {11, &BlockAction}, {12, &NoEffect},   {13, &NoEffect},     {14, &OwnerObject}};
// Guards the number of entries only; a swapped or repeated position would still compile.
static_assert(std::size(kGoapActionBaseList) == 15, "the class's fifteen natives");

}  // namespace

void BlockGoapAction(GOAP::Action* action, float seconds) {
  GoapAgent* agent = action != nullptr ? action->Plan().Agent() : nullptr;
  if (agent == nullptr) return;
  // The size travels as one byte, so GoapActionParams must stay within 255 bytes; 256 would be
  // passed as 0.
  agent->Remember(NpcNow(), seconds, action->ActionType(), *action->GetParams(),
                  static_cast<uint8_t>(sizeof(GoapActionParams)));
}

NsGoapActionBase* AsGoapActionScript(zyn::ScriptObject* object) {
  // The cast yields null for an object of another class, so callers must test the result.
  return object != nullptr ? dynamic_cast<NsGoapActionBase*>(object) : nullptr;
}

std::span<const zyn::BuiltNative> GoapActionBaseNatives() { return kGoapActionBaseList; }

bool NsGoapActionBase_ScriptType::Bind(zyn::ScriptType* type) {
  // The base binding runs first, since the test below reads the bound type and the record after
  // it.
  const bool bound = TableNativeType::Bind(type);
  if (BoundType() != type || type->Record() == nullptr) return bound;  // a derived class shares the base's binding
  BindGoapActionMethods(*type);
  return bound;
}

zyn::ScriptObject* NsGoapActionBase_ScriptType::CreateObject(zyn::ScriptType* type) {
  auto* object = new NsGoapActionBase(type);
  // The expansion is built with a pointer back to its object, so the object has to exist first.
  object->SetExpansion(new zyn::NeGameBase(object));
  return object;
}

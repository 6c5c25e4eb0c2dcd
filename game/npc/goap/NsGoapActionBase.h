#pragma once
// The engine side of the script class "goapactionbase": its objects know the action that runs
// them, or the planner's owner while the planner asks them whether the action can be chosen;
// its descriptor binds the seven forwarded methods by position, and registration binds the
// class's fifteen natives (mostly the default bodies of the forwarded operations).
//
//   zyn::InstallNativeDescriptor("NsGoapActionBase", &zyn::NewHeapDescriptor<NsGoapActionBase_ScriptType>);
//   zyn::InstallBuiltNatives("NsGoapActionBase", GoapActionBaseNatives());
//   if (auto* script = AsGoapActionScript(object)) script->BindAction(this);

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/game/NsGameBase.h"

class AiControllerComponent;
namespace GOAP {
class Action;
}

class NsGoapActionBase final : public zyn::NsGameBase {
 public:
  explicit NsGoapActionBase(zyn::ScriptType* type) : NsGameBase(type) {}

  /// The action that runs this object (the planner's owner is let go).
  void BindAction(GOAP::Action* action) {
    action_ = action;
    aiContext_ = nullptr;
  }
  /// The owner the planner asks for (the action is let go).
  void BindAiContext(AiControllerComponent* owner) {
    aiContext_ = owner;
    action_ = nullptr;
  }
  GOAP::Action* BoundAction() const { return action_; }
  AiControllerComponent* AiContext() const { return aiContext_; }

 private:
  GOAP::Action* action_ = nullptr;
  AiControllerComponent* aiContext_ = nullptr;
};

/// Native 11: the action's agent remembers it failed with its parameters, for `seconds`, so
/// the search leaves it out meanwhile; nothing without an action.
void BlockGoapAction(GOAP::Action* action, float seconds);

/// The object as a "goapactionbase" object, or null.
NsGoapActionBase* AsGoapActionScript(zyn::ScriptObject* object);

class NsGoapActionBase_ScriptType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// For "goapactionbase" itself: the forwarded methods (positions 4-10) and the natives.
  bool Bind(zyn::ScriptType* type) override;
  /// Objects that can be bound to an action.
  zyn::ScriptObject* CreateObject(zyn::ScriptType* type) override;
};

/// The natives of "goapactionbase" at their positions 0 to 14.
std::span<const zyn::BuiltNative> GoapActionBaseNatives();

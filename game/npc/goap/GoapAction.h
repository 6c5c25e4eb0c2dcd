#pragma once
// One plan step being carried out. A native action class overrides the operations; an action
// type without one is a plain action that forwards them to its script object (a
// "goapactionbase" object), or does nothing with the neutral result when it has none.
//
//   GOAP::Action* action = new GOAP::Action(plan, step, type);
//   agent.PublishParams(*action);
//   const int32_t status = action->Start();

#include <cstdint>

#include "engine/script/gc/GCObjectRef.h"
#include "game/npc/goap/GoapRecords.h"

class AiControllerComponent;
class GoapPlan;

namespace zyn {
class ScriptObject;
}

namespace GOAP {

class Action {
 public:
  /// Makes the script object when the definition's row for the type names a script class.
  Action(GoapPlan& plan, uint8_t step, int32_t actionType);
  /// Drops the script object (the collector may free it then).
  virtual ~Action();
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  virtual int32_t Start();
  virtual int32_t Update(float dt);
  virtual void Stop();
  virtual int32_t OnEvent(int32_t code);
  virtual int32_t UpdateMotion(float dt, int32_t code);
  virtual float GetCost(float baseCost);

  /// This action's parameters: the plan's defaults for a top-level step, else the parent
  /// step's parameter slot that holds this step's.
  GoapActionParams* GetParams() const;
  /// Keeps the planner from choosing this action for the same wanted effect (its leading
  /// bytes) for `seconds`; nothing outside an agent's plan.
  void AvoidFor(float seconds);
  /// The same naming the effect by its first `keyBytes` bytes.
  void AvoidFor(float seconds, uint8_t keyBytes);
  /// The leading bytes of a wanted effect that name it when an action is avoided.
  static constexpr uint8_t kAvoidKeyBytes = 8;

  AiControllerComponent* Owner() const { return owner_; }
  GoapPlan& Plan() const { return plan_; }
  int32_t ActionType() const { return actionType_; }
  uint8_t Step() const { return step_; }
  zyn::ScriptObject* ScriptObject() const;

 private:
  zyn::GCObjectRef script_;
  AiControllerComponent* owner_ = nullptr;
  GoapPlan& plan_;
  int32_t actionType_;
  uint8_t step_;
};

}  // namespace GOAP

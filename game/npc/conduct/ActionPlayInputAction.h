#pragma once
// The input action (row 25 of the action-kind table): one action request that the planning
// data gives (the wanted effect's input-action arguments), optionally after turning toward an
// instance or a point, and optionally facing it while the request plays. The investigation's
// animation requirement is met by it.
//
//   auto* play = new Action_PlayInputAction(plan, step, actionIndex);
//   play->Start();   then every frame play->Update(dt) until it gives 1 or another status

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class Action_PlayInputAction final : public GOAP::Action {
 public:
  Action_PlayInputAction(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}
  /// The ticket released.
  ~Action_PlayInputAction() override;

  /// 1 at once with nothing to play and nothing to face; else the NPC stops: 0.
  int32_t Start() override;
  /// 0 while turning or playing; 1 once the request completed (or with none); the request's
  /// own status when it ended otherwise, or when it was refused.
  int32_t Update(float dt) override;

  bool RequestPending() const { return requestPending_ != 0; }
  uint8_t RequestFailures() const { return requestFailures_; }

 private:
  const GOAP::InputActionArguments* Arguments() const;
  /// The live face instance's position, else the face position.
  static zyn::Vector3 FacePoint(const GOAP::InputActionArguments& arguments);

  NpcRequestSlot ticket_;
  uint8_t requestFailures_ = 0;
  uint8_t requestPending_ = 0;
};

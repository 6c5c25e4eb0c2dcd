#pragma once
// What the call for help, the taunt and the celebration share: a performance toward one
// subject (the wanted effect's instance goal), played as an action request again and again
// until the NPC's definition's count is reached. While it runs the NPC is the subject's
// attacker, stands, turns toward it (taunt and celebration) and looks at it; afterwards the
// (action, subject) pair may be barred for some seconds. Each kind gives its tuning and the
// few checks in which they differ.
//
//   class Action_Taunt : public PerformanceAction { ... };   // rows 28, 6 and 7
//   action->Start();   then every frame action->Update(dt) until it gives 1 or 2

#include <cstdint>

#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"

class PerformanceAction : public GOAP::Action {
 public:
  /// One kind's tuning from the NPC's definition.
  struct Tuning {
    int32_t performances = 0;
    float barSeconds = 0.0f;  ///< the pair's bar after a completed performance (0 or less: none)
    int32_t request = 0;
    float range = 0.0f;       ///< the update's range, which 1.05 of it may exceed
  };

  PerformanceAction(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}
  /// The ticket reset, the attack target cleared (unless a client), the squad follow updated.
  ~PerformanceAction() override;

  /// 2 without the subject or when the kind's checks refuse; else the NPC stands toward it: 0.
  int32_t Start() override;
  /// 0 while performing, 1 once the count is reached, 2 when the subject changed or went out
  /// of range, or after three refused requests.
  int32_t Update(float dt) override;

  uint8_t PerformCount() const { return performCount_; }
  uint8_t RequestFailures() const { return requestFailures_; }
  bool RequestPending() const { return requestPending_ != 0; }

 protected:
  /// The kind's tuning.
  virtual Tuning KindTuning(const NpcData& data) const = 0;
  /// Start's own checks of the kind (step 2); 0 passes, 2 fails.
  virtual int32_t CheckStart(NpcComponent& npc, zyn::Instance& subject) = 0;
  /// The update's own first check (celebration: hurt or too near); 0 goes on, else returned.
  virtual int32_t CheckUpdate(NpcComponent&, zyn::Instance&) { return kRunning; }
  /// Whether the subject lies within 1.05 of the range.
  virtual bool InRange(NpcComponent& npc, zyn::Instance& subject, const Tuning& tuning) const;
  /// A performance whose count is reached, or a taunt that its squad's move ends: the bar
  /// follows and it is done. The call for help answers without a bar.
  virtual int32_t Finish(const Tuning& tuning);
  /// The taunt's rule that ends it while its squad moves on.
  virtual bool EndsEarly(NpcComponent&) { return false; }
  /// Taunt and celebration turn toward and look at the subject; the call for help does not.
  virtual bool FacesSubject() const { return true; }
  /// Whether a refused request's status fails the whole action (the call for help: 2).
  virtual int32_t EndedStatus(int32_t status) const { return status; }

  static constexpr int32_t kRunning = 0, kDone = 1, kFailed = 2;
  /// How long the pair is barred after a refused start.
  static constexpr float kRefusedStartBarSeconds = 2.5f;
  /// The part of the range the subject may stray beyond it.
  static constexpr float kRangeSlack = 1.05f;

  NpcRequestSlot ticket;
  uint8_t performCount_ = 0;
  uint8_t requestFailures_ = 0;
  uint8_t requestPending_ = 0;
};

/// The NPC's approach position of an instance (its attack point for no slot).
zyn::Vector3 PerformanceApproachPoint(zyn::Instance& subject);

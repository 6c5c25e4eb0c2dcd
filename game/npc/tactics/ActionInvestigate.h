#pragma once
// The action (the kind table's row 24) with which an NPC checks a disturbance: a noise, an
// unconfirmed sighting, a body, a thrown object, a fire. Its wanted effect is a
// GOAP::StimulusGoal; its step needs two earlier ones, an animation (requirement 0, an
// input-action block) and the walk to the spot (requirement 1, a move). While they run the
// action watches the approach (OnEvent, UpdateMotion); its own step faces the spot, plays the
// look-around and ends once the spot was seen long enough, a better disturbance turns up, or
// the subject proves a hostile. It keeps the NPC's investigation state for others: the look
// point, "npc_investigating", "npc_investigation_anim_index", the conductor's stagger and
// the notice to allies near by.
//
//   auto* look = new Action_Investigate(plan, step, actionIndex);
//   look->Start();   then every frame look->Update(dt) until it gives 1 or 2

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class GoapAgent;

class Action_Investigate : public GOAP::Action {
 public:
  /// Bits of `investigateState`.
  static constexpr uint8_t kRequestPending = 1u << 0;
  static constexpr uint8_t kConcluded = 1u << 1;
  static constexpr uint8_t kSlotHeld = 1u << 2;
  static constexpr uint8_t kSuperseded = 1u << 3;
  static constexpr uint8_t kHostileConfirmed = 1u << 4;
  static constexpr uint8_t kCloseEnough = 1u << 5;
  /// The stimulus kinds with rules of their own: kind 2 needs no walk and no look-around.
  static constexpr int32_t kImmediateKind = 2;
  static constexpr int32_t kDistractionKind = 5;
  static constexpr int32_t kRepeatedNoiseKind = 10;
  /// Requirement records of its step.
  static constexpr int32_t kAnimationRequirement = 0;
  static constexpr int32_t kMoveRequirement = 1;

  /// Row 24: a spot out of the radius must lie near the navigation (unless the effect is
  /// unbounded or of kind 2); fills the step's animation and movement requirements.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  /// The NPC's investigation state set up: the variables, the look point, high alert, the
  /// conductor's stagger and the suspect.
  Action_Investigate(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The investigation's traces: the suspect (unless confirmed), the heard entries marked
  /// investigated (unless superseded), the slot given back, the look point and variables.
  ~Action_Investigate() override;

  int32_t Start() override;
  int32_t Update(float dt) override;
  int32_t OnEvent(int32_t code) override;
  int32_t UpdateMotion(float dt, int32_t code) override;

  /// Once per action: the investigation counts as done; a live hostile subject is remembered
  /// as seen for ten days.
  void Conclude(NpcComponent& npc);
  /// Whether something better is known: the hostile subject seen, or a better stimulus.
  bool IsSuperseded(NpcComponent& npc, const GOAP::StimulusGoal& effect);
  /// Every 330 ms (the time shared by Update and UpdateMotion): friendly NPCs within 2000
  /// note that this one investigates.
  void NoticeAlliesWhenDue(NpcComponent& npc);

  uint8_t State() const { return investigateState_; }
  zyn::Vector3 TargetPosition() const { return targetPosition_; }
  uint32_t StartTime() const { return startTime_; }
  uint32_t ApproachDeadline() const { return approachDeadline_; }
  uint32_t NextAllyNotice() const { return nextAllyNotice_; }
  /// The investigations begun since the program started (all NPCs).
  static uint32_t InvestigationCount();

 private:
  const GOAP::StimulusGoal& Effect() const;
  bool Low() const { return Effect().lowAlert != 0; }
  bool ImmediateKind() const { return Effect().stimulusType == kImmediateKind; }
  /// The approach's periodic sight and arrival checks (UpdateMotion for the walk).
  void WatchApproach(NpcComponent& npc, float lookAround);
  /// Whether the spot can be seen from where the NPC stands.
  bool SpotInView(NpcComponent& npc, zyn::Instance* subject) const;
  /// A finished look-around's result.
  int32_t LookAroundDone(NpcComponent& npc);

  NpcRequestSlot ticket_;
  zyn::Vector3 targetPosition_ = {};
  uint32_t startTime_ = 0;         ///< of the look-around time; 0: not started
  uint32_t nextSightCheck_ = 0;
  uint32_t approachDeadline_ = 0;  ///< 0: none
  uint32_t nextAllyNotice_ = 0;
  uint8_t requestFailures_ = 0;
  uint8_t investigateState_ = 0;
};

/// The value of an investigation field by alert: the low-alert one at low alert, else the
/// high-alert one unless it falls back (not positive, or 0 for the ids).
float ByAlert(const float (&values)[2], bool low);
int32_t ByAlert(const int32_t (&values)[2], bool low);

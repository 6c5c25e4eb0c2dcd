#pragma once
// The four small actions with which an NPC takes cover, stays in it, leaves it, and holds a
// defensive stance toward whoever suppresses it: rows 26 Cover_Enter, 23 Cover_Use, 27
// Cover_Exit and 31 DefensiveStance of the kind table. The planning data chains them: a move
// brings the NPC to the cover point, Cover_Enter plays the entry, Cover_Use keeps it there for
// its stay (longer while it is pinned down), Cover_Exit plays the exit. The point, its
// reservation and the NPC's cover state belong to the NPC component; these actions drive them.
// The wanted effect of the first three is a GOAP::CoverArguments block (Cover_Exit reads only
// its first byte: non-zero keeps the goal variables).
//
//   auto* stay = new Action_Cover_Use(plan, step, actionIndex);
//   stay->Start();   then every frame stay->Update(dt) until it gives 1 (stay over) or 2

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class GoapAgent;

/// Where an NPC takes cover behind another: this far behind it (the squared tuning value 5625
/// read as a distance), within the same band of it, and accepted there within that distance.
inline constexpr float kCoverBehindDistance = 75.0f;
inline constexpr float kCoverBehindDistanceSq = 5625.0f;
/// The cover position behind an instance: its position moved back along its facing.
zyn::Vector3 CoverPositionBehind(const zyn::Instance& instance);
/// Whether `other` is a live, active NPC that offers cover.
bool OffersCover(const zyn::Instance* other);

/// What the cover actions keep of their animation requests.
class CoverRequestAction : public GOAP::Action {
 public:
  CoverRequestAction(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}
  ~CoverRequestAction() override { ReleaseTicket(); }
  uint8_t RequestFailures() const { return requestFailures_; }
  bool RequestPending() const { return requestPending_ != 0; }

 protected:
  const GOAP::CoverArguments& Effect() const;
  /// The effect's cover point (null without one or when it is gone).
  zyn::CoverPoint* Spot() const;
  NpcCoverRef SpotRef() const;
  /// Asks for the request; counts a refusal. True when accepted.
  bool Request(NpcComponent& npc, int32_t id);
  void ReleaseTicket();
  /// Start's and Update's result, kept for the destructor.
  int32_t Keep(int32_t result) {
    lastResult_ = result;
    return result;
  }

  NpcRequestSlot ticket_;
  uint8_t requestFailures_ = 0;
  uint8_t requestPending_ = 0;
  int32_t lastResult_ = kGoapRunning;
};

class Action_Cover_Enter : public CoverRequestAction {
 public:
  using CoverRequestAction::CoverRequestAction;
  /// After a done result the entry completes (CoverEntered); otherwise the NPC lets the point
  /// go, blocked for 2 s.
  ~Action_Cover_Enter() override;
  int32_t Start() override;
  int32_t Update(float dt) override;
};

class Action_Cover_Use : public CoverRequestAction {
 public:
  /// The gaze that pins an NPC: a target facing it within 30 degrees.
  static constexpr float kPinningGaze = 0.5235988f;
  /// The request that holds the NPC in cover.
  static constexpr int32_t kStayRequest = 321;

  /// Row 23: the point must protect the NPC from its threat (or there is an NPC to hide
  /// behind); fills the move to it.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  using CoverRequestAction::CoverRequestAction;
  ~Action_Cover_Use() override;
  int32_t Start() override;
  int32_t Update(float dt) override;
  /// While the move to the cover runs: 2 once the point stops protecting or the NPC to hide
  /// behind stops offering cover (whose moving position the move follows).
  int32_t UpdateMotion(float dt, int32_t code) override;

  uint32_t StayEnd() const { return stayEnd_; }

 private:
  zyn::Instance* CoverInstance() const;
  /// The forget-assigned rule: an NPC told to stay whose kind says so forgets its assigned point.
  bool ForgetsAssigned(const NpcComponent& npc) const;
  bool Valid(NpcComponent& npc) const;
  bool Pinned(NpcComponent& npc, zyn::Instance* target, uint32_t now) const;

  uint32_t stayEnd_ = 0;  ///< game milliseconds
};

class Action_Cover_Exit : public CoverRequestAction {
 public:
  using CoverRequestAction::CoverRequestAction;
  /// After a done result the NPC leaves its cover.
  ~Action_Cover_Exit() override;
  int32_t Start() override;
  int32_t Update(float dt) override;
};

class Action_DefensiveStance : public CoverRequestAction {
 public:
  /// The stance faces its suppressor within a degree.
  static constexpr float kFacingTolerance = 0.0174533f;
  using CoverRequestAction::CoverRequestAction;
  /// 0 while the NPC is suppressed, else 1.
  int32_t Start() override;
  int32_t Update(float dt) override;
};

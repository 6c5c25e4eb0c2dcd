#pragma once
// A player on the activity rig holding a grapple double: her query 385 answers the grapple
// item, whose weapon state (state number and flags) and rope record (flags, user, rappel and
// anchor bodies, lengths, reel rate, stamps) the test sets, and whose query 392 answers the
// attached instance the test names. Messages to her and to the grapple are recorded.
//
//   test_grapple::GrappleRig g;
//   g.state->second = 5;
//   EXPECT_TRUE(g.Holds(&zyn::Grapple_IsInState5, 1));

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace test_grapple {

using Message = std::pair<const zyn::Instance*, uint32_t>;

class GrappleRig {
 public:
  explicit GrappleRig(const test_activities::Tuning& tuning = {});
  ~GrappleRig();
  GrappleRig(const GrappleRig&) = delete;
  GrappleRig& operator=(const GrappleRig&) = delete;

  /// She holds no grapple from now on.
  void DropGrapple() { held = false; }
  /// The rope carries a user body (and a rappel body) at these positions.
  void AddUserBody(const zyn::Vector3& at);
  void AddRappelBody(const zyn::Vector3& at);
  /// The rope hangs from an anchor body at this position.
  void AddAnchorBody(const zyn::Vector3& at);

  /// A condition with the test number (and the negate bit), run in a new evaluation tick.
  bool Holds(zyn::ConditionHandler handler, int16_t test, bool negate = false);
  /// The same in the current tick (a cached value is kept).
  bool HoldsAgain(zyn::ConditionHandler handler, int16_t test, bool negate = false);
  /// An integer condition compared with `operand` (at least).
  bool AtLeast(zyn::ConditionHandler handler, int32_t operand);
  /// An on-set handler given a truth value (or another value type).
  void Set(zyn::OnSetHandler handler, bool on, uint16_t type = zyn::StateControlValue::kBool);

  zyn::GrappleActivityState& Scratch();
  /// The messages of the given id that reached her or the grapple, in order.
  std::vector<const zyn::Instance*> Receivers(uint32_t id) const;

  test_activities::ActivityRig rig;
  zyn::Instance* item = nullptr;
  zyn::Instance* attached = nullptr;  ///< query 392's answer; null: none
  zyn::GrappleItemState* state = nullptr;
  zyn::GrappleRope rope;
  zyn::PhysicsBody userBody;
  zyn::PhysicsBody rappelBody;
  zyn::PhysicsBody anchorBody;
  bool held = true;
  bool ropeAnswered = true;
  std::vector<Message> messages;

 private:
  zyn::StateControlConditionCache cache_ = {};
  zyn::GearItemState* gear_ = nullptr;
  zyn::ObjectFamilyHandlers savedHero_;
};

/// The condition and the on-set handler controller `set`'s lists bind to `entry` first; null
/// when none.
zyn::ConditionHandler BoundCondition(uint32_t set, int32_t entry);
zyn::OnSetHandler BoundOnSet(uint32_t set, int32_t entry);

}  // namespace test_grapple

// The facing states of the NPC tables: the snapping control (at once, to front or back or in
// 45-degree steps, within its ticks), the rate-limited control, the explosive facing and the
// facing mode saved on entering and restored on leaving.

#include "game/npc/locomotion/NpcFacingControl.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcFacingSources.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"

namespace npc_facing_test {

using packer::StateControlDefinitionSource;
using packer::StateControlValueSource;
using packer::StateSource;
using zyn::Vector3;

// Calls the facing handlers by hand, one update at a time, on an NPC whose current state holds
// just the entries a test lists. Facing spawns the NPC with those entries and a target, the
// handler reads them through the state control, and Heading or desiredFacing shows the result. The
// explosive facing takes two steps, one handler storing the desired facing and another turning
// toward it. The last test needs no turn: it follows the mover's facing mode into the state
// control and back.
constexpr float kDegree = 0.017453292f;

StateControlValueSource Truth(int16_t entry, bool on) { return test::StateTruth(entry, on); }
StateControlValueSource Whole(int16_t entry, int32_t n) { return test::StateWhole(entry, n); }
StateControlValueSource Real(int16_t entry, float f) { return test::StateReal(entry, f); }

// A point `degrees` off the unturned body's forward (-Y), heading up to its left.
Vector3 At(float degrees) { return {std::sin(degrees * kDegree) * 300, -std::cos(degrees * kDegree) * 300, 0, 0}; }

class NpcFacingControlTest : public test::NpcWithStates {
 protected:
  // Each call spawns afresh, so the heading starts from 0 again and turns do not add up between
  // checks. The default target At(90) is the point (300, 0), which makes a full turn read as 90.
  zyn::StateControl& Facing(std::vector<StateControlValueSource> values, const Vector3& target = At(90)) {
    return Spawn(std::move(values), target);
  }
  // The instance keeps its rotation in radians; dividing by kDegree gives the degrees the tests
  // are written in.
  float Heading() const { return npc->instance->rotation.z / kDegree; }
};

TEST_F(NpcFacingControlTest, TheSnappingControlFacesTheTargetAtOnceOrSnapsItsDirection) {
  struct Case {
    float target;
    std::vector<StateControlValueSource> values;
    float heading;
    const char* what;
  };
  // With entry 264 a target behind is answered by half a turn: 180 becomes 0, and -100 becomes
  // -100 + 180 = 80. With entry 265 the direction moves in steps: 60 + 45 = 105, 30 is left alone,
  // and 140 is beyond 135, so it becomes 140 - 180 = -40. A heading of 0 in the rows for entries
  // 332 and 262 means the handler did not turn the NPC at all.
  const Case cases[] = {
      {90, {}, 90, "straight at the target"},
      {180, {Truth(264, true)}, 0, "a target right behind flips: the NPC presents its back"},
      {-100, {Truth(264, true)}, 80, "behind on the right flips too"},
      {60, {Truth(265, true)}, 105, "45-degree snapping turns 60 by +45"},
      {-60, {Truth(265, true)}, -105, "and -60 by -45"},
      {30, {Truth(265, true)}, 30, "30 stays"},
      {140, {Truth(265, true)}, -40, "past 135 it flips"},
      {90, {Truth(332, false)}, 0, "snapping not allowed"},
      {90, {Whole(262, 1)}, 0, "before its start tick"},
      {90, {Whole(263, 0)}, 90, "on its end tick it still acts"},
  };
  for (const Case& c : cases) {
    zyn::StateControl& control = Facing(c.values, At(c.target));
    npc_facing::Snap189(&control);
    EXPECT_NEAR(Heading(), c.heading, 0.05f) << c.what;
  }
  // Looks at the NPC of the last row, which did turn, so its correction is on record under the
  // snap-facing source.
  EXPECT_STREQ(npc->locomotion.corrections.Change(kNpcSourceSnapFacing).label, "State Control (rotation)");
}

// Kinds 2, 3 and 4 take their direction from the facing sources; without one the facing holds.
TEST_F(NpcFacingControlTest, TheHitFamilyAndTurretKindsFaceWhereTheirSourcesPoint) {
  class PointingSources final : public NpcFacingSources {
   public:
    // Notes each kind it is asked for, so that the test can check which handler asks for which,
    // and returns true to say that a direction was given.
    bool Direction(NpcComponent&, int32_t kind, Vector3* out) override {
      kinds.push_back(kind);
      *out = {At(degrees).x, At(degrees).y, 500.0f, 0.0f};
      return true;
    }
    std::vector<int32_t> kinds;
    float degrees = 0.0f;
  };
  // This has to run before the pointing sources are put in place below, while the default ones
  // still answer.
  zyn::StateControl& held = Facing({});
  npc_facing::Snap192(&held);
  EXPECT_NEAR(Heading(), 0.0f, 0.05f) << "the least sources give no direction";

  PointingSources sources;
  // Declared after the sources it refers to, so it is destroyed first and the service slot does
  // not outlast the object it points at.
  zyn::ScopedService<NpcFacingSources> use{NpcFacingSourcesSlot(), sources};
  const std::pair<void (*)(zyn::StateControl*), float> rows[] = {
      {&npc_facing::Snap192, 70.0f}, {&npc_facing::Snap199, -40.0f}, {&npc_facing::Snap194, 120.0f}};
  for (const auto& [snap, degrees] : rows) {
    // The default target stands at 90, an angle none of the rows uses, so a match shows that the
    // direction came from the sources and not from the target.
    zyn::StateControl& control = Facing({});
    sources.degrees = degrees;
    snap(&control);
    EXPECT_NEAR(Heading(), degrees, 0.05f) << degrees << ": the height of the direction does not tilt the turn";
  }
  // One entry for each handler in row order: Snap192 asks for kind 2, Snap199 for 3 and Snap194
  // for 4, each a single time.
  EXPECT_EQ(sources.kinds, (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(NpcFacingControlTest, TheRateLimitedControlTurnsByItsRateAndStopsOnItsEndTick) {
  // The target is at 90 degrees, so the whole turn takes many updates and a single call shows
  // exactly one step.
  npc_facing::Turn190(&Facing({}));
  EXPECT_NEAR(Heading(), 4.0f, 1e-3f) << "4 degrees an update without a rate";
  npc_facing::Turn190(&Facing({Real(322, 10.0f)}));
  EXPECT_NEAR(Heading(), 10.0f, 1e-3f);
  // The snapping control still acts with this same entry value, so the two controls treat the end
  // tick differently: included there, excluded here.
  npc_facing::Turn190(&Facing({Whole(263, 0)}));
  EXPECT_NEAR(Heading(), 0.0f, 1e-3f) << "the end tick is past for the rate-limited control";
  // Without the rate the same call would go straight to 90.
  npc_facing::Snap189(&Facing({Real(322, 6.0f)}));
  EXPECT_NEAR(Heading(), 6.0f, 1e-3f) << "a turn rate makes the snapping state rate-limited";
}

TEST_F(NpcFacingControlTest, ExplosiveFacingSetsTheDesiredFacingAndTurnsAtTheClampedRate) {
  zyn::StateControl& toward = Facing({Real(322, 4.0f)});
  // The variable is an angle in degrees relative to the NPC's heading. At heading 0 an angle of 90
  // gives the direction (sin 90, -cos 90) = (1, 0).
  zyn::VariableRef(npc->instance->handle, "npc_angle_to_explosive").SetFloat(90.0f);
  npc_facing::FaceTowardExplosive(&toward);
  EXPECT_NEAR(npc->desiredFacing.x, 1.0f, 1e-4f);
  EXPECT_NEAR(npc->desiredFacing.y, 0.0f, 1e-4f);
  // Turns toward desiredFacing, so one of the explosive handlers must have set it before. The rate
  // entry of 4 is below the minimum, hence a step of 10.
  npc_facing::Snap197(&toward);
  EXPECT_NEAR(Heading(), 10.0f, 1e-3f) << "the rate is held to at least 10 degrees";
  // The heading is now 10, so the explosive lies at 10 + 90 = 100 degrees. Toward it would be
  // (0.985, 0.174); the stored facing is the opposite, about (-0.985, -0.174).
  npc_facing::FaceAwayFromExplosive(&toward);
  EXPECT_NEAR(npc->desiredFacing.x, -std::sin(100 * kDegree), 1e-3f) << "heading 10 plus 90, negated";
  EXPECT_NEAR(npc->desiredFacing.y, std::cos(100 * kDegree), 1e-3f);
  // This vector is about 0.28 long, far from the unit length the explosive handlers store, and
  // Snap197 then leaves the heading alone.
  npc->desiredFacing = {0.2f, 0.2f, 0, 0};
  const float before = Heading();
  npc_facing::Snap197(&toward);
  EXPECT_FLOAT_EQ(Heading(), before) << "a desired facing too short is none";
}

TEST_F(NpcFacingControlTest, EnteringSavesTheMoversFacingModeAndLeavingRestoresIt) {
  zyn::StateControl& control = Facing({});
  npc_facing::SaveFacingMode(&control);
  EXPECT_EQ(control.savedFacing, 0) << "no mover";
  auto mover = std::make_unique<test::FakeMover>();
  // Ownership moves to the NPC below; the reference stays good because moving the unique_ptr does
  // not move the mover.
  test::FakeMover& restored = *mover;
  restored.facingMode = 1;
  npc->locomotion.mover = std::move(mover);
  npc_facing::SaveFacingMode(&control);
  EXPECT_EQ(control.savedFacing, 1);
  // Takes the mover out of mode 1, so that the restored mode can come from savedFacing alone.
  restored.facingMode = 0;
  npc->hasMover = true;
  npc_facing::RestoreFacing(&control);
  EXPECT_EQ(restored.orientedChanges, (std::vector<bool>{true})) << "mode 1: oriented along the movement";
  control.savedFacing = 3;
  npc_facing::RestoreFacing(&control);
  EXPECT_EQ(restored.orientedChanges, (std::vector<bool>{true, false})) << "mode 3: free";
  // Just the mode number is saved on entering. For mode 2 the point is taken from facingTarget at
  // the time of the restore, so a target changed in the meantime is the one used.
  npc->locomotion.facingTarget = {50.0f, 60.0f, 0.0f, 0.0f};
  control.savedFacing = 2;
  npc_facing::RestoreFacing(&control);
  EXPECT_EQ(restored.facingPoint.y, 60.0f) << "mode 2: the facing target again";
  // The mover is still in mode 2 from the restore above, and an unknown saved value must leave it
  // there.
  control.savedFacing = 7;
  npc_facing::RestoreFacing(&control);
  EXPECT_EQ(restored.facingMode, 2) << "other values change nothing";
}

}  // namespace npc_facing_test

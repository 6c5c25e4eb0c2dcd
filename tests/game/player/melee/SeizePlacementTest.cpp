// The seize placement of two NPCs over a floor at z = 0 with a step up to z = 20 beyond
// x = 200: the stand placement, placement records (anchors 0-7, the kind-6 order,
// facings, ids, the float over frames, the correction), the straightening and the detach.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/melee/seize/SeizeAnchors.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/melee/seize/SeizePlacement.h"
#include "game/player/melee/seize/SeizeStandPlacement.h"
#include "game/player/services/objects/FamilyElements.h"
#include "game/player/services/objects/SeizeNpcReactions.h"
#include "tests/game/player/melee/SeizeFloor.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace seize_placement_test {

using test::SeizeLeaf;
using test::SeizeRig;

// Taken from the floor fixture, so the expected heights follow the step instead of repeating its
// number.
constexpr float kStepHeight = test::SeizeFloor::kStepHeight;
// Symbols the placements publish through (any id names an instance variable of that id).
constexpr uint16_t kPos = 901, kRot = 902, kTime = 903, kWait = 904, kId = 905, kAlign = 906;

/// Elements the test places by index.
class FakeFamilies final : public zyn::FamilyElements {
 public:
  // Answers for one owner only: another instance, a negative index or one past the list gives
  // false and leaves `out` untouched. A test can so tell which side's family the placement asked
  // for. The sign is tested before the cast to size_t, so a negative index is never turned into a
  // huge one.
  bool Element(zyn::Instance& owner, int32_t index, zyn::FamilyElement* out) override {
    if (&owner != this->owner || index < 0 || static_cast<size_t>(index) >= elements.size()) return false;
    *out = elements[static_cast<size_t>(index)];
    // The targets move with the posed family; the elements stay where they stand.
    out->target.x += posed.x;
    return true;
  }
  // Keeps the last pose instead of adding poses up, and ignores the rotation. Element then adds
  // the posed x to the targets it hands out, so code that measures, poses and measures again sees
  // the effect of its first step.
  void Pose(zyn::Instance&, const zyn::Vector3& at, const zyn::Quaternion&) override {
    posed = at;
    ++poses;
  }
  // Null until a test sets it; no instance matches null, so until then Element refuses every
  // request.
  zyn::Instance* owner = nullptr;
  std::vector<zyn::FamilyElement> elements;
  zyn::Vector3 posed = {};
  int poses = 0;
};

class PlacementRig {
 public:
  // The slot guard is declared after `families`, so it is set up once the fake exists and is
  // destroyed before it. Moving its declaration above the fake would reverse that.
  PlacementRig() : useFamilies_(zyn::FamilyElementsSlot(), families) {
    // Both start on the low floor, 100 apart along x. The expected x values of the tests below are
    // worked out from these two points unless a test moves a character.
    s.a->position = {0, 0, 0, 0};
    s.d->position = {100, 0, 0, 0};
  }

  // Reads four components whatever was published; for a single number, such as the time, the tests
  // look at x alone.
  static zyn::Vector4 Var(zyn::Instance* x, uint16_t symbol) {
    return zyn::VariableRef(*x, zyn::Symbol::FromId(symbol)).GetQuaternion();
  }
  static zyn::Vector4 Named(zyn::Instance* x, const char* name) {
    return zyn::VariableRef::MakeInstanceVariable(*x, name).GetQuaternion();
  }
  /// A side publishing through the test's symbols, placed each frame.
  static zyn::SeizePlacementSide Side(uint32_t anchor) {
    // The braces zero the fields not set here, so a side has no offset, id, wait value or drop
    // unless the test asks for one.
    zyn::SeizePlacementSide side{};
    side.mode = 2;
    side.positionSymbol = kPos;
    side.rotationSymbol = kRot;
    side.timeSymbol = kTime;
    side.waitSymbol = kWait;
    side.idSymbol = kId;
    side.alignmentSymbol = kAlign;
    side.anchorKind = anchor;
    side.facingMode = 2;
    // Published as 15: the time variable holds 30 for each unit of this field.
    side.placementTime = 0.5f;
    return side;
  }
  /// Loads one move with the placement and applies it.
  const zyn::SeizePlacement* Load(const zyn::SeizePlacement& placement, std::vector<int32_t> spread = {},
                                  std::vector<int32_t> nearest = {}) {
    // The element lists travel beside the record and are reached through it only once loaded. A
    // test with lists must therefore apply the returned record, not the one it passed in.
    packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f);
    move.placement = packer::SeizePlacementSource{placement, std::move(spread), std::move(nearest)};
    s.Load({move});
    return s.m.Move(0)->placement.Get();
  }

  // Declared before the rig, so the floor exists for as long as the characters standing on it.
  test::SeizeFloor floor;
  SeizeRig s;
  FakeFamilies families;

 private:
  zyn::ScopedService<zyn::FamilyElements> useFamilies_;
};

/// The direction the rotation turns `local` onto.
zyn::Vector3 Turned(const zyn::Vector4& q, const zyn::Vector3& local) {
  // A character's forward is local (0, -1, 0). Tests turn that vector to read a facing, or (0, 1,
  // 0) to read the backward axis.
  return zyn::QuaternionRotate(zyn::Quaternion{q.x, q.y, q.z, q.w}, local);
}

TEST(SeizeGround, FindsTheGroundAtAPointAndBelowACharacter) {
  PlacementRig r;
  // The point lies under the step, yet the step is found: the search starts 200 above the point
  // and comes down to it, here from 200 to 0, and meets the surface at 20.
  EXPECT_FLOAT_EQ(zyn::GroundHeightAtPoint({300, 0, 0, 0}), kStepHeight);
  EXPECT_FLOAT_EQ(zyn::GroundHeightAtPoint({300, 0, 30, 0}), 30.0f) << "nothing between 230 and 30: its own height";
  // Searching below a character goes down from where it stands, so 60 lands on the step. With no
  // ground underneath, as at -2000, the result is the character's own height, and a null character
  // gives 0.
  r.s.d->position = {300, 0, 60, 0};
  EXPECT_FLOAT_EQ(zyn::GroundHeightBelow(r.s.d, nullptr), kStepHeight);
  r.s.d->position = {300, 0, -2000, 0};
  EXPECT_FLOAT_EQ(zyn::GroundHeightBelow(r.s.d, nullptr), -2000.0f);
  EXPECT_FLOAT_EQ(zyn::GroundHeightBelow(nullptr, nullptr), 0.0f);
}

TEST(SeizeStandPlacement, PutsTheAttackerAtTheStandDistanceFacingTheDefender) {
  PlacementRig r;
  packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f);
  // The move carries its own stand distance and time, so this test needs no placement record:
  // starting the seize publishes through the fixed sync_anim names.
  move.record.standDistance = 40.0f;
  move.record.placementTime = 0.5f;
  r.s.Load({move});
  r.s.a->position = {300, 0, 0, 0};  // on the step's far side: the stand point is on the step
  r.s.Start();
  const zyn::Vector4 a = PlacementRig::Named(r.s.a, "sync_anim_pos");
  // The stand point lies 40 from the defender towards the attacker: 100 + 40 = 140. That is short
  // of x = 200, so the height stays 0 although the attacker himself stands past the step's edge.
  EXPECT_FLOAT_EQ(a.x, 140.0f);
  EXPECT_FLOAT_EQ(a.z, 0.0f) << "the floor there is the defender's height";
  const zyn::Vector4 d = PlacementRig::Named(r.s.d, "sync_anim_pos");
  EXPECT_FLOAT_EQ(d.x, 100.0f);
  EXPECT_FLOAT_EQ(PlacementRig::Named(r.s.a, "sync_anim_time").x, 15.0f);
  // The meter starts at 50 of 100, so its normalized value is 0.5.
  EXPECT_FLOAT_EQ(PlacementRig::Named(r.s.a, "seize_meter_normalized").x, 0.5f);
  // Each faces the other: the attacker's forward is -x, the defender's +x.
  EXPECT_NEAR(Turned(PlacementRig::Named(r.s.a, "sync_anim_rot"), {0, -1, 0, 0}).x, -1.0f, 1e-5f);
  EXPECT_NEAR(Turned(PlacementRig::Named(r.s.d, "sync_anim_rot"), {0, -1, 0, 0}).x, 1.0f, 1e-5f);

  // A defender by the step: the attacker's point is on the higher ground, and so is the
  // defender's published height.
  r.s.d->position = {180, 0, 0, 0};
  // Starts false so that the true expected below can only come from the call.
  bool adjusted = false;
  // 180 + 40 = 220 is past the edge at 200, so the point takes the step's height, and the flag
  // reports that the height had to change.
  const zyn::Vector3 up = zyn::ComputeSeizeStandPoint(*r.s.a, *r.s.d, 40.0f, true, &adjusted);
  EXPECT_FLOAT_EQ(up.x, 220.0f);
  EXPECT_FLOAT_EQ(up.z, kStepHeight);
  EXPECT_TRUE(adjusted);
}

TEST(SeizeStandPlacement, CharactersOnOnePointUseTheDefendersForwardAndNeverPublishNaN) {
  PlacementRig r;
  // With equal positions the direction between the two has zero length, and normalizing it would
  // give NaN. The defender's forward stands in for it, so the turned defender decides where the
  // attacker goes: 100 + 30 = 130 along x.
  r.s.a->position = r.s.d->position;
  r.s.d->rotation.z = zyn::kHalfPi;  // faces (1, 0, 0)
  zyn::SetAttackerSyncVariables(r.s.a, r.s.d, 30.0f, 1.0f, false, false);
  zyn::SetDefenderSyncVariables(r.s.a, r.s.d, 30.0f, 1.0f, false, false);
  const zyn::Vector4 p = PlacementRig::Named(r.s.a, "sync_anim_pos");
  EXPECT_NEAR(p.x, 130.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
  // Both sides are checked, as each rotation is built from the same direction between the two, and
  // one NaN component would spoil a whole rotation.
  for (zyn::Instance* x : {r.s.a, r.s.d}) {
    const zyn::Vector4 q = PlacementRig::Named(x, "sync_anim_rot");
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  }
  // The attacker stands at +x of the defender, so facing him means looking along -x, the same as
  // for characters that stand apart.
  EXPECT_NEAR(Turned(PlacementRig::Named(r.s.a, "sync_anim_rot"), {0, -1, 0, 0}).x, -1.0f, 1e-5f);
}

TEST(SeizePlacement, AnchorsOfEveryKindWithTheirFallbacks) {
  PlacementRig r;
  zyn::Instance& linked = r.s.m.rig.world.Add(4100);
  linked.position = {0, 500, 0, 0};
  // Only the defender has a family here, so kind 2 can find element 0 only by turning to the
  // partner.
  r.families.owner = r.s.d;  // the attacker's object is not the placement's: the partner's family
  r.families.elements = {{{7, 8, 9, 0}, {1, 0, 0, 0}, {}, 0, 1, 0}};
  // Kind 6 is missing because it depends on the order in which the two sides are placed; the next
  // test covers it. Keep kind 7 after kind 3: it is described as taking the last linked anchor's
  // position, so it relies on an earlier linked placement.
  struct Case {
    uint32_t kind;
    zyn::Vector3 expected;
    const char* what;
  } cases[] = {
      {0, {0, 0, 0, 0}, "itself"},
      {1, {100, 0, 0, 0}, "the partner"},
      {2, {7, 8, 9, 0}, "element 0 of the partner's family"},
      {3, {0, 500, 0, 0}, "the linked instance"},
      {4, {0, 0, 0, 0}, "no attach point: itself"},
      {5, {0, 0, 0, 0}, "no segment: itself"},
      {7, {0, 500, 0, 0}, "the last linked anchor's position"},
  };
  for (const Case& c : cases) {
    zyn::SeizePlacement placement{};
    placement.attacker = PlacementRig::Side(c.kind);
    // Height is chosen apart from the anchor, which is why the loop compares x and y and leaves z
    // alone, even for the family element at z = 9.
    placement.attacker.heightKind = 3;  // its own height
    placement.defender = PlacementRig::Side(0);
    zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, true, &linked);
    const zyn::Vector4 p = PlacementRig::Var(r.s.a, kPos);
    // The text names the case, since the loop runs them all through the same two checks.
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.what;
  }
  // Without a linked instance kind 3 is the character itself.
  zyn::SeizePlacement placement{};
  placement.attacker = PlacementRig::Side(3);
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, true, nullptr);
  // With the linked instance this y was 500; without it the attacker's own 0 shows the fallback.
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.a, kPos).y, 0.0f);
}

TEST(SeizePlacement, AFirstHalfOnKindSixPlacesTheDefenderFirst) {
  PlacementRig r;
  zyn::SeizePlacement placement{};
  placement.defender = PlacementRig::Side(0);
  // Offsets count only with this flag set.
  placement.defender.offsetUsed = 1;
  placement.defender.offsetFrame = 2;  // world axes
  placement.defender.offset[0] = 10;
  placement.attacker = PlacementRig::Side(6);
  placement.attacker.offsetUsed = 1;
  placement.attacker.offsetFrame = 2;
  placement.attacker.offset[1] = 5;
  // The defender goes first: 100 + 10 = 110. The attacker's kind-6 anchor is that result, not the
  // defender's standing position of 100, and its own offset then adds 5 along y. Placing the
  // attacker first would leave it no result to follow.
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, true, nullptr);
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.d, kPos).x, 110.0f);
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.a, kPos).x, 110.0f) << "the defender's result, offset";
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.a, kPos).y, 5.0f);

  // A kind-6 anchor of the second half follows the attacker placed first; offsets in the
  // anchor's frame turn with it.
  std::swap(placement.attacker, placement.defender);
  // After the swap the attacker holds the side with the x offset of 10, now in the anchor's frame,
  // and the defender holds the kind-6 side, still offset by 5 in world axes.
  placement.attacker.anchorKind = 0;
  placement.attacker.offsetFrame = 0;
  r.s.a->rotation.z = zyn::kHalfPi;  // its x axis is world +y
  // The attacker's offset (10, 0) turned a quarter becomes (0, 10), so he lands at (0, 10). The
  // defender starts from there and adds (0, 5) unturned, giving (0, 15).
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, true, nullptr);
  const zyn::Vector4 a = PlacementRig::Var(r.s.a, kPos);
  EXPECT_NEAR(a.x, 0.0f, 1e-4f);
  EXPECT_NEAR(a.y, 10.0f, 1e-4f);
  const zyn::Vector4 d = PlacementRig::Var(r.s.d, kPos);
  EXPECT_NEAR(d.x, 0.0f, 1e-4f);
  EXPECT_NEAR(d.y, 15.0f, 1e-4f);
}

TEST(SeizePlacement, PublishesFacingTimeWaitAndIds) {
  PlacementRig r;
  zyn::SeizePlacement placement{};
  placement.attacker = PlacementRig::Side(0);
  placement.attacker.facingAngle = 90.0f;  // (0, -1, 0) turned a quarter about up: (1, 0, 0)
  placement.attacker.waitValue = 1;
  placement.defender = PlacementRig::Side(0);
  placement.defender.facingMode = 1;  // away from its facing target, the attacker
  placement.defender.facingTargetKind = 1;
  placement.defender.idUsed = 1;
  placement.defender.idValue = 42;
  placement.defender.reverseFacing = 1;
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, true, nullptr);
  // A placement's rotation turns local +y onto the chosen direction, so the backward axis is the
  // one compared here, unlike the forward axis in the stand placement tests.
  const zyn::Vector3 back = Turned(PlacementRig::Var(r.s.a, kRot), {0, 1, 0, 0});
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.a, kTime).x, 15.0f);
  EXPECT_TRUE(zyn::VariableRef(*r.s.a, zyn::Symbol::FromId(kWait)).GetBool());
  // The attacker's side uses neither an id nor ground alignment, yet both variables are written,
  // with the unset value.
  EXPECT_EQ(zyn::VariableRef(*r.s.a, zyn::Symbol::FromId(kId)).GetInt(), zyn::kSeizeUnsetId);
  EXPECT_EQ(zyn::VariableRef(*r.s.a, zyn::Symbol::FromId(kAlign)).GetInt(), zyn::kSeizeUnsetId);
  EXPECT_EQ(zyn::VariableRef(*r.s.d, zyn::Symbol::FromId(kId)).GetInt(), 42);
  // Reversed: the defender's backward axis points at the attacker, so it faces away.
  EXPECT_NEAR(Turned(PlacementRig::Var(r.s.d, kRot), {0, 1, 0, 0}).x, -1.0f, 1e-5f);
}

TEST(SeizePlacement, HeightModeTwoFloatsOverTenFramesThenTakesThePartnersHeight) {
  PlacementRig r;
  zyn::SeizePlacement placement{};
  placement.attacker = PlacementRig::Side(0);
  placement.defender = PlacementRig::Side(0);
  placement.defender.mode = 0;
  placement.defender.heightKind = 6;  // the partner's height
  placement.defender.heightMode = 2;
  placement.defender.floatDuration = 10.0f;
  // The gap is 30 - 0, and over a duration of 10 frames that makes 3 a frame.
  r.s.a->position.z = 30.0f;
  r.s.clock() = 1000;
  // The call with true sets the float up without moving the character, which is why frame 1 below
  // finds it at 3 and not at 6.
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, true, nullptr);
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.d, kPos).z, 0.0f) << "the published point keeps its own height";
  EXPECT_FLOAT_EQ(PlacementRig::Named(r.s.d, "fFloatZPerFrame").x, 3.0f);
  EXPECT_FLOAT_EQ(PlacementRig::Named(r.s.d, "fFloatZPerFrameEndTime").x, 1300.0f);
  // The ninth frame falls at 1000 + 297 = 1297, just before the end time of 1300, so each of these
  // calls adds one step and the last one reaches 27.
  for (int frame = 1; frame <= 9; ++frame) {
    r.s.clock() = 1000 + static_cast<uint32_t>(frame * 33);
    zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, false, nullptr);
    EXPECT_NEAR(r.s.d->position.z, 3.0f * frame, 1e-4f) << "frame " << frame;
  }
  // The partner moves after the step was fixed. Past the end time the defender takes the partner's
  // height of that moment, 28, not the 30 the float was aimed at.
  r.s.a->position.z = 28.0f;
  r.s.clock() = 1330;
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, false, nullptr);
  EXPECT_FLOAT_EQ(r.s.d->position.z, 28.0f);
  // A value of -1 marks the float as over, so later calls find no running one.
  EXPECT_FLOAT_EQ(PlacementRig::Named(r.s.d, "fFloatZPerFrameEndTime").x, -1.0f);
  r.s.clock() = 1400;
  zyn::ApplySeizePlacement(r.s.a, r.s.d, &placement, false, nullptr);
  EXPECT_FLOAT_EQ(r.s.d->position.z, 28.0f) << "the float has ended";
}

TEST(SeizePlacement, TheCorrectionCentresTheSpreadAndAddsTheNearestOffset) {
  PlacementRig r;
  r.families.owner = r.s.d;
  // Element 0's target is 4 ahead along x until the family is posed 4 back. Of the nearest
  // list, the unflagged element (50) is nearer than the flagged one (60).
  r.families.elements = {{{0, 0, 0, 0}, {}, {4, 0, 0, 0}, 3, 1, 0},
                         {{60, 0, 0, 0}, {}, {}, 0, 1, 1},
                         {{50, 0, 0, 0}, {}, {}, 0, 1, 0}};
  zyn::SeizePlacement placement{};
  placement.attacker = PlacementRig::Side(0);
  placement.attacker.mode = 1;
  placement.attacker.heightKind = 3;
  placement.defender = PlacementRig::Side(1);
  placement.defender.heightKind = 3;
  // Element 0 alone is the spread list; elements 1 and 2 are the nearest list. The loaded record
  // is used because it carries both.
  const zyn::SeizePlacement* loaded = r.Load(placement, {0}, {1, 2});
  zyn::ApplySeizePlacement(r.s.a, r.s.d, loaded, true, nullptr);
  // -4 from the spread (its second step measures nothing), +10 from the nearest elements.
  EXPECT_EQ(r.families.poses, 2);
  // The flagged element is 60 - 50 = 10 past the nearer one, so the sum is -4 + 10 = 6. Both
  // anchors resolve to the attacker's x = 0, the defender's through its partner, so both sides
  // publish 6.
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.a, kPos).x, 6.0f);
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.d, kPos).x, 6.0f);

  // The nearest element flagged: no offset. Per frame (mode 1), anchor kind 0 also takes
  // back how far the character stands from its published point.
  std::swap(r.families.elements[1].position, r.families.elements[2].position);
  zyn::ApplySeizePlacement(r.s.a, r.s.d, loaded, false, nullptr);
  // Published 0, then v + (v - position - c) with c = -4.
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.a, kPos).x, 4.0f);
  EXPECT_FLOAT_EQ(PlacementRig::Var(r.s.d, kPos).x, -4.0f);
}

TEST(SeizeStraighten, RemovesTiltStepByStepOrAtOnceKeepingTheHeading) {
  PlacementRig r;
  zyn::Instance* x = r.s.d;
  // Ten degrees of tilt, and a heading of 1 that must survive.
  x->rotation = {0.0f, 10.0f * zyn::kRadiansPerDegree, 1.0f, zyn::kEulerOrderDefault};
  r.s.m.rig.clock.step = 1.0f;
  int frames = 0;
  // With a rate of 3 and a clock step of 1 the tilt goes 10, 7, 4, 1, 0. The last step stops at
  // exactly zero instead of overshooting to -2, which the exact comparison depends on. The limit
  // of 10 frames ends the loop if zero is never reached.
  while (x->rotation.y != 0.0f && frames < 10) {
    zyn::StraightenInstance(x, 3.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 4);
  EXPECT_FLOAT_EQ(x->rotation.z, 1.0f);
  x->rotation = {0.3f, -0.2f, 1.0f, zyn::kEulerOrderDefault};
  // A rate of 0 means no gradual turn: both tilts go in one call, whatever their sign.
  zyn::StraightenInstance(x, 0.0f);
  EXPECT_EQ(x->rotation.x, 0.0f);
  EXPECT_EQ(x->rotation.y, 0.0f);
}

TEST(SeizeDetach, TheExitDropsOntoTheGroundBelowWithoutLiftingAndDetaches) {
  PlacementRig r;
  zyn::SeizePlacement placement{};
  placement.attacker = PlacementRig::Side(0);
  placement.defender = PlacementRig::Side(0);
  placement.defender.dropAtDetach = 1;
  // The side asks for a wait, yet after the exit the variable must read false.
  placement.defender.waitValue = 1;
  r.Load(placement);
  r.s.Start();
  // Stops the test here if the start left no side, since both drops below read their settings from
  // it.
  ASSERT_NE(r.s.D().placementSide, nullptr);
  r.s.d->position = {300, 0, 45, 0};  // above the step
  // The drop searches down from 45 and finds the step at 20, not the low floor at 0.
  zyn::Seize_Detach_Exit(r.s.defenderControl);
  EXPECT_FLOAT_EQ(r.s.d->position.z, kStepHeight);
  EXPECT_FALSE(zyn::VariableRef(*r.s.d, zyn::Symbol::FromId(kWait)).GetBool());
  EXPECT_EQ(r.s.S().state, zyn::SeizeState::kDetached) << "its partner's partner is itself";
  EXPECT_EQ(SeizeRig::Receivers("evSeizeDetachExit"), std::vector<zyn::Instance*>{r.s.d});

  // Sunk a little into the step (the cast starts above it): the drop never lifts.
  r.s.d->position = {300, 0, 15, 0};
  // Called directly, so the drop is tested without running the exit again. The ground found at 20
  // is above 15, and the character stays where it is.
  zyn::DropToGroundAfterSeize(r.s.d, nullptr, r.s.D().placementSide);
  EXPECT_FLOAT_EQ(r.s.d->position.z, 15.0f);
}

TEST(SeizePlacementSource, TheReadableFormWritesPlacements) {
  std::vector<packer::SeizeMoveSource> moves;
  std::string problem;
  // The move line comes first because the lines after it add to the latest move. On a place line
  // the side is followed by the setting and its values: `height 6 2 10` is kind 6, mode 2 and a
  // float of 10 frames.
  const char* lines[] = {"move 50 100 1 2",
                         "placement event evPlaced",
                         "placement object 77",
                         "placement spread 1 2",
                         "placement reference defender",
                         "place attacker mode 1",
                         "place attacker variables 901 902 903 904",
                         "place attacker anchor 4 2 -3",
                         "place defender anchor 2 6",
                         "place defender offset 1 10 0 -5",
                         "place defender facing 2 0 0 90",
                         "place defender height 6 2 10",
                         "place defender ground 906 12 30 3",
                         "place defender id 905 42",
                         "place defender drop"};
  for (const char* line : lines) {
    std::istringstream in(line);
    // An assertion, not an expectation, as a refused line would make the later checks misleading;
    // the text names the line and the parser's reason.
    ASSERT_TRUE(packer::ParseSeizeLine(in, moves, &problem)) << line << ": " << problem;
  }
  std::istringstream bad("place nobody mode 1");
  EXPECT_FALSE(packer::ParseSeizeLine(bad, moves, &problem));
  // Checked before the record is read, since an empty optional must not be dereferenced.
  ASSERT_TRUE(moves[0].placement.has_value());
  const zyn::SeizePlacement& p = moves[0].placement->record;
  // The event line names no side; its value is looked up in the attacker's.
  EXPECT_EQ(p.attacker.event, zyn::MakeEventId("evPlaced"));
  EXPECT_EQ(p.objectType, 77);
  EXPECT_EQ(p.correctionReference, 1);
  EXPECT_EQ(moves[0].placement->spreadElements, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(p.attacker.anchorParameter[0], 2);
  // The first number of the offset line is the frame, so -5, the fourth, is the z offset.
  EXPECT_EQ(p.defender.offset[2], -5);
  EXPECT_FLOAT_EQ(p.defender.floatDuration, 10.0f);
  EXPECT_EQ(p.defender.groundAlign, 1);
  EXPECT_EQ(p.defender.idValue, 42);
  EXPECT_EQ(p.defender.dropAtDetach, 1);

  // Written, the move points at the placement and its element list.
  PlacementRig r;
  // Goes through the writer and back, so the list is now read through the record's own pointer and
  // count instead of the source vectors.
  r.s.Load(moves);
  const zyn::SeizePlacement* written = r.s.m.Move(0)->placement.Get();
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->spreadCount, 2u);
  EXPECT_EQ(written->spreadElements.Get()[1], 2);
  EXPECT_EQ(written->defender.idValue, 42);
}

TEST(SeizePlacementSource, AFinishersPlacementTakesTheSameLinesAndAWrongLineChangesNothing) {
  std::vector<packer::MeleeAttackSource> attacks;
  std::string problem;
  for (const char* line : {"attack 10 0 200", "placement nearest 4 5", "place attacker drop",
                           "place defender ground 906 12 30 3"}) {
    std::istringstream in(line);
    ASSERT_TRUE(packer::ParseMeleeLine(in, attacks, &problem)) << line << ": " << problem;
  }
  // The refused line must leave the side as it was: the kind is still 0 below, so 5 was not stored
  // before its missing key was noticed.
  std::istringstream bad("place defender anchor 5");  // kind 5 wants its segment key
  EXPECT_FALSE(packer::ParseMeleeLine(bad, attacks, &problem));
  ASSERT_TRUE(attacks[0].placement.has_value());
  EXPECT_EQ(attacks[0].placement->record.defender.anchorKind, 0u);
  EXPECT_EQ(attacks[0].placement->nearestElements, (std::vector<int32_t>{4, 5}));

  std::vector<packer::SeizeMoveSource> moves;
  std::istringstream move("move 50 100 1 2");
  ASSERT_TRUE(packer::ParseSeizeLine(move, moves, &problem));
  std::istringstream nobody("place nobody mode 1");
  EXPECT_FALSE(packer::ParseSeizeLine(nobody, moves, &problem));
  // The move had no placement before the refused line, and that line must not leave an empty one
  // behind, as the writer would then have a placement to write.
  EXPECT_FALSE(moves[0].placement.has_value());

  // Written, the attack points at its placement with its element list.
  packer::ByteLayout layout;
  const packer::MeleeTableOffsets at = packer::AppendMeleeTables(layout, attacks);
  const test::LowPlacedLayout placed(layout);
  // The layout holds offsets until it is placed in memory, so the attack is found by its offset
  // and the placement through its pointer. The pointers lead into `placed`, which must outlive
  // their use.
  const auto* written = static_cast<const zyn::SeizePlacement*>(placed.As<zyn::MeleeAttack>(at.Attack(0))->seizePlacement.Get());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->attacker.dropAtDetach, 1);
  // The last number of the ground line is the straightening rate.
  EXPECT_EQ(written->defender.straightenRate, 3.0f);
  // The count must hold before element 1 is read. No spread line was given, so that list stays
  // empty.
  ASSERT_EQ(written->nearestCount, 2u);
  EXPECT_EQ(written->nearestElements.Get()[1], 5);
  EXPECT_EQ(written->spreadCount, 0u);
}

}  // namespace seize_placement_test

// The ladder, pole and air-attach targets applied on her real layered player whose layer holds
// rows with authored root motion: the mirror negations of the ladder (x, and the turn's y and
// z) and of the pole (x only), the pole parameter past its far end, the blend inputs of the
// traversal kinds 0, 9, 30, 35 and another, a target the script left without a request
// (nothing placed, nothing played), and the grab direction's mirror choice.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/AnimTarget.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/math/Quaternion.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/traversal/targets/AirAttachMirror.h"
#include "game/player/traversal/targets/LadderRungAlignAnimTarget.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"
#include "game/player/traversal/targets/VPoleAttachGroundAnimTarget.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/LadderMarkups.h"

namespace traversal_anim_targets_apply_test {

using test_activities::ActivityRig;
using test_activities::Near;

constexpr uint32_t kBones = 2;
constexpr uint16_t kIdle = 7100, kClimb = 7101;
/// Rows of the set: 0 the idle her player starts on, then the climb under each traversal kind.
constexpr int16_t kRowKind0 = 1, kRowKind9 = 2, kRowKind30 = 3, kRowKind35 = 4, kRowKind11 = 5;
// No two components share a value and none is zero, so a flipped sign or swapped axis moves the
// end point by several units, far beyond the tolerances used below.
const zyn::Vector3 kAuthoredRise = {3.0f, -4.0f, 60.0f, 0.0f};

float Bits(int32_t n) {
  float f;
  std::memcpy(&f, &n, sizeof f);
  return f;
}

// Rung spacing 20, two untargetable rungs, stand-off 30, first rung 10 along the rail.
const test_activities::Tuning kLadderTuning = {{2308, 20.0f}, {2312, Bits(2)}, {2316, 30.0f}, {2328, 10.0f}};

packer::AnimClipWriter Climb() {
  packer::AnimClipWriter clip = test::RampClip(kClimb, kBones, 5, 1.0f);
  // Reads x, y and z as three consecutive floats from the address of x; w is not copied.
  for (int i = 0; i < 3; ++i) clip.loopRootTranslation[i] = (&kAuthoredRise.x)[i];
  // Two components are set so that the authored turn is not about a single axis; the ladder test
  // flips both y and z of the resulting quaternion.
  clip.loopRootRotation[1] = 0.2f;
  clip.loopRootRotation[2] = 0.5f;
  return clip;
}

// The push order fixes the row numbers, so it must stay in step with the kRow constants: idle
// takes row 0, then the kinds in list order, which puts kind 35, fourth in the list, at row 4. The
// climbing rows share one clip, so a different result between them comes from the kind alone.
packer::AnimSetSource Rows() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}, {kClimb, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  for (const uint8_t kind : {0, 9, 30, 35, 11}) {
    packer::AnimRequestSource climb = packer::AnimRequestSource::Row({kClimb}, zyn::kAnimPlayOnce);
    // The traversal kind travels in the request's blend mode.
    climb.form.blendMode = kind;
    source.requests.push_back(climb);
  }
  return source;
}

/// Her layered player over the rows, the player at (0, 0, 110) facing -y.
struct LayeredHero {
  explicit LayeredHero(const test_activities::Tuning& tuning = kLadderTuning)
      : rig(tuning), idle(test::RampClip(kIdle, kBones, 4, 1.0f)), climb(Climb()), set(Rows()), chain(kBones) {
    rig.hero->position = {0.0f, 0.0f, 110.0f, 0.0f};
    // The instance is built over the hero, the set and the chain's segments, so all three have to
    // exist by now and must outlive it.
    animation = zyn::CreateLayeredInstance(*rig.hero, *set.Set(), chain.segments.data(), kBones);
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_NE(animation, nullptr);
  }
  // The destructor body runs before the members are destroyed, so the instances go while the set,
  // skeleton and hero they were built over still exist.
  ~LayeredHero() { zyn::ClearLayeredInstances(); }
  zyn::AnimLayer& Layer() { return *animation->GetLayer(0); }
  // Changes just the mirror request bit and leaves the layer's other flags. The cast is there
  // because the bitwise operators promote the 16-bit flags to int.
  void Mirror(bool on) {
    Layer().flags = static_cast<uint16_t>(on ? Layer().flags | zyn::kLayerMirrorRequested
                                             : Layer().flags & ~zyn::kLayerMirrorRequested);
  }
  // Reads the same bit Mirror() writes. Before Apply it is the test's input; afterwards it tells
  // how the request was played.
  bool PlayedMirrored() { return (Layer().flags & zyn::kLayerMirrorRequested) != 0; }
  /// Where the start pose she was given (in her own frame) ends after the root motion `t`.
  zyn::Vector3 EndOfRootMotion(const zyn::Vector3& t) const {
    // The motion is turned by the start rotation, then added to the start offset and her world
    // position. With no motion, an offset of (40, -50, 90) from her (0, 0, 110) ends at (40, -50,
    // 200). Her own rotation is not applied, so this holds only while she stands at heading 0.
    const zyn::Vector3 moved = zyn::QuaternionRotate(rig.player->animTargetRotation, t);
    const zyn::Vector3& p = rig.player->animTargetPosition;
    const zyn::Vector3& at = rig.hero->position;
    return {at.x + p.x + moved.x, at.y + p.y + moved.y, at.z + p.z + moved.z, 0.0f};
  }
  /// The start rotation followed by `q`.
  zyn::Quaternion EndRotation(const zyn::Quaternion& q) const {
    zyn::Quaternion end;
    zyn::QuaternionMultiply(&end, rig.player->animTargetRotation, q);
    return end;
  }

  // Members are built in this order and destroyed in reverse, so the clips exist before the set
  // and outlive it.
  ActivityRig rig;
  test::LoadedClip idle, climb;
  test::PlacedSet set;
  test::ChainSkeleton chain;
  zyn::AnimComponent* animation = nullptr;
};

/// The target with choice 0 holding the rows.
template <typename Target>
Target* Filled(Target* target, std::initializer_list<int16_t> rows) {
  // The rows become successive entries of one choice, not alternatives: the first plays and the
  // rest queue. The target must come in without choices, or this one would not be choice 0.
  zyn::AnimChoiceEntry* choice = zyn::CreateChoiceEntry();
  for (const int16_t row : rows) zyn::AppendToChoice(choice, zyn::MakeSequenceEntry(row));
  target->AddChoice(choice);
  return target;
}

::testing::AssertionResult SameTurn(const zyn::Quaternion& a, const zyn::Quaternion& b) {
  // Compares what the rotations do to the three axes instead of their components, since q and -q
  // are the same turn with opposite signs.
  for (const zyn::Vector3 v : {zyn::Vector3{1, 0, 0, 0}, zyn::Vector3{0, 1, 0, 0}, zyn::Vector3{0, 0, 1, 0}}) {
    if (!Near(zyn::QuaternionRotate(a, v), zyn::QuaternionRotate(b, v), 1e-3f)) return ::testing::AssertionFailure();
  }
  return ::testing::AssertionSuccess();
}

// Takes the quaternion the set itself yields for the row, so the tests need not rebuild it from
// the clip's raw numbers. One row serves for all the climbs because they share the clip.
zyn::Quaternion Authored(const zyn::AnimSetData* set) {
  zyn::Quaternion q;
  zyn::Vector3 t;
  zyn::RowAuthoredRootMotion(set, kRowKind0, &q, &t);
  return q;
}

TEST(TraversalAnimTargetsApply, TheLadderMirrorsTheRiseAcrossAndTheTurnAboutYAndZ) {
  test_climb::LadderMarkups markups({0.0f, 1.0f, 0.0f, 0.0f});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  zyn::Markup ladder = test::MarkupOver(block, 0);
  for (const bool mirrored : {false, true}) {
    LayeredHero h;
    h.rig.player->markup = &ladder;
    const zyn::Quaternion authored = Authored(h.set.Set());
    // Has to come before Apply, which picks the mirrored motion from this flag; by the time Apply
    // returns the flag is clear again.
    h.Mirror(mirrored);
    zyn::LadderRungAlignAnimTarget target;
    Filled(&target, {kRowKind0, kRowKind9});
    target.Apply(h.Layer());

    zyn::Vector3 rung, normal;
    // ASSERT, because the checks below have no use for a rung or normal that was not found.
    ASSERT_TRUE(zyn::Ladder::RungDestination(*h.rig.player, ladder, kAuthoredRise.z, &rung, &normal));
    EXPECT_TRUE(Near(h.rig.player->endPosition, rung, 1e-3f)) << mirrored;
    // She ends up facing against the markup normal: the normal is +y, so she looks along -y.
    const zyn::Quaternion facing = zyn::FacingRotation({0.0f, -1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(SameTurn(h.rig.player->endRotation, facing)) << mirrored;
    // The root motion she plays: across and the turn's y and z the other way when mirrored.
    zyn::Vector3 t = kAuthoredRise;
    zyn::Quaternion q = authored;
    // The start pose is worked back from the rung, so both passes end at the same place and only
    // the start differs. Mirrored, the motion to add is (-3, -4, 60).
    if (mirrored) {
      t.x = -t.x;
      q.y = -q.y;
      q.z = -q.z;
    }
    EXPECT_TRUE(Near(h.EndOfRootMotion(t), rung, 1e-2f)) << mirrored;
    EXPECT_TRUE(SameTurn(h.EndRotation(q), facing)) << mirrored;
    // Choice 0 as the script left it: its first row playing, the second queued, unmirrored.
    EXPECT_EQ(h.Layer().currentRow, kRowKind0);
    // Two rows went into the choice and one has been taken to play.
    EXPECT_EQ(zyn::QueuedEntries(h.Layer()), 1u);
    EXPECT_FALSE(h.PlayedMirrored());
    EXPECT_EQ(target.ChoiceCount(), 1u) << "the target keeps its choices";
  }
}

TEST(TraversalAnimTargetsApply, ThePoleMirrorsOnlyTheRiseAcrossAndStopsJustShortOfItsFarEnd) {
  test_climb::LadderMarkups markups({0.0f, 1.0f, 0.0f, 0.0f});
  test::MarkupDataBlock block({{0, -30, 0, 0}, {0, -30, 100, 0}}, 5);
  zyn::Markup pole = test::MarkupOver(block, 0);
  struct Case {
    float herZ;
    bool mirrored;
    float parameter;  // the rise carries her down the pole's frame: to z = herZ - 60
  };
  // The pole runs from z 0 to z 100, so the parameter is (herZ - 60) / 100: 110 gives 0.5, while
  // 160 gives 1.0 and 200 gives 1.4, both held to the end parameter.
  const Case cases[] = {
      {110.0f, false, 0.5f},
      {110.0f, true, 0.5f},
      {160.0f, false, zyn::kPoleEndParameter},  // exactly at the end
      {200.0f, true, zyn::kPoleEndParameter},   // beyond it
  };
  for (const Case& c : cases) {
    LayeredHero h;
    h.rig.hero->position.z = c.herZ;
    // The pole is read from her candidate target, whereas the ladder test sets the markup she is
    // already on.
    h.rig.player->candidateTarget.markup = &pole;
    h.Mirror(c.mirrored);
    zyn::VPoleAttachGroundAnimTarget target(h.rig.sc);
    Filled(&target, {kRowKind0});
    target.Apply(h.Layer());
    EXPECT_FLOAT_EQ(h.rig.player->attachParameter, c.parameter) << c.herZ;
    // Half-way is z 50. The end cases are compared with the full 100, as the end parameter falls
    // short of it by less than the tolerance.
    const zyn::Vector3 d = {0.0f, -30.0f, c.parameter == 0.5f ? 50.0f : 100.0f, 0.0f};
    zyn::Vector3 t = kAuthoredRise;
    if (c.mirrored) t.x = -t.x;
    EXPECT_TRUE(Near(h.EndOfRootMotion(t), d, 1e-2f)) << c.herZ << " mirrored " << c.mirrored;
    // The turn is the authored one, mirrored or not: her start turn then it gives the frame's.
    zyn::Quaternion frame;
    // The expected turn comes from the attach frame in the ledge state, read after Apply.
    frame.FromMatrix(zyn::GetLedgeState(h.rig.sc)->attachFrame);
    EXPECT_TRUE(SameTurn(h.EndRotation(Authored(h.set.Set())), frame)) << c.herZ;
    EXPECT_EQ(h.Layer().currentRow, kRowKind0);
  }
}

struct AirGrab {
  zyn::Vector3 normal;
  zyn::Vector3 offset;
};

// The destination and reaches are fixed, so cases differ only in normal, offset and row. The
// target is built with the hero's state control, so callers declare it after the hero and it is
// destroyed first.
std::unique_ptr<zyn::PrimAirAttachAnimTarget> AirTarget(LayeredHero& h, const AirGrab& grab, int16_t row) {
  auto target = std::make_unique<zyn::PrimAirAttachAnimTarget>(
      grab.normal, zyn::Vector3{40.0f, -50.0f, 200.0f, 0.0f}, zyn::Vector3{0.0f, -1.0f, 0.0f, 0.0f}, grab.offset,
      20.0f, 40.0f, 10.0f, 0.25f, 1, h.rig.sc);
  Filled(target.get(), {row});
  return target;
}

TEST(TraversalAnimTargetsApply, AirGrabBlendsFollowTheTraversalKind) {
  // Every markup normal points to her right (heading 0): a full lateral grab, mirrored.
  test_climb::LadderMarkups markups({-1.0f, 0.0f, 0.0f, 0.0f});
  test::MarkupDataBlock block({{0, -30, 200, 0}, {0, -30, 300, 0}});
  block.Data().frameBits = 1u << 22;  // markup flag 22: grab along the normal
  zyn::Markup bar = test::MarkupOver(block, 0);
  const AirGrab up = {{0.0f, 1.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 10.0f, 0.0f}};
  const AirGrab level = {{0.0f, 1.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f, 0.0f}};
  const AirGrab facingRight = {{-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -5.0f, -20.0f, 0.0f}};
  // A vertical of -99 marks a case whose vertical input is not checked.
  struct Case {
    const char* what;
    int16_t row;
    const AirGrab* grab;
    bool layerMirrored;
    float vertical, lateral;
    bool playedMirrored;
  };
  // For kind 9, an offset 10 up over a reach of 20 gives 0.5, and 5 sideways over 10 gives -0.5.
  // For kind 11, level gives 0.25; 20 below is half of the 40 passed in, and halves that to 0.125.
  // Kind 9 is run with the layer mirrored and unmirrored to show that the layer's flag does not
  // carry over.
  const Case cases[] = {
      {"kind 0", kRowKind0, &up, true, 0.0f, 0.0f, true},
      {"kind 9 above", kRowKind9, &up, true, 0.5f, -0.5f, false},  // 10 / reach up; -(L . offset) / side
      {"kind 9 level", kRowKind9, &level, false, 0.0f, -0.5f, false},
      {"kind 30", kRowKind30, &level, false, -99.0f, 1.0f, true},   // the grab's side mirrors
      {"kind 35", kRowKind35, &level, false, -99.0f, -1.0f, false},  // blends to the other side instead
      {"kind 11 level", kRowKind11, &level, false, 0.25f, 0.5f, false},
      {"kind 11 below, facing right", kRowKind11, &facingRight, false, 0.125f, 0.5f, true},
  };
  for (const Case& c : cases) {
    LayeredHero h;
    h.rig.player->candidateTarget.markup = &bar;
    h.rig.SetBool(zyn::PrimAirAttachAnimTarget::kEntryLateralBlend, true);
    // The vertical switch stays off although vertical inputs are expected: the lateral switch
    // alone is enough for both to be written.
    h.rig.SetBool(zyn::PrimAirAttachAnimTarget::kEntryVerticalBlend, false);
    h.Mirror(c.layerMirrored);
    auto target = AirTarget(h, *c.grab, c.row);
    target->Apply(h.Layer());
    if (c.vertical != -99.0f) {
      EXPECT_FLOAT_EQ(h.Layer().blendX, c.vertical) << c.what;
    }
    EXPECT_FLOAT_EQ(h.Layer().blendY, c.lateral) << c.what;
    if (c.row != kRowKind30 && c.row != kRowKind35) {
      EXPECT_FLOAT_EQ(h.Layer().blendZ, 0.0f) << c.what;
    }
    EXPECT_EQ(h.Layer().currentRow, c.row) << c.what;
    EXPECT_EQ(h.PlayedMirrored(), c.playedMirrored) << c.what;
    EXPECT_TRUE(Near(h.rig.player->endPosition, {40.0f, -50.0f, 200.0f, 0.0f})) << c.what;
  }
}

TEST(TraversalAnimTargetsApply, AirGrabWithBothBlendsOffLeavesTheInputsAndPlaysChoiceZeroAsItStands) {
  LayeredHero h;
  h.Mirror(true);
  auto target = AirTarget(h, {{-1.0f, 0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 10.0f, 0.0f}}, kRowKind11);
  target->Apply(h.Layer());
  // The inputs already stand at 0.5 before Apply, so this value means they were not written.
  EXPECT_FLOAT_EQ(h.Layer().blendX, 0.5f);
  EXPECT_FLOAT_EQ(h.Layer().blendY, 0.5f);
  EXPECT_FLOAT_EQ(h.Layer().blendZ, 0.5f);
  EXPECT_EQ(h.Layer().currentRow, kRowKind11);
  EXPECT_FALSE(h.PlayedMirrored()) << "the request as the script left it";
  // Placed with no root motion: the start pose is the destination itself.
  EXPECT_TRUE(Near(h.EndOfRootMotion({}), {40.0f, -50.0f, 200.0f, 0.0f}, 1e-3f));
}

TEST(TraversalAnimTargetsApply, ATargetWithoutARequestInChoiceZeroPlacesNothingAndPlaysNothing) {
  test_climb::LadderMarkups markups({0.0f, 1.0f, 0.0f, 0.0f});
  test::MarkupDataBlock ladderBlock = test_climb::LadderBlock();
  zyn::Markup ladder = test::MarkupOver(ladderBlock, 0);
  test::MarkupDataBlock poleBlock({{0, -30, 0, 0}, {0, -30, 100, 0}}, 5);
  zyn::Markup pole = test::MarkupOver(poleBlock, 0);
  // The first pass has no choice at all, the second a choice 0 with no entries; both must count as
  // no request.
  for (const bool emptyChoice : {false, true}) {
    LayeredHero h;
    h.rig.player->markup = &ladder;
    h.rig.player->candidateTarget.markup = &pole;
    // With both blend switches off the air target leaves the inputs alone anyway, so one is turned
    // on to make the blend check below mean something.
    h.rig.SetBool(zyn::PrimAirAttachAnimTarget::kEntryVerticalBlend, true);
    // Recognisable values that match none of the targets' destinations, so a placement by any of
    // the three would show.
    const zyn::Vector3 start = {1.0f, 2.0f, 3.0f, 0.0f};
    h.rig.player->animTargetPosition = start;
    h.rig.player->endPosition = start;
    h.rig.player->attachParameter = 0.25f;
    zyn::LadderRungAlignAnimTarget ladderTarget;
    zyn::VPoleAttachGroundAnimTarget poleTarget(h.rig.sc);
    zyn::PrimAirAttachAnimTarget airTarget({0, 1, 0, 0}, {9, 9, 9, 0}, {0, -1, 0, 0}, {0, 0, 10, 0}, 20.0f, 40.0f,
                                           10.0f, 0.25f, 1, h.rig.sc);
    // The three run one after another on the same hero and layer, so the checks after the loop
    // cover them together.
    zyn::AnimTarget* targets[] = {&ladderTarget, &poleTarget, &airTarget};
    const int16_t playing = h.Layer().currentRow;
    for (zyn::AnimTarget* target : targets) {
      if (emptyChoice) target->AddChoice(zyn::CreateChoiceEntry());
      target->Apply(h.Layer());
    }
    EXPECT_TRUE(Near(h.rig.player->animTargetPosition, start)) << emptyChoice;
    EXPECT_TRUE(Near(h.rig.player->endPosition, start)) << emptyChoice;
    EXPECT_FLOAT_EQ(h.rig.player->attachParameter, 0.25f) << emptyChoice;
    EXPECT_FLOAT_EQ(h.Layer().blendX, 0.5f) << emptyChoice;
    EXPECT_EQ(h.Layer().currentRow, playing) << "still what played before";
    // The row check alone would miss a request that was queued but not yet playing.
    EXPECT_FALSE(h.Layer().queueRunning);
    EXPECT_EQ(zyn::QueuedEntries(h.Layer()), 0u);
  }
}

TEST(TraversalAnimTargetsApply, TheGrabDirectionChoosesTheMirrorAndTheLateralShare) {
  struct Case {
    const char* what;
    zyn::Vector3 normal;
    uint32_t frameBits;
    float lateral;
    bool mirror;
  };
  // Facing -y, her back is +y and her right is -x. The share is the angle from her back over 90
  // degrees: 45 gives 0.5 and 90 gives 1. The second normal is about 8 degrees off, which would
  // give 0.09, but that near her back it counts as 0.
  const Case cases[] = {
      {"straight behind her", {0.0f, 1.0f, 0.0f, 0.0f}, 1u << 22, 0.0f, false},
      {"within 9 degrees of her back", {-0.14f, 0.99f, 0.0f, 0.0f}, 1u << 22, 0.0f, false},
      {"to her right", {-1.0f, 0.0f, 0.0f, 0.0f}, 1u << 22, 1.0f, true},
      {"to her left, half-way", {0.7071068f, 0.7071068f, 0.0f, 0.0f}, 1u << 22, 0.5f, false},
      {"of no listed kind: her back", {-1.0f, 0.0f, 0.0f, 0.0f}, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    LayeredHero h;
    // The layer asks for a mirror in each case, so a false result shows the choice came from the
    // grab direction.
    h.Mirror(true);
    test_climb::LadderMarkups markups(c.normal);
    test::MarkupDataBlock block({{0, -30, 200, 0}, {0, -30, 300, 0}});
    block.Data().frameBits = c.frameBits;
    zyn::Markup markup = test::MarkupOver(block, 0);
    // Starts outside the range of expected shares, so a result left unwritten fails the check.
    float lateral = -1.0f;
    EXPECT_EQ(zyn::ChooseAirAttachMirror(h.Layer(), *h.rig.player, &markup, &lateral), c.mirror) << c.what;
    EXPECT_NEAR(lateral, c.lateral, 1e-3f) << c.what;
  }
  LayeredHero h;
  float lateral = -1.0f;
  h.Mirror(true);
  EXPECT_TRUE(zyn::ChooseAirAttachMirror(h.Layer(), *h.rig.player, nullptr, &lateral)) << "without a markup: the layer's";
  EXPECT_FLOAT_EQ(lateral, 0.0f);
  // The flag is tried both ways, since one answer alone could be a constant.
  h.Mirror(false);
  EXPECT_FALSE(zyn::ChooseAirAttachMirror(h.Layer(), *h.rig.player, nullptr, &lateral));
}

}  // namespace traversal_anim_targets_apply_test

// The jump commits: take-off kinds, attach offsets, the two flight velocities, the jump query,
// the commit of a search result with and without authority, the free jump, the re-aim and the
// damped support velocity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/traversal/search/JumpCommit.h"
#include "tests/game/player/QuietPlayerServices.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace jump_commit_test {

// The z of her force table's gravity slot (0 while the slot is off).
float GravityOf(const zyn::Player& player) {
  return player.forceTable.GetForce(zyn::PlayerForceTable::kGravitySlot, zyn::PlayerForceTable::kFrameWorld).z;
}

using zyn::Vector3;

// The four take-off values differ so that an expected number names the branch that chose it. The
// limit 7.9 has a fraction to show truncation, and damping factors of 1.0 change nothing. Two
// tests edit this text by searching for "control definition" and for the damping lines, so those
// strings must stay as they are.
constexpr const char* kPlayer = R"(id 12
record player
player take-off-default 11
player take-off-moving 22
player take-off-flagged 33
player take-off-grab 44
player jump-search-limit 7.9
player support-damp-along 1.0
player support-damp-across 1.0
player support-damp-move-along 1.0
player support-damp-move-across 1.0
player support-damp-vertical 1.0
control definition default=0
control state
)";

/// A markup of a type with a flag word.
struct TestMarkup {
  TestMarkup(uint8_t type, uint32_t flags) {
    data.type = type;
    // The markup points into this same object, so a TestMarkup must stay where it was built and
    // outlive each record that holds its markup.
    markup.data = &data;
    markup.flags = flags;
  }
  zyn::MarkupData data{};
  zyn::Markup markup;
};

// Compares x, y and z only; a test that cares about w has to check it separately.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(JumpCommit, TheTakeOffKindFollowsTheTargetKindThenTheFlagsThenTheType) {
  struct Case {
    const char* what;
    uint8_t type;
    uint32_t flags;
    int32_t targetKind;
    int32_t climbOut;
    uint32_t movingAttach;
    int32_t expected;
  };
  // Several rows meet two rules at once to fix their order. A ledge alone gives 44, but with flag
  // 0x10000 it gives 33, and with target kind 5 it gives 22. The last two rows differ only in the
  // platform attach word, which alone turns 44 into 22.
  const Case cases[] = {
      {"a plain markup", 5, 0, 0, 0, 0, 11},
      {"a ledge", 1, 0, 0, 0, 0, 44},
      {"a zipline", 7, 0, 0, 0, 0, 44},
      {"a ledge flagged 0x10000: the flag comes first", 1, 0x10000, 0, 0, 0, 33},
      {"a target of kind 5", 1, 0, 5, 0, 0, 22},
      {"a markup flagged 0x800000", 9, 0x800000, 0, 0, 0, 22},
      {"a moving ledge climbed out of onto a platform", 1, 0x40000000, 2, 2, 1, 22},
      {"a moving ledge without the platform", 1, 0x40000000, 2, 2, 0, 44},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps one row's target kind, climb-out code and attach word from
    // reaching the next.
    test::PlayerStateControlRig p(kPlayer);
    TestMarkup m(c.type, c.flags);
    p.player->candidateTarget.targetKind = c.targetKind;
    p.player->ledgeClimbOutCode = c.climbOut;
    p.player->movingPlatformAttach = c.movingAttach;
    EXPECT_EQ(zyn::GetTakeOffKind(*p.player, &m.markup), c.expected) << c.what;
  }
  test::PlayerStateControlRig p(kPlayer);
  // No markup at all takes the default kind.
  EXPECT_EQ(zyn::GetTakeOffKind(*p.player, nullptr), 11);
  TestMarkup ledge(1, 0);
  p.player->candidateTarget.markup = &ledge.markup;
  EXPECT_EQ(zyn::GetCandidateTakeOffKind(*p.player), 44);
  // The markup pointer still leads to the ledge, but an owner handle that no longer resolves makes
  // the candidate count as having no markup, so the answer drops from 44 to the default 11.
  p.player->candidateTarget.markupOwner = {77, 7777};  // an owner that is gone
  EXPECT_EQ(zyn::GetCandidateTakeOffKind(*p.player), 11);
  // Kinds 17 and 18 sit on either side of a boundary between the two answers.
  EXPECT_TRUE(zyn::IsNotConstrainedGroundKind(17));
  EXPECT_FALSE(zyn::IsNotConstrainedGroundKind(18));
}

// Bit 0 of the tuning flags changes what a case means: case 1 gives the stored offset with the bit
// and the velocity without it. The sums add by component: case 4 is (1, 2, 3) + (2, -4, 6) = (3,
// -2, 9), while case 5 drops the velocity's z and gives (3, -2, 3).
TEST(JumpCommit, TheAttachOffsetByCase) {
  struct Case {
    const char* what;
    uint32_t flags;
    int32_t attachCase;
    Vector3 expected;
  };
  // Tuning offset (1, 2, 3); stored offset (7, 8, 9); body velocity (1, 2, 3) scaled by 2 with
  // y flipped: (2, -4, 6); attach direction (0, 0.6, -0.8) pointing down, negated.
  const Case cases[] = {
      {"bit 0, case 7: the tuning offset", 1, 7, {1, 2, 3, 0}},
      {"bit 0, case 1: the stored offset", 1, 1, {7, 8, 9, 0}},
      {"bit 0, case 2 without a tracked matrix: the tuning offset", 1, 2, {1, 2, 3, 0}},
      {"bit 0, case 6 on a downward direction", 1, 6, {0, 2 * 0.6f, 2 * 0.8f, 0}},
      {"bit 0, case 4: tuning plus velocity", 1, 4, {3, -2, 9, 0}},
      {"bit 0 clear, case 5: tuning plus flat velocity", 0, 5, {3, -2, 3, 0}},
      {"bit 0 clear, case 3: the velocity", 0, 3, {2, -4, 6, 0}},
      {"bit 0 clear, case 1: the velocity", 0, 1, {2, -4, 6, 0}},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kPlayer);
    zyn::MarkupKindTuning tuning{};
    tuning.flags = c.flags;
    tuning.offset[0] = 1;
    tuning.offset[1] = 2;
    tuning.offset[2] = 3;
    zyn::TraversalTargetRecord record;
    record.attachOffset = {7, 8, 9, 0};
    // Given in the world frame; the expected values carry it with y negated and scaled by 2.
    p.player->forceTable.SetBodyVelocity({1, 2, 3, 0}, zyn::PlayerForceTable::kFrameWorld, "test");
    p.player->supportVelocityScale = 2.0f;
    // Case 6 expects the negated direction (0, -0.6, 0.8) with its y flipped, at length 2: (0,
    // 1.2, 1.6).
    p.player->attachDirection = {0, 0.6f, -0.8f, 0};
    Vector3 out = {};
    EXPECT_TRUE(zyn::ComputeAttachOffset(*p.player, record, tuning, c.attachCase, &out));
    ExpectNear(out, c.expected, c.what);
  }
}

// Case 2 follows the tracked matrix's motion over the last frame only when its speed is above
// 1.0: exactly 1.0 keeps the tuning offset.
TEST(JumpCommit, TheTrackedMatrixCaseTakesItsVelocityOnlyAboveOne) {
  std::string source = kPlayer;
  // The line has to land inside the player record, so it goes in just ahead of the control
  // definition.
  source.insert(source.find("control definition"), "player tracked-matrix 1\n");
  for (const float moved : {1.0f, 3.0f}) {
    test::PlayerStateControlRig p(source.c_str());
    zyn::TransformComponent* transform = zyn::TransformComponent::Create(*p.hero);
    ASSERT_NE(transform, nullptr);
    // Two matrices are needed because the player source tracks index 1.
    transform->AllocateMatrices(2, true);
    transform->previous[1].m[3][0] = 10.0f;
    transform->current[1].m[3][0] = 10.0f + moved;
    // With a step of 1.0 the distance moved is also the speed: from 10 to 13 gives 3, and from 10
    // to 11 gives exactly 1.0.
    p.rig.clock.step = 1.0f;
    zyn::MarkupKindTuning tuning{};
    tuning.flags = zyn::MarkupKindTuning::kCaseChoosesOffset;
    // The tuning offset points along y and the motion along x, so the result shows which of the
    // two was taken.
    tuning.offset[1] = 5.0f;
    Vector3 out = {};
    zyn::ComputeAttachOffset(*p.player, zyn::TraversalTargetRecord{}, tuning, 2, &out);
    ExpectNear(out, moved > 1.0f ? Vector3{3, 0, 0, 0} : Vector3{0, 5, 0, 0}, moved > 1.0f ? "fast" : "exactly 1.0");
    // The transform table is reached through a free function and not through the rig, so the test
    // takes its entry out before the next turn creates another.
    zyn::TransformComponentTable().Remove(transform);
  }
}

// Both setters fill the same two fields, one velocity in the candidate's frame and one in the
// world's. They differ in the frame of the first vector they are given, and the quarter turn makes
// a mix-up of frames visible.
TEST(JumpCommit, FlightVelocitiesFromLocalAndFromWorld) {
  zyn::TraversalTargetRecord record;
  const zyn::Quaternion quarter = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.5707964f);  // x to y
  zyn::SetVelocityFromLocal(record, {1, 2, 3, 0}, {0, 5, 0, 0}, quarter);
  // L' = (1, -2, 3); B^-1 A = (5, 0, 0); B L' = (2, 1, 3).
  ExpectNear(record.candidateVelocity, {6, -2, 3, 0}, "local: candidate frame");
  // The second vector is already in world space and is added as it stands: (0, 5, 0) + (2, 1, 3) =
  // (2, 6, 3).
  ExpectNear(record.worldVelocity, {2, 6, 3, 0}, "local: world");
  // Both inputs are world vectors here. Their sum is (0, 1, 2), and undoing the quarter turn
  // carries y back to x, giving (1, 0, 2).
  zyn::SetVelocityFromWorld(record, {0, 1, 0, 0}, {0, 0, 2, 0}, quarter);
  ExpectNear(record.candidateVelocity, {1, 0, 2, 0}, "world: candidate frame");
  ExpectNear(record.worldVelocity, {0, 1, 2, 0}, "world: world");
}

TEST(JumpCommit, TheQueryTakesTheTuningAndExcludesInOrder) {
  test::PlayerStateControlRig p(kPlayer);
  TestMarkup current(1, 0), last(1, 0), target(1, 0);
  p.player->markup = &current.markup;
  // The exclusion entry stores this as an integer, so 2.7 arrives as 2, the whole part.
  p.player->attachParameter = 2.7f;
  p.player->lastAttachedMarkup = &last.markup;
  zyn::MarkupKindTuning tuning{};
  // A negative limit stands for the player's own, 7.9 in the source, which becomes 7.
  tuning.searchLimit = -1;
  // The tuning holds degrees and the query radians, hence the half pi expected below.
  tuning.searchAngle1 = 90.0f;
  tuning.startHeight = 5.0f;
  tuning.queryFlags = zyn::MarkupKindTuning::kExcludeLastAttached | zyn::MarkupKindTuning::kQueryFlagB |
                      zyn::MarkupKindTuning::kNearZeroGravity;
  // These two flags count only when the retry argument is set, as the second build below shows.
  tuning.reaimFlags = zyn::MarkupKindTuning::kRetryExcludesTarget | zyn::MarkupKindTuning::kRetryExcludesLastAttached;
  zyn::JumpQuery q;
  zyn::BuildJumpQuery(*p.player, &q, tuning, {1, 2, 3, 9}, {0, 1, 0, 0}, 0.5f, {10, 20, 30, 0}, 1, &target.markup, 4);
  EXPECT_EQ(q.owner, p.hero);
  ExpectNear(q.start, {10, 20, 35, 0}, "the start lifted by the start height");
  ExpectNear(q.facing, {1, -2, 3, 0}, "facing with y negated");
  // The w of 9 passed in with the facing must not survive into the query.
  EXPECT_EQ(q.facing.w, 0.0f);
  // The near-zero gravity flag replaces the player's gravity with a tiny downward value.
  EXPECT_EQ(q.gravity, -0.001f);
  EXPECT_NEAR(q.searchAngle1, 1.5707964f, 1e-6f);
  EXPECT_EQ(q.searchLimit, 7) << "a negative limit takes the player's, truncated";
  EXPECT_EQ(q.flagA, 0);
  EXPECT_EQ(q.flagB, 1);
  EXPECT_EQ(q.callerWord, 4);
  // The order is the current markup, the last attached one, then the two that the retry adds. The
  // last attached markup is asked for by both flag words and appears twice, so duplicates are
  // kept.
  ASSERT_EQ(q.exclusions.size(), 4u);
  EXPECT_EQ(q.exclusions[0].markup, &current.markup);
  EXPECT_EQ(q.exclusions[0].parameter, 2);
  EXPECT_EQ(q.exclusions[1].markup, &last.markup);
  EXPECT_EQ(q.exclusions[2].markup, &target.markup);
  EXPECT_EQ(q.exclusions[3].markup, &last.markup);

  // The same query object is filled again, so the empty list also proves that the four earlier
  // exclusions are cleared. The re-aim flags are still set but have no effect without a retry.
  tuning.queryFlags = zyn::MarkupKindTuning::kKeepCurrentTarget;
  zyn::BuildJumpQuery(*p.player, &q, tuning, {}, {}, 0.0f, {}, 0, &target.markup, 0);
  EXPECT_TRUE(q.exclusions.empty()) << "no retry, the current target kept, the last one not excluded";
  // A gravity slot that reads zero falls back to a fixed downward value, so the query is never
  // left without gravity.
  EXPECT_EQ(q.gravity, GravityOf(*p.player) != 0.0f ? GravityOf(*p.player) : -1.7888844f);
}

// A result whose values differ from those the tests put in a record beforehand, so a field that
// was copied can be told from one that was kept. The two point parts add up to (1, 2, 0).
zyn::JumpSearchResult Result(zyn::Markup* markup) {
  zyn::JumpSearchResult r;
  r.markup = markup;
  r.flightTime = 12.0f;
  r.pointParts[0] = {1, 0, 0, 0};
  r.pointParts[1] = {0, 2, 0, 0};
  r.parameter = 0.25f;
  r.targetKind = 4;
  r.heading = 0.0f;
  r.attachNodeDifference = 3.5f;
  r.distanceFromGround = 6.5f;
  r.grabOffset = {0, 0, 1, 0};
  r.placementA.position = {1, 1, 1, 0};
  r.placementB.position = {2, 2, 2, 0};
  return r;
}

// Authority decides only about the target itself: markup, target kind, parameter and point. The
// previous kind, jump kind, tuning pointer, swapped placements, grab offset and the two published
// variables are written either way.
TEST(JumpCommit, ACommitWithAuthorityTakesTheResultAndWithoutItKeepsTheTarget) {
  for (const bool authority : {true, false}) {
    test::PlayerStateControlRig p(kPlayer, authority ? 0 : 9);
    TestMarkup old(1, 0), found(4, 0);
    zyn::TraversalTargetRecord& record = p.player->candidateTarget;
    record.markup = &old.markup;
    record.targetKind = 9;
    record.parameter = 0.75f;
    zyn::MarkupKindTuning tuning{};
    tuning.queryFlags = zyn::MarkupKindTuning::kPublishMarkupVariables;
    zyn::JumpSearchResult result = Result(&found.markup);
    // Negative means no flight time was given, so the 4.0 in the record has to stay even with
    // authority.
    result.flightTime = -1.0f;
    record.flightTime = 4.0f;
    zyn::SetFromJumpResult(*p.player, record, result, {0, 0, 1, 0}, {0, 0, 0, 0}, nullptr, &tuning);
    const char* what = authority ? "with authority" : "without authority";
    EXPECT_EQ(record.markup, authority ? &found.markup : &old.markup) << what;
    EXPECT_EQ(record.targetKind, authority ? 4 : 9) << what;
    EXPECT_EQ(record.parameter, authority ? 0.25f : 0.75f) << what;
    ExpectNear(record.point, authority ? Vector3{1, 2, 0, 0} : Vector3{}, what);
    EXPECT_EQ(record.flightTime, 4.0f) << "a negative flight time leaves it";
    // The kind the record held before the commit is remembered even when the record then keeps it.
    EXPECT_EQ(p.Controller(0).previousTargetKind, 9) << what;
    EXPECT_EQ(record.jumpKind, zyn::TraversalTargetRecord::kJumpKindCommitted) << what;
    // The record keeps the tuning's address and not a copy, so the tuning must live as long as the
    // record is read.
    EXPECT_EQ(record.jumpRecord, &tuning) << what;
    ExpectNear(record.placementA.position, {2, 2, 2, 0}, "the placements swap");
    ExpectNear(record.placementB.position, {1, 1, 1, 0}, "the placements swap");
    ExpectNear(p.player->grabOffset, {0, 0, 1, 0}, what);
    EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "markup_attachrnodediff").GetFloat(), 3.5f) << what;
    EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "markup_attachdistfromground").GetFloat(), 6.5f) << what;
  }
}

TEST(JumpCommit, ACommitKeepsALiveSupportAndAStaleOneAsItWas) {
  test::PlayerStateControlRig p(kPlayer);
  zyn::Instance& platform = p.rig.world.Add(802);
  zyn::TraversalTargetRecord record;
  // This old handle belongs to no instance in the rig, yet it is kept: a stale incoming support
  // leaves the record's own support alone without checking it.
  record.support = {{5, 55}, 3};
  const zyn::JumpSearchResult result = Result(nullptr);
  const zyn::SupportReference stale{{90, 9090}, 1};
  zyn::SetFromJumpResult(*p.player, record, result, {}, {}, &stale, nullptr);
  EXPECT_EQ(record.support.handle, (zyn::InstanceHandle{5, 55}));
  const zyn::SupportReference live{platform.handle, 2};
  zyn::SetFromJumpResult(*p.player, record, result, {}, {}, &live, nullptr);
  EXPECT_EQ(record.support.handle, platform.handle);
  EXPECT_EQ(record.support.matrixIndex, 2);
  // A null support clears the record, unlike a stale one, which changes nothing.
  zyn::SetFromJumpResult(*p.player, record, result, {}, {}, nullptr, nullptr);
  EXPECT_FALSE(record.support.handle.IsSet());
  zyn::SetFreeJump(*p.player, record, result, 0.0f, {}, {}, &stale, false);
  EXPECT_FALSE(record.support.handle.IsSet()) << "a free jump drops a stale support";
  // The free jump takes the matrix index from the stale reference even though it drops the handle.
  EXPECT_EQ(record.support.matrixIndex, 1);
}

/// A search whose answer the test scripts.
class ScriptedSearch final : public test::QuietJumpSearch {
 public:
  bool FindJumpTarget(zyn::Instance&, const zyn::JumpQuery& query, zyn::JumpSearchResult& result) override {
    exclusionsSeen = query.exclusions.size();
    if (!finds) return false;
    // Overwrites the whole result, so anything the caller filled in before the search is lost.
    result = found;
    return true;
  }
  void SolveJumpFlight(zyn::Instance&, zyn::JumpSearchResult& result, const Vector3&, const Vector3&,
                       const zyn::MarkupKindTuning*) override {
    // Sets only the flight velocity and leaves the scripted result otherwise as found.
    result.flight.velocity = {0, -3, 4, 0};
    ++solved;
  }
  bool IsJumpPathBlocked(const zyn::JumpFlight&, zyn::Instance&, const Vector3&, bool) override { return blocked; }
  void RefreshTarget(zyn::Instance&) override { ++refreshed; }
  void DropTarget(zyn::Instance&) override { ++dropped; }
  void AcquireTarget(zyn::Instance&, const Vector3&) override { ++acquired; }
  Vector3 GetSupportVelocity(zyn::Instance&, const zyn::SupportReference&) override { return support; }

  bool finds = true;
  bool blocked = false;
  zyn::JumpSearchResult found;
  Vector3 support = {};
  size_t exclusionsSeen = 0;
  int solved = 0;
  int refreshed = 0;
  int dropped = 0;
  int acquired = 0;
};

// A target is committed only when the search finds one and its path is clear. On failure the retry
// argument decides: a first attempt turns into a free jump, while a retry returns false and leaves
// the candidate as it was.
TEST(JumpCommit, TheReaimCommitsAFoundUnblockedTargetAndOtherwiseFallsBack) {
  struct Case {
    const char* what;
    bool finds;
    bool blocked;
    bool retry;
    bool committed;
    bool freeJump;
  };
  const Case cases[] = {
      {"found and clear", true, false, false, true, false},
      {"found but blocked, no retry: a free jump", true, true, false, false, true},
      {"nothing, no retry: a free jump", false, false, false, false, true},
      {"nothing on a retry: the candidate is left", false, false, true, false, false},
      {"blocked on a retry: the candidate is left", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kPlayer);
    ScriptedSearch search;
    // Declared after the search it installs, so it is destroyed first and the slot never points at
    // a dead search.
    const zyn::ScopedService<zyn::PlayerJumpSearch> use(zyn::PlayerJumpSearchSlot(), search);
    TestMarkup found(1, 0), before(1, 0);
    search.finds = c.finds;
    search.blocked = c.blocked;
    search.found = Result(&found.markup);
    zyn::TraversalTargetRecord& candidate = p.player->candidateTarget;
    candidate.markup = &before.markup;
    // Different from both the free jump's 0 and the scripted 12, so the final value tells which
    // path ran.
    candidate.flightTime = 8.0f;
    zyn::MarkupKindTuning tuning{};
    Vector3 velocity = {1, 1, 1, 0};
    const bool result = zyn::ReaimJump(*p.player, tuning, velocity, {}, 0.0f, {}, c.retry, nullptr);
    EXPECT_EQ(result, c.committed) << c.what;
    if (c.committed) {
      EXPECT_EQ(candidate.markup, &found.markup) << c.what;
      // The scripted result says kind 4, so the 0 shows that the re-aim sets the kind itself.
      EXPECT_EQ(candidate.targetKind, 0) << "the re-aim's result is of kind 0";
      // The solved flight is (0, -3, 4) in the world; at heading 0 its y is negated, and it
      // replaces the (1, 1, 1) passed in.
      ExpectNear(velocity, {0, 3, 4, 0}, "the velocity in the candidate frame");
    } else if (c.freeJump) {
      EXPECT_EQ(candidate.markup, nullptr) << c.what;
      EXPECT_EQ(candidate.flightTime, 0.0f) << c.what;
      EXPECT_EQ(search.refreshed, 1) << c.what;
      // With no attach point to measure from, both variables get far-off values of opposite sign.
      EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "markup_attachrnodediff").GetFloat(), -1000.0f);
      EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "markup_attachdistfromground").GetFloat(), 1000.0f);
    } else {
      EXPECT_EQ(candidate.markup, &before.markup) << c.what;
      EXPECT_EQ(candidate.flightTime, 8.0f) << c.what;
      // The refresh belongs to the free jump, so a failed retry must not trigger it.
      EXPECT_EQ(search.refreshed, 0) << c.what;
    }
  }
}

TEST(JumpCommit, TheSupportVelocityIsDroppedUpToLengthOneAndDampedByTheTuning) {
  ScriptedSearch search;
  const zyn::ScopedService<zyn::PlayerJumpSearch> use(zyn::PlayerJumpSearchSlot(), search);
  {
    test::PlayerStateControlRig p(kPlayer);
    // The limit is inclusive: a length of exactly 1.0 still counts as no support motion.
    search.support = {1, 0, 0, 0};
    EXPECT_TRUE(zyn::GetDampedSupportVelocity(*p.player, {}, 0.0f, {}, true).IsZero()) << "length exactly 1.0";
    search.support = {3, 4, 2, 0};
    ExpectNear(zyn::GetDampedSupportVelocity(*p.player, {}, 0.0f, {0, 1, 0, 0}, true), {3, 4, 2, 0},
               "factors of 1.0 leave it");
    ExpectNear(zyn::GetDampedSupportVelocity(*p.player, {}, 0.0f, {}, false), {3, 4, 2, 0}, "no damping asked");
  }
  // Along the heading (0: facing -y) by 0.5 squared, the vertical part by 0.5.
  std::string damped = kPlayer;
  // The count 22, like the 25 below, is the length of the text searched for, so it must change
  // along with that text.
  damped.replace(damped.find("support-damp-along 1.0"), 22, "support-damp-along 0.5");
  damped.replace(damped.find("support-damp-vertical 1.0"), 25, "support-damp-vertical 0.5");
  test::PlayerStateControlRig d(damped.c_str());
  // The scripted support is still (3, 4, 2). Facing -y, its y part lies along the heading: 4 * 0.5
  // * 0.5 = 1. The x part lies across and keeps its 3, and the height becomes 2 * 0.5 = 1.
  ExpectNear(zyn::GetDampedSupportVelocity(*d.player, {}, 0.0f, {}, true), {3, 1, 1, 0}, "damped");
}

}  // namespace jump_commit_test

// The interact component: interactions found by character type and id (groups through the NPC
// layer), at most eight of them, enabling and timers, user slots and their keys, the alignment
// of a user standing on the point, the ground probe past a character, the owner's interpolated
// move (at once for a duration of 0, through its ragdoll when it has a built one),
// and the advertise query with its denial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "platform/processor/PortableMath.h"
#include "game/components/interact/CarryInteraction.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "tests/game/components/interact/InteractFixtures.h"
#include "tests/game/physics/components/ComponentFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/RayWorld.h"

namespace interact_test {

// Drives interact components directly through small worlds built per test. A test fills packer
// contents, the fixture's Object writes them into a placed block and creates a component on it,
// and the test then calls the component and reads its public fields. The two section tests skip
// the component and hand the placed block straight to InteractBlockFits. What the component asks
// of its surroundings (groups, clock, scripts) is set on the fixture's fakes before the call that
// reads it. Nothing ticks by itself: Update runs only where a test calls it, once per frame of
// movement.
class InteractComponentTest : public InteractWorld {
 protected:
  // The order matters, because callers expect positions 0, 1 and 2, not the ids 5, 6 and 9.
  // Position 1 is the one with an empty type list and a disabled start, and the negative type at
  // position 2 names a group, not a character type.
  static packer::InteractBlockContents ThreeInteractions() {
    packer::InteractBlockContents contents;
    contents.interactions = {{.id = 5, .startsDisabled = false, .characterTypes = {7, 8}},
                             {.id = 6, .startsDisabled = true, .characterTypes = {}},
                             {.id = 9, .startsDisabled = false, .characterTypes = {-3}}};
    return contents;
  }
};

TEST_F(InteractComponentTest, FindsInteractionsByTypeIdAndGroup) {
  // The fake looks up the exact pair of group and type, so only type 40 belongs to group -3, and
  // type 41 falls through.
  services.groups[{-3, 40}] = true;
  zyn::InteractComponent& lever = Object(1, 0.0f, 0.0f, ThreeInteractions());
  struct Case {
    int32_t type;
    uint32_t id;
    // Position in the component's list, or -1 when nothing matches.
    int32_t found;
  } cases[] = {
      {7, 0, 0},   // listed type, any id
      {40, 0, 1},  // the empty list takes every type
      {40, 9, 2},  // through group -3
      {41, 9, -1}, // in no group
      {8, 6, 1},   {8, 5, 0}, {8, 4, -1},
  };
  // The first match wins: type 40 with id 0 would also fit position 2 through its group, but
  // position 1 comes earlier. An id narrows the search further, so type 8 gives position 0 for id
  // 5 and position 1 for id 6. Position 1 is found while still disabled, so finding an interaction
  // does not mean it may be used.
  for (const Case& c : cases) EXPECT_EQ(lever.FindInteraction(c.type, c.id), c.found) << c.type << "/" << c.id;
  EXPECT_FALSE(lever.IsInteractionEnabled(1)) << "starts disabled";
  lever.SetInteractionEnabled(1, true);
  EXPECT_TRUE(lever.IsInteractionEnabled(1));
  lever.SetInteractionEnabled(8, false);  // out of range: nothing
  // With interaction 1 enabled no bit should remain, so a stray bit set by the call for position 8
  // would show here.
  EXPECT_EQ(lever.disabledMask, 0u);
}

TEST_F(InteractComponentTest, ACarryInteractionIsWrittenInPlaceAndItsListsMustLieInTheSection) {
  packer::InteractBlockContents contents;
  packer::CarryContents carry;
  carry.pickupFlags = zyn::CarryInteraction::kRunToObject;
  carry.pickupReach = 120.0f;
  carry.throwBandMax = 700.0f;
  carry.pickupAnimations = {601};
  carry.throwAnimations = {602, 603};
  carry.pickupPoints = {{0, 3}, {0, 4}};
  carry.attachSegments = {{0, 12}};
  carry.assignments = {{.name = "npc_carries_crate", .scope = 2, .kind = 0, .value = {.byte = 1}}};
  // The id tells readers that the entry has the carry layout, which the cast below relies on.
  contents.interactions = {{.id = zyn::kCarryInteractionId, .startsDisabled = false, .characterTypes = {}, .carry = carry}};
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendInteractBlock(layout, contents);
  ::test::PlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << why;
  const auto& read = *reinterpret_cast<const zyn::CarryInteraction*>(&block->interactions[0]);
  EXPECT_EQ(read.pickupFlags, zyn::CarryInteraction::kRunToObject);
  EXPECT_FLOAT_EQ(read.pickupReach, 120.0f);
  EXPECT_FLOAT_EQ(read.throwBandMax, 700.0f);
  ASSERT_EQ(read.throwAnimationCount, 2u);
  EXPECT_EQ(read.throwAnimations.Get()[1], 603);
  ASSERT_EQ(read.PointCount(), 2u);
  EXPECT_EQ(read.pickupPoints.Get()[1].marker, 4);

  ASSERT_EQ(read.AttachSegmentCount(), 1u);
  EXPECT_EQ(read.attachSegments.Get()[0].segment, 12);
  ASSERT_EQ(read.AssignmentCount(), 1u);

  // A count that runs past the section is refused, not read; so is a name that does.
  auto& writable = const_cast<zyn::CarryInteraction&>(read);  // the placed copy is the test's own
  // Restored after every spoiler, so that each refusal has exactly one cause.
  const zyn::CarryInteraction kept = writable;
  const zyn::StoredVariableAssignment assignment = read.assignments.Get()[0];
  const struct {
    const char* what;
    // Lambdas that capture nothing convert to this plain function pointer, so the table needs no
    // std::function.
    void (*spoil)(zyn::CarryInteraction&);
  } spoilers[] = {
      {"pickup points", [](zyn::CarryInteraction& c) { c.pickupPointCount = 1u << 20; }},
      {"attach segments", [](zyn::CarryInteraction& c) { c.attachSegmentCount = 1u << 20; }},
      {"assignments", [](zyn::CarryInteraction& c) { c.assignmentCount = 1u << 20; }},
  };
  for (const auto& spoiler : spoilers) {
    spoiler.spoil(writable);
    EXPECT_FALSE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << spoiler.what;
    // The reason has to name the carry data; a refusal for some other cause would not prove the
    // count was checked.
    EXPECT_NE(std::string(why).find("carry"), std::string::npos) << why;
    writable = kept;
  }
  auto& name = const_cast<zyn::StoredVariableAssignment&>(read.assignments.Get()[0]);
  // Static storage lies apart from the placed bytes, so the string is readable memory and yet
  // outside the section's range.
  static const char kOutside[] = "outside";
  name.name = kOutside;
  EXPECT_FALSE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << "a name outside the section";
  name = assignment;
  // Fitting again after the restore shows that the refusals came from the spoiled values and not
  // from lasting damage to the block.
  EXPECT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << why;
}

TEST_F(InteractComponentTest, AThrowableSourcesObjectIdsMustLieInTheSection) {
  packer::InteractBlockContents contents;
  packer::InteractionContents source;
  source.id = zyn::kThrowableSourceInteractionId;
  source.throwableSource = packer::ThrowableSourceContents{.sourceFlags = 1, .throwables = {88, 89}};
  contents.interactions = {source};
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendInteractBlock(layout, contents);
  ::test::PlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << why;
  auto& read = const_cast<zyn::ThrowableSourceInteraction&>(  // the placed copy is the test's own
      *reinterpret_cast<const zyn::ThrowableSourceInteraction*>(&block->interactions[0]));
  ASSERT_EQ(read.ThrowableCount(), 2u);
  EXPECT_EQ(read.throwables.Get()[1], 89);
  // Only the count changes; the two ids stay where they were written, so the refusal must come
  // from checking the length of the list against the section.
  read.throwableCount = 1u << 20;
  EXPECT_FALSE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why));
  EXPECT_NE(std::string(why).find("throwable source"), std::string::npos) << why;
  read.throwableCount = 0;
  EXPECT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << "an empty list reads nothing";
}

TEST_F(InteractComponentTest, MoreThanEightInteractionsAreCutToEight) {
  packer::InteractBlockContents contents;
  contents.interactions.resize(8);
  // The block claims twelve entries while the list holds eight, so the component has to limit the
  // count itself and not take it from the block.
  contents.interactionCount = 12;
  zyn::InteractComponent& crowded = Object(1, 0.0f, 0.0f, contents);
  EXPECT_EQ(crowded.interactionCount, zyn::kMaxInteractions);
  EXPECT_EQ(crowded.FindInteraction(0, 0), 0);
}

TEST_F(InteractComponentTest, UserSlotsKeysTimersAndForcedUse) {
  zyn::InteractComponent& ladder = Object(1, 0.0f, 0.0f, ThreeInteractions());
  Instance& a = Thing(2, 0.0f, 0.0f);
  Instance& b = Thing(3, 0.0f, 0.0f);
  // The arguments are the interaction's position, the most users allowed, the wanted key (-1 for
  // none in particular), whether use is forced, and the candidate.
  EXPECT_TRUE(ladder.CanUse(0, 1, 4, false, a));
  EXPECT_TRUE(ladder.AddUser(0, &a, 4));
  EXPECT_FALSE(ladder.AddUser(0, &b, 4)) << "the key is held by another user";
  EXPECT_FALSE(ladder.CanUse(0, 1, -1, false, b)) << "one user at most";
  EXPECT_TRUE(ladder.CanUse(0, 2, -1, false, b));
  EXPECT_FALSE(ladder.CanUse(0, 2, 4, false, b)) << "the key's slot is a's";
  EXPECT_TRUE(ladder.CanUse(0, 1, 4, false, a)) << "a user does not count against itself";
  // Moving frees the old key instead of taking a second slot: the count stays at 1 and key 4 finds
  // nobody.
  EXPECT_TRUE(ladder.AddUser(0, &a, 5)) << "the same user moves to the new key";
  EXPECT_EQ(ladder.CountUsers(0, false), 1u);
  EXPECT_EQ(ladder.FindUserByKey(0, 4), nullptr);
  // The slot is a position among the users, so it is 0 although the key held is 5.
  EXPECT_EQ(ladder.GetUserSlot(0, a), 0);
  ladder.RemoveUser(0, a);
  EXPECT_FALSE(ladder.HasUser(0, a));

  EXPECT_FALSE(ladder.CanUse(1, 1, -1, false, a)) << "disabled";
  // Forcing overrides the disabled state, but further down it does not override a running timer.
  EXPECT_TRUE(ladder.CanUse(1, 1, -1, true, a)) << "forced";
  shell.now = 1000;
  // The timer takes seconds and the clock counts milliseconds: 1000 + 2.5 * 1000 = 3500. The
  // interaction opens again at exactly 3500, so the end of the wait is inclusive.
  ladder.SetInteractionTimer(0, 2.5f);
  EXPECT_FALSE(ladder.CanUse(0, 1, -1, true, a)) << "too soon";
  shell.now = 3500;
  EXPECT_TRUE(ladder.CanUse(0, 1, -1, false, a));
  // A missing user and a position past the list are both refused without touching a slot.
  EXPECT_FALSE(ladder.AddUser(0, nullptr, -1));
  EXPECT_FALSE(ladder.AddUser(9, &a, -1));
}

TEST_F(InteractComponentTest, AUserOnTheAlignmentPointIsNotRescaled) {
  packer::InteractBlockContents contents;
  packer::InteractProfileContents profile = Profile("climb");
  profile.alignmentMode = static_cast<uint32_t>(zyn::AlignmentMode::kSingle);
  profile.alignment = packer::PoiContents{.kind = 1, .index = 0, .position = {30.0f, 0.0f, 0.0f}};
  contents.profiles = {profile};
  zyn::InteractComponent& ladder = Object(1, 100.0f, 0.0f, contents);
  // The owner at x = 100 plus the point's offset of 30 gives 130, so the distance left is 0.
  // Scaling by that distance would divide by zero, hence the finite check on the rotation.
  Instance& user = Thing(2, 130.0f, 0.0f);  // exactly on the point
  zyn::Vector3 position{};
  zyn::Quaternion rotation{};
  // Starts at a value the alignment should not return, so the 0 expected below must have been
  // written by the call.
  float duration = -1.0f;
  ASSERT_TRUE(ladder.ComputeAlignment(user, ladder.block->profiles[0], position, rotation, duration));
  EXPECT_FLOAT_EQ(position.x, 130.0f);
  EXPECT_FLOAT_EQ(position.y, 0.0f);
  EXPECT_TRUE(std::isfinite(rotation.w));
  EXPECT_EQ(ladder.alignmentPending, 0);
  EXPECT_FLOAT_EQ(duration, 0.0f);
}

TEST_F(InteractComponentTest, TheGroundProbeLooksPastACharacterOnlyWhenAsked) {
  ::test::RayWorld rays;
  Instance& stander = Thing(3, 130.0f, 0.0f);
  rays.AddBox({130.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, &stander);  // its top at z = 2
  rays.Settle();
  packer::InteractBlockContents contents;
  packer::InteractProfileContents profile = Profile("climb");
  profile.alignmentMode = static_cast<uint32_t>(zyn::AlignmentMode::kSingle);
  profile.alignment = packer::PoiContents{.kind = 1, .index = 0, .position = {30.0f, 0.0f, 5.0f}};
  profile.settings.probeGround = 1;
  // The span from 20 down to -20 takes in both the box's top at 2 and the ground at 0, so the
  // profile's settings alone decide which height is found.
  profile.settings.probeStart = 20.0f;
  profile.settings.probeEnd = -20.0f;
  contents.profiles = {profile};
  // The first profile was already copied into the list, so this flag reaches only the second; the
  // loop's index therefore doubles as the flag's value.
  profile.settings.probeCharactersTwice = 1;
  contents.profiles.push_back(profile);
  zyn::InteractComponent& ladder = Object(1, 100.0f, 0.0f, contents);
  // The user stands away from the point, so the character in the probe's way is a third instance
  // and not the user itself.
  Instance& user = Thing(2, 160.0f, 0.0f);
  for (uint32_t twice = 0; twice < 2; ++twice) {
    zyn::Vector3 position{};
    zyn::Quaternion rotation{};
    float duration = 0.0f;
    ASSERT_TRUE(ladder.ComputeAlignment(user, ladder.block->profiles[twice], position, rotation, duration));
    EXPECT_NEAR(position.z, twice != 0 ? 0.0f : 2.0f, 1e-3f) << (twice != 0 ? "the ground under the character"
                                                                             : "the character's top");
  }
}

TEST_F(InteractComponentTest, AnInterpolatedAlignmentOfDurationZeroReachesItsTargetAtOnce) {
  zyn::InteractComponent& crate = Object(1, 0.0f, 0.0f, {});
  crate.ownerStartPosition = {0.0f, 0.0f, 0.0f, 1.0f};
  crate.ownerTargetPosition = {10.0f, 0.0f, 0.0f, 1.0f};
  // Progress divided by this duration would not be a finite number, so zero has to be handled as
  // already arrived.
  crate.alignmentDuration = 0.0f;
  crate.Update();
  EXPECT_FLOAT_EQ(crate.owner->position.x, 0.0f) << "not running: nothing moves";
  crate.alignmentRunning = 1;
  crate.Update();
  EXPECT_FLOAT_EQ(crate.owner->position.x, 10.0f);
  EXPECT_TRUE(std::isfinite(crate.owner->rotation.z));
  // The running flag is not set again here, so the finished move must have left it on. One update
  // then advances progress from 0 to 1, and 10 * 1 / 4 = 2.5.
  crate.alignmentDuration = 4.0f;
  crate.alignmentProgress = 0.0f;
  crate.Update();
  EXPECT_FLOAT_EQ(crate.owner->position.x, 2.5f) << "a quarter of the way after one frame of four";
}

TEST_F(InteractComponentTest, AnOwnerWithABuiltRagdollIsMovedThroughItsRagdoll) {
  test::WorldFixture physics;
  test::FakeComponentParts parts;
  zyn::ScopedService<zyn::PhysicsComponentParts> useParts{zyn::PhysicsComponentPartsSlot(), parts};
  test::RagdollDescBuilder builder;
  builder.Body();
  zyn::ConstructRagdollComponentArray();
  // Locals are destroyed in reverse order, so declaring this after the physics world empties the
  // array while that world still exists.
  struct RagdollsRemoved {  // before the world their bodies live in goes
    ~RagdollsRemoved() { zyn::RagdollComponentArray().RemoveAll(); }
  } removed;
  zyn::InteractComponent& body = Object(1, 0.0f, 0.0f, {});
  // Creating the component does not build its bones; that waits for ActivateRagdoll below, so the
  // first update finds a ragdoll it cannot move.
  zyn::RagdollComponent* ragdoll = zyn::CreateRagdollComponent(*body.owner, builder.Desc());
  ASSERT_NE(ragdoll, nullptr);
  body.ownerStartPosition = {0.0f, 0.0f, 0.0f, 1.0f};
  body.ownerTargetPosition = {10.0f, 0.0f, 0.0f, 1.0f};
  body.alignmentDuration = 2.0f;
  body.alignmentRunning = 1;
  body.Update();
  EXPECT_FLOAT_EQ(body.owner->position.x, 5.0f) << "a ragdoll without bones leaves the owner to be moved";

  test::ComponentRagdollHost host(&physics.world, *ragdoll);
  ASSERT_TRUE(zyn::ActivateRagdoll(host, builder.Desc(), false));
  // Taken by value before the move, as the body's own position changes in the update.
  const zyn::Vector3 pelvis = ragdoll->GetRagdoll()->GetBone(0)->body->position;
  // Back to the start, with progress reset too, so the next update repeats the same half step (10
  // * 1 / 2 = 5) and any movement of the instance itself would show.
  body.owner->position = {0.0f, 0.0f, 0.0f, 1.0f};
  body.alignmentProgress = 0.0f;
  body.Update();
  EXPECT_FLOAT_EQ(host.GetPosition().x, 5.0f) << "the ragdoll carries its character";
  EXPECT_FLOAT_EQ(ragdoll->GetRagdoll()->GetBone(0)->body->position.x, pelvis.x + 5.0f);
  EXPECT_FLOAT_EQ(body.owner->position.x, 0.0f) << "the instance itself is left to the ragdoll";

  // A quaternion stores half the angle: a quarter turn is pi / 2, so sine and cosine are taken of
  // pi / 4, about 0.7071 each.
  const float halfTurn = 0.5f * zyn::kPi * 0.5f;
  body.ownerTargetRotation = {0.0f, 0.0f, zyn::Sin(halfTurn), zyn::Cos(halfTurn)};
  // The next update takes progress from 1 to 2 of 2, the end of the move, so the full rotation and
  // x = 10 are expected.
  body.alignmentProgress = 1.0f;
  body.Update();
  const zyn::Quaternion turned = host.GetOrientation();
  // A quaternion and its negative are the same rotation, so only the sizes are compared.
  EXPECT_NEAR(std::fabs(turned.z), zyn::Sin(halfTurn), 1e-4f) << "a quarter turn about the vertical at the end";
  EXPECT_NEAR(std::fabs(turned.w), zyn::Cos(halfTurn), 1e-4f);
  EXPECT_FLOAT_EQ(host.GetPosition().x, 10.0f);
}

TEST_F(InteractComponentTest, AdvertiseQueryDropsDeniedAdvertisersAndTestsTheNext) {
  packer::AdvertiseProfileContents ad;
  ad.name = "cover";
  ad.volume = packer::SphereVolume(100.0f);
  ad.keys = {3, 9};
  packer::InteractBlockContents contents;
  contents.advertises = {ad};
  zyn::InteractComponent& denier = Object(1, 10.0f, 0.0f, contents);
  zyn::InteractComponent& keeper = Object(2, 20.0f, 0.0f, contents);
  Object(3, 500.0f, 0.0f, contents);  // out of reach
  // The fake answers HasScript from this set, so both objects near the character can be asked. The
  // denying one calls Deny on the table from inside the query, which must drop that entry alone
  // and go on.
  services.scripted = {denier.owner, keeper.owner};
  services.denying = {denier.owner};
  Instance& npc = Thing(4, 0.0f, 0.0f);
  zyn::Array<const zyn::AdvertiseProfileEntry*> found;
  zyn::AdvertiseProfileTable& table = *zyn::InteractComponentManager::AdvertiseTable();
  ASSERT_TRUE(table.Query(npc, 9, found));
  ASSERT_EQ(found.Count(), 1u);
  EXPECT_EQ(found[0]->advertiser, keeper.owner);
  EXPECT_EQ(services.calls.size(), 2u) << "both in range were asked";
  found.SetCount(0);
  EXPECT_FALSE(table.Query(npc, 4, found)) << "a key nobody answers";
  // All three objects carry a profile named cover, so the instance is needed to pick one. With the
  // keeper off, the other near object still denies and the third is out of reach, leaving nobody
  // to answer key 9.
  table.SetEnabled(false, *keeper.owner, "cover");
  EXPECT_FALSE(table.Query(npc, 9, found));
  // Disabling does not remove the entry: it is still found, and as the profile inside the block,
  // not a copy.
  EXPECT_EQ(table.Find(*keeper.owner, "cover"), &keeper.block->advertises[0]);
  EXPECT_EQ(table.Find(*keeper.owner, "other"), nullptr);
}

}  // namespace interact_test

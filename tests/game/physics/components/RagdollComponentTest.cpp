// The ragdoll component: its bone map and the walk up the skeleton, the push every bone takes,
// the nearest bone, the bone-data query and definition indexes, and the array's limits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::V;
using zyn::Vector3;

TEST(RagdollComponent, SetupMapsEverySkeletonBoneAndRefusesDescriptionsNoRagdollHolds) {
  test::RagdollCharacter character;
  zyn::RagdollComponent& ragdoll = character.Create(false);
  ASSERT_EQ(ragdoll.BoneMapCount(), 4);
  const int32_t expected[] = {test::kPelvis, test::kSpine, test::kThigh, test::kShin};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ragdoll.BoneMap()[i].skeletonBone, expected[i]);
  EXPECT_NE(ragdoll.GetRagdoll(), nullptr);
  EXPECT_EQ(ragdoll.GetRagdoll()->BoneCount(), 0);  // bodies come with activation
  EXPECT_EQ(ragdoll.selectedBone, -1);

  // A second component for the same owner, 25 bones, or bones without their array: none.
  EXPECT_EQ(zyn::CreateRagdollComponent(character.owner, character.builder.Desc()), nullptr);
  zyn::RemoveRagdollComponent(character.owner);
  zyn::RagdollDesc tooMany = character.builder.Desc();
  tooMany.boneCount = zyn::kMaxRagdollBones + 1;
  EXPECT_EQ(zyn::CreateRagdollComponent(character.owner, tooMany), nullptr);
  zyn::RagdollDesc noArray = character.builder.Desc();
  noArray.bones = nullptr;
  EXPECT_EQ(zyn::CreateRagdollComponent(character.owner, noArray), nullptr);
  EXPECT_EQ(zyn::RagdollComponentArray().Count(), 0u);
}

TEST(RagdollComponent, TheArrayHoldsAHundred) {
  test::RagdollCharacter character;
  std::vector<zyn::Instance*> owners;
  for (uint32_t i = 0; i < zyn::kRagdollComponentCapacity + 1; ++i) owners.push_back(&character.instances.Add(200 + i));
  for (uint32_t i = 0; i < zyn::kRagdollComponentCapacity; ++i) {
    ASSERT_NE(zyn::CreateRagdollComponent(*owners[i], character.builder.Desc()), nullptr) << i;
  }
  EXPECT_EQ(zyn::CreateRagdollComponent(*owners.back(), character.builder.Desc()), nullptr);
}

TEST(RagdollComponent, FindBoneSlotClimbsToTheNearestMappedAncestor) {
  test::RagdollCharacter character;
  zyn::RagdollComponent& ragdoll = character.Create(false);
  EXPECT_EQ(ragdoll.FindBoneSlot(character.owner, test::kShin), 3);
  EXPECT_EQ(ragdoll.FindBoneSlot(character.owner, test::kFoot), 3);   // the shin's slot
  EXPECT_EQ(ragdoll.FindBoneSlot(character.owner, test::kHead), 1);   // the spine's
  EXPECT_EQ(ragdoll.FindBoneSlot(character.owner, -1), -1);
  EXPECT_EQ(ragdoll.FindBoneSlot(character.owner, test::kSkeletonParts), -1);

  // Bones above every mapped one, a skeleton that loops, no skeleton: -1, and the walk ends.
  character.parts.skeleton[test::kThigh].parent = test::kShin;  // thigh <-> shin
  character.parts.skeleton[test::kShin].parent = test::kThigh;
  zyn::RagdollComponent looped;
  zyn::RagdollDesc headOnly = character.builder.Desc();
  std::vector<zyn::RagdollBoneDesc> head(1, character.builder.Desc().bones.Get()[0]);
  head[0].startSegment = test::kHead;
  headOnly.bones = head.data();
  headOnly.boneCount = 1;
  ASSERT_TRUE(looped.Setup(headOnly));
  EXPECT_EQ(looped.FindBoneSlot(character.owner, test::kFoot), -1);
  EXPECT_EQ(looped.FindBoneSlot(character.owner, test::kSpine), -1);
  character.parts.skeleton.clear();
  EXPECT_EQ(ragdoll.FindBoneSlot(character.owner, test::kShin), -1);
}

TEST(RagdollComponent, APushReachesEveryBoneWholeAndAZeroPointMeansEachBonesOwnPosition) {
  test::RagdollCharacter character;
  zyn::RagdollComponent& ragdoll = character.Create(true);
  zyn::Ragdoll& doll = *ragdoll.GetRagdoll();
  ASSERT_EQ(doll.BoneCount(), 4);
  for (int32_t i = 0; i < 4; ++i) doll.GetBone(i)->body->Sleep();

  zyn::PhysicsPushMessage push{};
  push.impulse = V(0, 10, 0);
  zyn::RouteRagdollMessage(character.owner, zyn::kPhysicsPushMessage, &push);
  for (int32_t i = 0; i < 4; ++i) {
    const zyn::PhysicsBody& body = *doll.GetBone(i)->body;
    EXPECT_FALSE(body.IsAsleep()) << i;
    EXPECT_NEAR(body.linearVelocity.y, 10.0f * body.inverseMass, 1e-5f) << i;  // not shared out
    EXPECT_NEAR(body.angularVelocity.x, 0.0f, 1e-6f) << i;  // at its own centre: no turn
    EXPECT_NEAR(body.angularVelocity.z, 0.0f, 1e-6f) << i;
  }

  // A point off the bones turns them; another message id or a negligible push only wakes.
  push.point = V(100, 0, 0);
  zyn::RouteRagdollMessage(character.owner, zyn::kPhysicsPushMessage, &push);
  EXPECT_NE(doll.GetBone(0)->body->angularVelocity.z, 0.0f);
  const Vector3 before = doll.GetBone(0)->body->linearVelocity;
  zyn::RouteRagdollMessage(character.owner, zyn::kPhysicsPushMessage + 1, &push);
  zyn::PhysicsPushMessage faint{};
  faint.impulse = V(0, 0.5f / 16384.0f, 0);
  doll.GetBone(0)->body->Sleep();
  zyn::RouteRagdollMessage(character.owner, zyn::kPhysicsPushMessage, &faint);
  EXPECT_FALSE(doll.GetBone(0)->body->IsAsleep());
  EXPECT_EQ(doll.GetBone(0)->body->linearVelocity.y, before.y);
}

// The activated ragdoll keeps its host: moving the ragdoll moves the host and every bone by
// the same step, long after the activation returned.
TEST(RagdollComponent, AnActivatedRagdollMovesWithItsHost) {
  test::RagdollCharacter character;
  zyn::Ragdoll& doll = *character.Create(true).GetRagdoll();
  ASSERT_EQ(doll.BoneCount(), 4);
  const Vector3 shinBefore = doll.GetBone(3)->body->position;
  doll.Translate(V(5, 0, 0));
  EXPECT_FLOAT_EQ(doll.GetBone(3)->body->position.x, shinBefore.x + 5.0f);
  doll.Translate(V(5, 0, 0));  // already there: nothing moves
  EXPECT_FLOAT_EQ(doll.GetBone(3)->body->position.x, shinBefore.x + 5.0f);
}

TEST(RagdollComponent, FindNearestBoneStopsAtTheFirstBoneTouchingThePoint) {
  test::RagdollCharacter character;
  zyn::RagdollComponent& ragdoll = character.Create(true);
  // The knee lies in both the thigh (2) and the shin (3): the thigh is found first and wins.
  EXPECT_EQ(ragdoll.FindNearestBone(V(10, 0, 60), false), 2);
  EXPECT_EQ(ragdoll.FindNearestBone(V(60, 0, 30), false), 3);
  EXPECT_EQ(ragdoll.FindNearestBone(V(0, 0, 160), false), 1);

  // An excluded body is passed over.
  ragdoll.GetRagdoll()->GetBone(3)->body->flags |= zyn::PhysicsBody::kExcluded;
  EXPECT_EQ(ragdoll.FindNearestBone(V(60, 0, 30), false), 2);

  // Only when none is selected: with a selection and a description, no bone.
  ragdoll.selectedBone = 0;
  EXPECT_EQ(ragdoll.FindNearestBone(V(60, 0, 30), true), -1);
  EXPECT_EQ(ragdoll.FindNearestBone(V(60, 0, 30), false), 2);
}

uintptr_t AnswerRagdollQuery(zyn::Instance* instance, uint32_t id) { return zyn::RagdollQuery(*instance, id); }

TEST(RagdollComponent, QueryAnswersTheBoneDataOfTheBodyAsked) {
  test::RagdollCharacter character;
  zyn::Instance& asked = character.instances.Add(300, nullptr, &AnswerRagdollQuery);
  zyn::RagdollComponent* ragdoll = zyn::CreateRagdollComponent(asked, character.builder.Desc());
  test::ComponentRagdollHost host(&character.physics.world, *ragdoll);
  ASSERT_TRUE(zyn::ActivateRagdoll(host, character.builder.Desc(), false));
  const zyn::PhysicsBody* shin = ragdoll->GetRagdoll()->GetBone(3)->body;
  EXPECT_EQ(zyn::Instance::QueryWithData(&asked, zyn::kRagdollBoneDataQuery, shin), 1003u);
  EXPECT_EQ(zyn::Instance::QueryWithData(&asked, zyn::kRagdollBoneDataQuery + 1, shin), 0u);
  zyn::PhysicsBody* stranger = test::MakeBox(character.physics.world, 1, V(1, 1, 1), V(0, 0, 0));
  EXPECT_EQ(zyn::Instance::QueryWithData(&asked, zyn::kRagdollBoneDataQuery, stranger), 0u);
  EXPECT_EQ(zyn::RagdollQuery(character.owner, zyn::kRagdollBoneDataQuery), 0u);  // no component
}

TEST(RagdollComponent, IndexOfBoneDefLooksInTheOverrideElseInTheObjectsDefinitions) {
  test::RagdollCharacter character;
  zyn::RagdollComponent& ragdoll = character.Create(false);
  std::vector<zyn::RagdollDesc> own(3), replaced(2);
  const zyn::RagdollDefinitionList ownList{3, own.data()};
  const zyn::RagdollDefinitionList overrideList{2, replaced.data()};
  character.parts.definitions = &ownList;
  EXPECT_EQ(ragdoll.IndexOfBoneDef(&own[2], character.owner), 2);
  EXPECT_EQ(ragdoll.IndexOfBoneDef(&replaced[0], character.owner), -1);
  ragdoll.boneDefOverride = &overrideList;
  EXPECT_EQ(ragdoll.IndexOfBoneDef(&replaced[1], character.owner), 1);
  EXPECT_EQ(ragdoll.IndexOfBoneDef(&own[2], character.owner), -1);
  EXPECT_EQ(ragdoll.IndexOfBoneDef(replaced.data() + 2, character.owner), -1);  // one past the count
}

}  // namespace

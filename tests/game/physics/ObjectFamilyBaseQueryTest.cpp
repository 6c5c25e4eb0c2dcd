// The answers family objects share, and the fall-back to the instance default.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/BaseQuery.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/FamilyState.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;
using zyn::Vector3;

// A family routine that answers nothing itself, as every family's falls back.
uintptr_t FamilyQuery(zyn::Instance* instance, uint32_t id) { return zyn::ObjectFamilyBaseQuery(instance, id); }

// The family routine takes only an instance and an id, so the argument travels beside them.
// Leaving it null shows what a query that needs one answers without it.
uintptr_t Ask(zyn::Instance& instance, uint32_t id, const void* argument = nullptr) {
  return zyn::Instance::QueryWithData(&instance, id, argument);
}

// The ball points at the record held here, so a test that changes a byte of it changes the next
// answer. Byte 2 holds the family, bytes 4 and 5 the tag, and bytes 6 and 7 the number query 2
// returns.
struct FamilyScene : MultibodyScene {
  FamilyScene() {
    ball = &instances.Add(77, nullptr, &FamilyQuery);
    links.Of(*ball).sets.push_back(builder.Sphere({.mass = 5, .radius = 1}).Build());
    // Only the component is made here. The body comes with CreateBody, so until then the motion
    // queries answer 0.
    zyn::CreateRigidbodyComponent(*ball, nullptr);
    record[2] = 6;  // family 6
    const uint16_t tag = zyn::ObjectFamilyTag::kTag;
    std::memcpy(record + 4, &tag, 2);
    // Low byte first: 0x34 and then 0x12 are read back as 0x1234.
    record[6] = 0x34;
    record[7] = 0x12;
    ball->objectRecord = record;
    auto* state = new zyn::FamilyState;
    state->stateFlags = 0x2001;
    zyn::GetOrCreateUserDataComponent(*ball).Push(state);
  }
  CollisionSetBuilder builder;
  zyn::Instance* ball = nullptr;
  uint8_t record[8] = {};
};

TEST(ObjectFamilyBaseQuery, FamilyRecordStateAndFixedAnswers) {
  FamilyScene scene;
  zyn::Instance& ball = *scene.ball;
  EXPECT_EQ(Ask(ball, 1), 32u);
  EXPECT_EQ(Ask(ball, 2), 0x1234u);
  EXPECT_EQ(Ask(ball, 3), 0x2001u);
  EXPECT_EQ(Ask(ball, 24), 0u);
  EXPECT_EQ(Ask(ball, 25), 1u);
  EXPECT_EQ(Ask(ball, 29), 1u);
  EXPECT_EQ(Ask(ball, 119), 100u);
  EXPECT_EQ(Ask(ball, 7), reinterpret_cast<uintptr_t>(&ball.rotation));
  EXPECT_EQ(Ask(ball, 12), 0u);  // no transform component
  EXPECT_EQ(Ask(ball, 98), 0u);
  // Numbers the table does not know go to the instance default.
  EXPECT_EQ(Ask(ball, 120), static_cast<uintptr_t>(-1));
  // Compared with the default's own answer, so the check holds whatever BaseQuery returns for 4.
  EXPECT_EQ(Ask(ball, 4), zyn::BaseQuery(&ball, 4));
  // A record without the tag belongs to no family.
  scene.record[4] = 0;
  EXPECT_EQ(Ask(ball, 1), 0u);
  ball.objectRecord = nullptr;
  // With no record at all the answer is 32 again, unlike a record with a broken tag, which answers
  // 0.
  EXPECT_EQ(Ask(ball, 1), 32u);
}

// The answer points into a buffer that the next query 23 rewrites, even when another instance is
// asked. A caller that needs two states at once must copy the first.
TEST(ObjectFamilyBaseQuery, TheStateBlobIsOneSharedBuffer) {
  FamilyScene scene;
  // This instance gets no FamilyState, so its word is 0.
  zyn::Instance& other = scene.instances.Add(78, nullptr, &FamilyQuery);
  const auto* first = reinterpret_cast<const zyn::StateBlob*>(Ask(*scene.ball, 23));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->byteCount, 4u);
  uint32_t word = 0;
  std::memcpy(&word, first->bytes, 4);
  EXPECT_EQ(word, 0x2001u);
  const auto* second = reinterpret_cast<const zyn::StateBlob*>(Ask(other, 23));
  EXPECT_EQ(second, first);
  std::memcpy(&word, first->bytes, 4);
  EXPECT_EQ(word, 0u);  // the second answer overwrote the first
}

TEST(ObjectFamilyBaseQuery, BodyMotionIsTruncatedAndLanesOutsideFourAnswerZero) {
  FamilyScene scene;
  zyn::Instance& ball = *scene.ball;
  EXPECT_EQ(Ask(ball, 309), 0u);  // no body yet
  EXPECT_EQ(Ask(ball, 334), 0u);
  EXPECT_EQ(Ask(ball, 335), 0u);
  ASSERT_TRUE(scene.client.CreateBody(ball, 0, nullptr, nullptr, 0.0f));
  zyn::PhysicsBody& body = *zyn::FindRigidbodyComponent(&ball)->body;
  body.linearVelocity = Vector3{3.9f, -2.5f, 0.0f, 0.0f};
  body.angularVelocity = Vector3{0.0f, 0.0f, -7.5f, 0.0f};
  // The lane number itself is carried in the pointer's bits; it is not an address to read.
  auto lane = [](uintptr_t i) { return reinterpret_cast<const void*>(i); };
  EXPECT_EQ(Ask(ball, 308, lane(0)), 3u);
  // Truncation goes toward zero: -2.5 gives -2, where rounding down would give -3.
  EXPECT_EQ(static_cast<intptr_t>(Ask(ball, 308, lane(1))), -2);
  EXPECT_EQ(Ask(ball, 308, lane(4)), 0u);
  EXPECT_EQ(Ask(ball, 309), 4u);  // |v| = 4.63
  EXPECT_EQ(static_cast<intptr_t>(Ask(ball, 310, lane(2))), -7);
  EXPECT_EQ(Ask(ball, 310, lane(99)), 0u);
  EXPECT_EQ(Ask(ball, 311), 7u);
  // The mass of the sphere the scene built.
  EXPECT_EQ(Ask(ball, 312), 5u);
  body.linearVelocity.x = 1e30f;  // beyond a 32-bit answer: its end
  // In C++ a cast from a float outside the integer's range is undefined, so the value is held to
  // the range instead of being cast as it is.
  EXPECT_EQ(Ask(ball, 308, lane(0)), static_cast<uintptr_t>(INT32_MAX));
  EXPECT_EQ(Ask(ball, 334), 1u);
  // The answer is the address of a cell holding the instance, so it takes one more read to reach
  // it.
  const auto* cell = reinterpret_cast<zyn::Instance* const*>(Ask(ball, 335));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, &ball);
}

TEST(ObjectFamilyBaseQuery, MarkersAreFoundInModelOrderAndPlacedBySegment) {
  FamilyScene scene;
  zyn::Instance& ball = *scene.ball;
  zyn::Matrix lifted;
  lifted.BuildTranslation(Vector3{0, 0, 100, 0});
  scene.links.segments[2] = lifted;
  scene.links.segments[0].SetIdentity();
  // Marker 42 is in the second and third models. The second wins and gives (5, 0, 0) lifted by
  // segment 2 to (5, 0, 100); the third would have given the origin.
  scene.links.models = {{{0, Vector3{1, 1, 1, 0}, 9}}, {{2, Vector3{5, 0, 0, 0}, 42}}, {{0, Vector3{}, 42}}};
  zyn::MarkerPositionQuery query{Vector3{-1, -1, -1, 0}, 42};
  EXPECT_EQ(Ask(ball, 231, &query), 1u);
  EXPECT_FLOAT_EQ(query.position.x, 5.0f);  // the earlier model's marker 42, on segment 2
  EXPECT_FLOAT_EQ(query.position.z, 100.0f);
  zyn::MarkerPositionQuery missing{Vector3{-1, -1, -1, 0}, 7};
  EXPECT_EQ(Ask(ball, 231, &missing), 0u);
  // A miss leaves the position as the caller filled it, so the returned 0 is the only sign of it.
  EXPECT_FLOAT_EQ(missing.position.x, -1.0f);
  EXPECT_EQ(Ask(ball, 231), 0u);
}

TEST(ObjectFamilyBaseQuery, DamageTakingComesFromTheGameFlagOrFamilyFour) {
  FamilyScene scene;
  zyn::Instance& ball = *scene.ball;
  scene.record[2] = 4;
  EXPECT_EQ(Ask(ball, 98), 1u);
  scene.record[2] = 6;
  zyn::GameFlagComponent flags;
  flags.gameFlags = 0x4;
  ball.gameFlags = &flags;
  EXPECT_EQ(Ask(ball, 98), 1u);
  // The flags were declared after the scene and are destroyed before it, so the ball lets go of
  // them first.
  ball.gameFlags = nullptr;
}

}  // namespace

/*
 * Runs one overlapping pair of boxes through the collision pairs and into FinishCollisionPairs,
 * then checks who was told and whether a manifold came out. The contact handler may refuse the
 * pair, while the global callback only hears the outcome. Both are plain functions, so they reach
 * the running scene's record through a global pointer.
 */
#include "engine/physics/contacts/FinishCollisionPairs.h"

#include <gtest/gtest.h>

#include "engine/physics/contacts/CollisionPairs.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// What the handler and the global callback heard.
struct Heard {
  uint32_t handlerCalls = 0;
  uint32_t callbackCalls = 0;
  bool lastAccepted = true;
  bool answer = true;
};
Heard* g_heard = nullptr;

bool Handler(zyn::ContactPoint*, uint32_t) {
  ++g_heard->handlerCalls;
  return g_heard->answer;
}
void Callback(zyn::ContactPoint*, uint32_t, bool accepted) {
  ++g_heard->callbackCalls;
  g_heard->lastAccepted = accepted;
}

// Only one scene may exist at a time, since each constructor points g_heard at its own record and
// the destructor clears it. The boxes are 0.9 apart and one unit high, so they overlap by 0.1.
struct FinishScene {
  explicit FinishScene(const zyn::PhysicsWorldSettings& settings = test::kSmallWorld) : f(settings), pairs(16) {
    g_heard = &heard;
    a = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0))->shapes;
    b = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0.9f))->shapes;
    f.world.globalContactCallback = &Callback;
  }
  ~FinishScene() { g_heard = nullptr; }
  uint32_t Run() {
    pairs.Begin(zyn::ContactParams{1.0f, 0.0f});
    pairs.Add(a, b);
    pairs.Submit();
    // There is no WaitAll first: a single pair fits in the inline batch of sixteen and starts no
    // job.
    return zyn::FinishCollisionPairs(f.world, pairs);
  }
  test::WorldFixture f;
  zyn::CollisionPairs pairs;
  Heard heard;
  zyn::PhysicsShape* a;
  zyn::PhysicsShape* b;
};

TEST(FinishCollisionPairsTest, AcceptedContactsReachAManifold) {
  FinishScene s;
  s.f.world.SetPairContactHandler(1, 1, &Handler);
  EXPECT_EQ(s.Run(), 1u);
  EXPECT_EQ(s.f.world.ContactCount(), 1u);
  EXPECT_EQ(s.heard.handlerCalls, 1u);
  EXPECT_EQ(s.heard.callbackCalls, 1u);
  EXPECT_TRUE(s.heard.lastAccepted);
  EXPECT_EQ(s.pairs.At(0).count, 4);  // a face resting on a face
}

// A refusal yields no manifold and is not counted in the result, but the callback is still called
// once, with accepted false.
TEST(FinishCollisionPairsTest, ARefusingHandlerStillLetsTheCallbackHear) {
  FinishScene s;
  s.heard.answer = false;
  s.f.world.SetPairContactHandler(1, 1, &Handler);
  EXPECT_EQ(s.Run(), 0u);
  EXPECT_EQ(s.f.world.ContactCount(), 0u);
  EXPECT_EQ(s.heard.callbackCalls, 1u);
  EXPECT_FALSE(s.heard.lastAccepted);
}

// The fifth setting allows a single manifold, which the test takes itself, so the pair finds none
// left. Losing the manifold must not skip the other effects: the callback still hears of the pair,
// and the sleeping body is still woken.
TEST(FinishCollisionPairsTest, AFullManifoldPoolDropsThePairAndASleeperIsWoken) {
  FinishScene s(zyn::PhysicsWorldSettings{64, 128, 0, 64, 1, 4});
  ASSERT_NE(s.f.world.AllocContact(), nullptr);  // the only manifold
  s.a->body->wakeLevel = 1;
  s.b->body->wakeLevel = 0;
  s.b->body->flags |= zyn::PhysicsBody::kAsleep;
  EXPECT_EQ(s.Run(), 0u);
  EXPECT_EQ(s.heard.callbackCalls, 1u);
  EXPECT_FALSE(s.b->body->IsAsleep());
}

}  // namespace

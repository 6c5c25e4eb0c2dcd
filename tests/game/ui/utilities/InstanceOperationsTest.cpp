// An instance destroyed as scripts and the HUD end it, and a shader parameter of its model.
#include "game/ui/utilities/InstanceOperations.h"

#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/interact/PlayerInteractState.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kCrateId = 71;

class Heard final : public EventListener {
 public:
  // Listens for this one crate only. Being immediate, the handler runs within the sending call, so
  // the count can be read straight after DestroyInstance without an event update between.
  explicit Heard(const Instance& instance)
      : EventListener(kInstanceDestroyedMessage, &instance, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg*) override { ++count; }
  int count = 0;
};

TEST(InstanceOperationsTest, ADestroyedInstanceIsToldShownAndQueued) {
  InitEventSystem();
  ::test::FrameWorld world;
  DrawableTable().Construct("DrawableArray");
  Instance& crate = world.AddFramed(kCrateId);
  InstanceDrawable* drawable = InstanceDrawable::Create(crate);
  ASSERT_NE(drawable, nullptr);
  // Hidden beforehand, so that the cleared flag further down can only come from DestroyInstance.
  drawable->Hide();
  // Null is accepted and ignored.
  DestroyInstance(nullptr);
  {
    // The scope ends the listener while the crate and the event system are both still there.
    Heard heard(crate);
    DestroyInstance(&crate);
    EXPECT_EQ(heard.count, 1);
  }
  EXPECT_EQ(drawable->flags & InstanceDrawable::kHidden, 0) << "shown again";
  // The crate is only queued, not yet removed, so its flags and its drawable can still be read.
  EXPECT_NE(crate.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_FALSE(SetInstanceModelParam(crate, 2, Vector4{1, 0, 0, 1})) << "no model to draw";
  DrawableTable().Construct("DrawableArray");
  UpdateEventSystem(0.0f, 0.0f);
}

}  // namespace
TEST(InstanceOperationsTest, TheTargetPointIsTheAimAnswerOrAPlayersRaisedRoot) {
  ::test::FrameWorld world;
  Instance& crate = world.AddFramed(31);
  crate.position = {1.0f, 2.0f, 3.0f, 0.0f};
  EXPECT_EQ(GetInstanceTargetPoint(crate).y, 2.0f) << "no answer: the position";
  // The answer travels through the shared query data: the asker supplies a record, the handler
  // fills in its position and returns 1. A return of 0 means no answer, as for other query ids or
  // a missing record.
  GetObjectComponent(&crate)->handlers.query = [](Instance*, uint32_t id) -> uintptr_t {
    auto* record = static_cast<TargetPointQuery*>(const_cast<void*>(Instance::QueryData()));
    if (id != kAimPointQuery || record == nullptr) return 0;
    record->position = {7.0f, 8.0f, 9.0f, 0.0f};
    return 1;
  };
  const Vector3 aimed = GetInstanceTargetPoint(crate);
  EXPECT_EQ(aimed.x, 7.0f);
  EXPECT_EQ(aimed.z, 9.0f);

  // A player object: its root, raised 0.2 along the root's third row (here tipped onto y).
  ObjectData playerObject;
  playerObject.flagWord = ObjectData::kPlayerObject;
  crate.objectData = &playerObject;
  Matrix& root = ::test::FrameWorld::Transform(crate).current[0];
  root.SetIdentity();
  // The third row becomes (0, 1, 0), so the raise of 0.2 goes into y: 20 + 0.2 = 20.2. A raise
  // along the world's z would show up as 30.2 instead.
  root.m[2][0] = 0.0f, root.m[2][1] = 1.0f, root.m[2][2] = 0.0f;
  root.SetTranslation({10.0f, 20.0f, 30.0f, 0.0f});
  // The handler is still installed and would give (7, 8, 9), so these values show that the player
  // branch comes first.
  const Vector3 raised = GetInstanceTargetPoint(crate);
  EXPECT_FLOAT_EQ(raised.x, 10.0f);
  EXPECT_FLOAT_EQ(raised.y, 20.2f) << "the query is not asked for a player";
  EXPECT_FLOAT_EQ(raised.z, 30.0f);
  // The player object is destroyed before the world, so the crate must not keep pointing at it
  // during the world's teardown.
  crate.objectData = nullptr;
}

TEST(InstanceOperationsTest, ClearingTheInteractionStateEndsTheRunningInteractionOnly) {
  PlayerInteractState state;
  // Both groups start with values that differ from their defaults: the running interaction's
  // fields, which must be cleared, and the slot state and profile counter, which must survive.
  state.slotStates[3] = PlayerInteractState::kSlotUsable;
  state.busy = 1;
  state.suspended = 1;
  state.nextInteractMs = 5000;
  state.hasProfile = true;
  state.collectedArrows = 4;
  ClearInteractionState(state);
  EXPECT_EQ(state.busy, 0);
  EXPECT_EQ(state.suspended, 0);
  EXPECT_EQ(state.nextInteractMs, 0u);
  EXPECT_EQ(state.SlotState(3), PlayerInteractState::kSlotUsable) << "the inputs' states stay";
  EXPECT_EQ(state.collectedArrows, 4u) << "the profile counters stay";
}

}  // namespace zyn::test

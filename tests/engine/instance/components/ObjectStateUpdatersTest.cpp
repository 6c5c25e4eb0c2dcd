// The frame passes of the health, flammable and portable arrays: every queued damage record
// lands before any health update, the flammable pass burns by the frame time scale, and the
// portable pass runs the carrying step.

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/FlammableHost.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/ObjectStateUpdaters.h"
#include "engine/instance/components/PortableComponent.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace zyn {
namespace {

TEST(ObjectStateUpdatersTest, TheHealthPassReplaysEveryQueueBeforeAnyUpdate) {
  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  HealthComponentArray().Construct("HealthComponentArray");
  // The pass reaches the component code through the updater installed on the array, so this has to
  // come before RunComponentPass.
  InstallObjectStateUpdaters();
  packer::HealthDataContents contents;
  contents.states = {packer::HealthStateAt(0.5f), packer::HealthStateAt(0.0f)};
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, contents);
  ::test::PlacedLayout placed(layout);
  // Both components share the one packed block, which has to stay in place until RemoveAll below.
  HealthComponent* older = CreateHealthComponent(world.Add(1), placed.As<HealthData>(0));
  HealthComponent* newer = CreateHealthComponent(world.Add(2), placed.As<HealthData>(0));
  DamageInfo hit;
  hit.amount = 70;
  hit.damageType = 1;
  older->QueueDamage(hit);
  newer->QueueDamage(hit);
  // The pass takes each queued hit off first: 100 - 70 = 30. As 0.3 is below the first state's
  // 0.5, the update that follows picks state 1. If a component were updated before its queue was
  // replayed, its health would end at 30 with the state still 0.
  RunComponentPass(&HealthComponentArray(), ComponentPass::kUpdate);
  for (HealthComponent* health : {older, newer}) {
    EXPECT_EQ(health->currentHealth, 30);
    EXPECT_TRUE(health->pendingDamage.empty());
    EXPECT_EQ(health->currentState, 1u) << "the update of the same pass moved the state";
  }
  HealthComponentArray().RemoveAll();
  // The array outlives the test, so the updater is taken off again to keep later tests in the same
  // process from inheriting it.
  HealthComponentArray().updater = nullptr;
}

class OnePartHost final : public FlammableHost {
 public:
  OnePartHost() : use_(FlammableHostSlot(), *this) {}
  // One model part gives the component a single entry to burn, parts[0].
  uint32_t ModelPartCount(Instance&) override { return 1; }
  bool FirePartCount(Instance&, uint32_t&) override { return false; }
  void BurnCloth(Instance&, uint32_t) override {}
  void StartEffect(Instance&, uint32_t, uint32_t) override {}
  void SetDrawableParams(Instance&, uint32_t, const Vector3*, uint32_t, uint32_t) override {}
  void SendEvent(Instance&, EventId, uintptr_t) override {}

 private:
  ScopedService<FlammableHost> use_;
};

TEST(ObjectStateUpdatersTest, TheFlammablePassBurnsByTheFrameStep) {
  ::test::InstanceWorld world;
  OnePartHost host;
  ConstructFlammableComponentArray();
  InstallObjectStateUpdaters();
  packer::FlammableDataContents contents;
  contents.profileIndex = 0;
  // Equal shortest and longest burn times leave no spread, so the part starts with 2 seconds and
  // the remaining time can be predicted.
  contents.profiles = {{.shortestBurn = 2, .longestBurn = 2, .partSource = 0, .neededForAskingIgnition = false,
                        .effectsStartDisabled = false, .overrides = {}, .curve = {{0, 0}, {1, 1}},
                        .ignitionEffect = 0, .stage2Effect = 0, .stage3Effect = 0}};
  packer::ByteLayout layout;
  packer::AppendFlammableData(layout, contents);
  ::test::PlacedLayout placed(layout);
  FlammableComponent* fire = CreateFlammableComponent(world.Add(1), placed.As<FlammableData>(0));
  fire->IgniteParts(false, 0);
  // The burn step depends on a global time scale. With timing present the scale could differ from
  // 1.0 and the expected value below would not hold, so the test stops here instead.
  ASSERT_FALSE(GetFrameTimeScale().HasTiming()) << "scale 1.0: one 30 Hz frame";
  RunComponentPass(&FlammableComponentArray(), ComponentPass::kUpdate);
  // One pass takes one frame off: 2 - 1/30 leaves about 1.9667 seconds.
  EXPECT_FLOAT_EQ(fire->parts[0].remainingTime, 2.0f - 1.0f / 30.0f);
  TearDownFlammableComponentArray();
  FlammableComponentArray().updater = nullptr;
}

// Carrying rules that count the carrying steps.
class CountedSteps final : public PortableRules {
 public:
  CountedSteps() : use_(PortableRulesSlot(), *this) {}
  void ResetCarrying(PortableComponent&) override {}
  void Init(PortableComponent&, const void*, Instance&, const void*) override {}
  // Only this method counts, so the total cannot include highlight steps or the calls made when a
  // component is created or removed.
  void Step(PortableComponent&) override { ++steps; }
  void HighlightStep(PortableComponent&) override {}
  void ReleaseCarrying(PortableComponent&) override {}
  const uint8_t* RigidBodyPhysicalDefinition(Instance&) override { return nullptr; }
  uintptr_t HandleMessage(Instance&, const StateMessage& message) override { return message.id; }
  void CreateNetObject(PortableComponent&) override {}
  int steps = 0;

 private:
  ScopedService<PortableRules> use_;
};

TEST(ObjectStateUpdatersTest, ThePortablePassStepsEveryCarriedObject) {
  ::test::InstanceWorld world;
  CountedSteps rules;
  PortableComponentArray().Construct("PortableComponentArray");
  InstallObjectStateUpdaters();
  CreatePortableComponent(world.Add(1), nullptr);
  CreatePortableComponent(world.Add(2), nullptr);
  RunComponentPass(&PortableComponentArray(), ComponentPass::kUpdate);
  // Two components and one pass make 2, one step for each.
  EXPECT_EQ(rules.steps, 2);
  // The components go while the carrying rules are still in place, since removal calls back into
  // them.
  PortableComponentArray().RemoveAll();
  PortableComponentArray().updater = nullptr;
}

}  // namespace
}  // namespace zyn

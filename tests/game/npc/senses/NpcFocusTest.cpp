// What an NPC focuses on: its target while following its squad, the nearest hostile its senses
// hold, what panics it, and, badly hurt, its last attacker.
#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcFocusSources.h"
#include "game/npc/senses/SenseSweeps.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace {

// Sets up an NPC of alliance 2 with senses, threat memory and scripted focus sources, and asks
// GetFocus whom it attends to. Depending on the test, the answer comes from the squad-follow
// target, a sensed hostile, a threat source that panics it or its last attacker when its health is
// low. The sense shape reaches 1500 but the sense focus range only 1000, so a hostile can be
// sensed without being focused on.
constexpr const char* kFocusLines =
    "npc alliance 2\n"
    "npc sense-duration 5\n"
    "npc sense-focus-range 1000\n"
    "npc focus-range 500\n"
    "npc-sense-shape 1500 120 30 30 0 0\n"
    "npc-threat-state panicked\n"
    "npc-threat senses-active 1\n"
    "npc-threat memory 5\n";

/// Scripted path costs; everything else as the least answers.
class ScriptedSources final : public NpcFocusSources {
 public:
  // Together with IsVisibleTo below, this rules out a shared or visible target, so only the path
  // cost or the hold flag can qualify one.
  bool SquadSharesTarget(zyn::Instance&) override { return false; }
  bool IsVisibleTo(NpcComponent&, zyn::Instance&) override { return false; }
  float PathCost(NpcComponent&, zyn::Instance&) override { return pathCost; }
  float pathCost = kNoFocusPath;
};

class NpcFocusTest : public ::testing::Test {
 protected:
  // The health array must be constructed before a test creates a health component. The laid-out
  // health data is kept as a member because the component is created from it.
  NpcFocusTest() {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(healthLayout, {});
    healthData = std::make_unique<test::PlacedLayout>(healthLayout);
    npc = world.Spawn(10, {0, 0, 0, 0});
    npc->revealed = true;
  }
  // The body runs before the members are destroyed, so the health components go while their
  // instances and data still exist.
  ~NpcFocusTest() override { zyn::HealthComponentArray().RemoveAll(); }

  // All NPCs here spawn with alliance 2 from the shared lines; changing it to 5 is what makes this
  // one hostile.
  NpcComponent* Hostile(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* other = world.Spawn(id, at);
    other->alliance = 5;
    return other;
  }
  // Checks on each call that the return value agrees with the found pointer, so the tests need to
  // compare only the instance.
  zyn::Instance* Focus(bool allowSenses, zyn::Vector3* at = nullptr) {
    zyn::Instance* found = nullptr;
    zyn::Vector3 position = {};
    const bool any = npc->GetFocus(&found, &position, allowSenses);
    EXPECT_EQ(any, found != nullptr);
    if (at != nullptr) *at = position;
    return found;
  }

  test::NpcWorld world{kFocusLines};
  ScriptedSources sources;
  zyn::ScopedService<NpcFocusSources> useSources{NpcFocusSourcesSlot(), sources};
  packer::ByteLayout healthLayout;
  std::unique_ptr<test::PlacedLayout> healthData;
  NpcComponent* npc = nullptr;
};

TEST_F(NpcFocusTest, TheNearestHostileSeenWithinTheSenseFocusRange) {
  NpcComponent* far = Hostile(11, {0, -1200, 0, 0});
  NpcComponent* near = Hostile(12, {0, -900, 0, 0});
  // A full sweep interval passes, so the senses are due to sweep again and can pick up both
  // hostiles.
  world.clock.now += SenSys::kSweepIntervalMs;
  EXPECT_EQ(Focus(false), nullptr) << "senses not allowed";
  zyn::Vector3 at = {};
  EXPECT_EQ(Focus(true, &at), near->instance);
  EXPECT_FLOAT_EQ(at.y, -900.0f);
  ASSERT_NE(npc->senses.FindEntry(far->instance, SenSys::kSenseSeen, 0), nullptr) << "seen, but beyond 1000";
  // 1100 is past the focus range of 1000 but inside the sense shape of 1500, so it is the focus
  // range that drops it.
  near->instance->position.y = -1100.0f;
  EXPECT_EQ(Focus(true), nullptr);
}

TEST_F(NpcFocusTest, AFollowingNpcFocusesOnAQualifiedTargetInClearSight) {
  NpcComponent* target = Hostile(11, {0, 3000, 0, 0});  // behind, out of its senses
  npc->SetTarget(target->instance);
  EXPECT_EQ(Focus(true), nullptr) << "not following its squad";
  // With this flag set the target is weighed at all. It still yields nothing here, because the
  // path cost starts as kNoFocusPath.
  npc->commands.squadFollowRefused = true;
  EXPECT_EQ(Focus(true), nullptr) << "neither held, visible nor reachable";
  sources.pathCost = 39999.0f;
  EXPECT_EQ(Focus(true), target->instance);
  sources.pathCost = 40000.0f;
  EXPECT_EQ(Focus(true), nullptr) << "the cost must stay below 40000";
  // The cost stays at 40000, which was just refused, so holding the target is enough on its own.
  npc->holdTarget = true;
  EXPECT_EQ(Focus(true), target->instance);
  EXPECT_EQ(Focus(false), nullptr) << "without senses only a shared target counts";
}

TEST_F(NpcFocusTest, PanicThenTheLastAttackerOfABadlyHurtNpc) {
  zyn::HealthComponent* health = zyn::CreateHealthComponent(*npc->instance, healthData->As<zyn::HealthData>(0));
  ASSERT_NE(health, nullptr);
  zyn::Instance& attacker = world.AddInstance(20, {0, 3000, 0, 0});
  npc->SetLastAttacker(10.0f, &attacker, 1, false);
  npc->lowHealthThreshold = static_cast<float>(health->currentHealth) - 1.0f;
  EXPECT_EQ(Focus(true), nullptr) << "not hurt enough";
  // The comparison is inclusive: health equal to the threshold counts as badly hurt, while a
  // threshold one lower did not.
  npc->lowHealthThreshold = static_cast<float>(health->currentHealth);
  EXPECT_EQ(Focus(true), &attacker) << "at the threshold";

  zyn::Instance& dread = world.AddInstance(21, {0, 3000, 0, 0});
  ASSERT_TRUE(npc->threat.IsEnabled());
  // Recorded while the source is still at y 3000 and moved only afterwards, so the position
  // GetFocus returns shows which of the two it uses. The last attacker still qualifies at this
  // point, which makes this a test of precedence too.
  npc->threat.AddThreatFrom(1.0f, dread, false, false, true);
  dread.position = {40, 50, 0, 0};
  zyn::Vector3 at = {};
  EXPECT_EQ(Focus(true, &at), &dread) << "the panicked NPC's threat source comes first";
  EXPECT_FLOAT_EQ(at.y, 3000.0f) << "at the threat's last position";
}

}  // namespace

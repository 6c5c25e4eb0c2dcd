// The assault gate, the taking-fire test and guard mode of an NPC standing at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/assault/NpcShooterWeapons.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/game/npc/threat/RootFrame.h"

namespace {

// Each test starts from an NPC that passes the gate, with its target 1000 ahead on the x axis, so
// that one changed condition decides the answer.
class NpcAssaultGateTest : public ::testing::Test {
 protected:
  // Also called by hand within tests to get a fresh NPC and target after the old ones are removed,
  // so what it sets holds again for each round.
  void SetUp() override {
    NpcData& data = world.data.Data();
    data.assaultOptions = NpcData::kAssaultAllowed;
    data.assaultCrowdRadius = 0.0f;
    data.assaultOnScreenMs = 0.0f;
    npc = world.Spawn(10, {0, 0, 0, 0});
    target = &world.SpawnHostile(20, {1000, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    npc->SetTarget(target);
    // The navigation reaches to 250 beside any point.
    navigation.nearestNavigable = [this](const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y + offMesh, p.z, 0}; };
  }
  // Sharing the target is what makes a friend count when others are asked; a plain Spawn gives one
  // that only stands in the way.
  NpcComponent* Friend(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* other = world.Spawn(id, at);
    other->SetTarget(target);
    return other;
  }

  test::NpcWorld world;
  test::FakeNavigation navigation;
  // Declared after the navigation it refers to, so that it is destroyed first.
  test::UseFakeNavigation useNavigation{navigation};
  NpcComponent* npc = nullptr;
  zyn::Instance* target = nullptr;
  // How far to the side of a point the nearest navigable one lies. The lambda reads it through
  // this on each query, so a case can change it after SetUp.
  float offMesh = 250.0f;
};

TEST_F(NpcAssaultGateTest, EachBarOfTheGateRefusesAndTheAlwaysOptionAndForcedRequestPass) {
  NpcData& data = world.data.Data();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool passes;
  };
  // The lambdas reach npc through this and run after the SetUp of their own round, so they act on
  // the NPC spawned there. A pointer copied here would refer to one already removed.
  const Case cases[] = {
      {"nothing in the way", [] {}, true},
      {"assault not allowed", [&] { data.assaultOptions = 0; }, false},
      {"always assaults", [&] { data.assaultOptions = NpcData::kAlwaysAssaults; npc->SetTarget(nullptr); }, true},
      {"forced", [&] { npc->assaultRequest = NpcComponent::kAssaultStart; npc->coverCheckArmed = true; }, true},
      {"never", [&] { npc->assaultRequest = NpcComponent::kAssaultNever; }, false},
      {"barred by script", [&] { zyn::VariableRef(npc->instance->handle, "b_noAssaultMode").SetBool(1); }, false},
      {"cooling down", [&] { npc->assaultAllowedFrom = world.clock.now + 1; }, false},
      {"no target", [&] { npc->SetTarget(nullptr); }, false},
      {"guarding", [&] { npc->coverCheckActive = true; }, false},
      {"holding its place", [&] { npc->holdPosition = true; }, false},
      {"speed boost", [&] { npc->commands.speedBoost = true; }, false},
      {"suppressed", [&] { npc->suppressed = true; }, true},
      {"suppressed, and told not to",
       [&] {
         npc->suppressed = true;
         // Added with |= because the assault has to stay allowed; otherwise the refusal would come
         // from that and not from the suppression.
         data.assaultOptions |= NpcData::kNoAssaultSuppressed;
       },
       false},
      {"not long enough on screen",
       [&] {
         data.assaultOnScreenMs = 2000.0f;
         npc->inViewTiming = true;
         // One millisecond short of the 2000 asked for; the next case shows that exactly 2000 is
         // enough.
         npc->inViewSince = world.clock.now - 1999;
       },
       false},
      {"long enough on screen",
       [&] {
         data.assaultOnScreenMs = 2000.0f;
         npc->inViewTiming = true;
         npc->inViewSince = world.clock.now - 2000;
       },
       true},
      {"heading for cover", [&] { npc->coverRefs[NpcComponent::kApproachedCover] = {1, 2}; }, false},
      {"using an object",
       [&] {
         npc->usedObjects.entries[0].object = world.AddInstance(30, {0, 0, 0, 0}).handle;
         // Entry and count are set together, as a count of one is what marks the first entry as in
         // use.
         npc->usedObjects.count = 1;
       },
       false},
      {"a friend in the line of fire", [&] { world.Spawn(31, {500, 0, 0, 0}); }, false},
      {"a friend crowds the target",
       [&] {
         // Set 300 to the side, which keeps it off the line of fire along x; only the crowd
         // radius, 1 wider than its distance, can refuse here.
         world.Spawn(32, {1000, 300, 0, 0});
         data.assaultCrowdRadius = 301.0f;
       },
       false},
      {"the target 300 off the navigation", [&] { offMesh = 300.0f; }, true},
      {"the target more than 300 off the navigation", [&] { offMesh = 300.5f; }, false},
      {"no navigation near the target", [&] { navigation.nearestNavigable = nullptr; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    // The target is read after the case is arranged, so the cases that clear it pass null. With
    // false, friends who might go first are not asked.
    EXPECT_EQ(npc->CanAssault(npc->GetTarget(), false), c.passes);
    world.data.Data().assaultOptions = NpcData::kAssaultAllowed;
    world.data.Data().assaultCrowdRadius = 0.0f;
    world.data.Data().assaultOnScreenMs = 0.0f;
    // SetUp does not restore this value, so without the reset the 300.5 of one case would refuse
    // the next ones too.
    offMesh = 250.0f;
    // Removes friends as well as the NPC; one left in the line of fire would make later cases
    // fail.
    NpcComponentArray().RemoveAll();
    // The conductor is reached through a static Get and outlives the NPCs just removed, so it is
    // reset along with them.
    BattleConductor::Get().Reset();
  }
}

TEST_F(NpcAssaultGateTest, ADeadNpcDropsAForcedRequestAndNeverAssaults) {
  npc->assaultRequest = NpcComponent::kAssaultStart;
  npc->dead = true;
  EXPECT_FALSE(npc->CanAssault(target, true));
  // The check itself drops the request, so CanAssault is not a pure query: calling it on a dead
  // NPC changes its state.
  EXPECT_EQ(npc->assaultRequest, NpcComponent::kAssaultAsDecided);
}

TEST_F(NpcAssaultGateTest, ANearerFriendThatCouldAssaultTheSameTargetGoesFirst) {
  // The NPC stands 1000 from the target; friends stand off its line of fire.
  NpcComponent* nearFriend = Friend(40, {1000, 500, 0, 0});
  EXPECT_FALSE(npc->CanAssault(target, true)) << "500 away: 0.66 x 1000 > 500 and 1000 - 500 > 300";
  // The same placement passes once friends are left out, so the refusal above comes from the
  // friend's turn and not from the line of fire.
  EXPECT_TRUE(npc->CanAssault(target, false)) << "unless others are not asked";
  // Only a friend who could still start an assault holds the NPC back; one already in assault mode
  // is passed over.
  nearFriend->assaultMode = true;
  EXPECT_TRUE(npc->CanAssault(target, true)) << "a friend already assaulting counts for nothing";
  nearFriend->assaultMode = false;
  nearFriend->SetTarget(nullptr);
  EXPECT_TRUE(npc->CanAssault(target, true)) << "a friend after another target";

  NpcComponentArray().RemoveAll();
  BattleConductor::Get().Reset();
  // Replaces npc and target with new ones; nearFriend belongs to the removed set and must not be
  // used from here on.
  SetUp();
  // Fails both conditions: 0.66 x 1000 = 660 is less than 700, and 1000 - 700 is not more than
  // 300.
  Friend(41, {1000, 700, 0, 0});
  EXPECT_TRUE(npc->CanAssault(target, true)) << "700 away is not near enough";
}

// Shooters aim along -y from 500 north of the NPC.
class NpcTakingFireTest : public ::testing::Test {
 protected:
  NpcTakingFireTest() { zyn::TransformComponentTable().Construct("TransformComponentArray"); }
  ~NpcTakingFireTest() override {
    // The list is shared by the whole program, so a player left in it would outlast this world.
    // The destructor's body runs before the members go, while the player's instance still exists.
    zyn::GetPlayerList().Clear();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  void SetUp() override {
    NpcData& data = world.data.Data();
    data.takingFireDegrees = 1.0f;
    // A factor of 1 leaves the angle the same in cover and out of it until a test raises it.
    data.takingFireCoverFactor = 1.0f;
    data.npcShotMemorySeconds = 2.0f;
    data.shooterShotLimit = -1;
    npc = world.Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
  }
  // A shooter at (x, 500) facing -y.
  zyn::Instance& Aim(zyn::Instance& shooter, float x) {
    // The sideways offset sets the aiming error: facing straight down -y from 500 away, an offset
    // of 500 x tan(a) misses the NPC at the origin by the angle a.
    shooter.position = {x, 500, 0, 0};
    test::GiveRootFrame(shooter);
    return shooter;
  }
  // CheckTakingFire leaves this script variable behind. It tells whether the shooter is firing at
  // all, so it can be true although the check answered false.
  bool FiredUpon() const { return zyn::VariableRef(npc->instance->handle, "npc_fired_upon").GetBool() != 0; }

  test::NpcWorld world;
  NpcComponent* npc = nullptr;
};

TEST_F(NpcTakingFireTest, AnNpcShooterFiresByItsLastShotAndItsShotLimit) {
  zyn::Instance& shooter = Aim(world.SpawnHostile(20, {0, 0, 0, 0}), 0.0f);
  NpcComponent* other = GetInstanceNpcComponent(&shooter);
  // One definition drives both sides: the shot limit is held against the shooter's count, the
  // angle and cover factor against the NPC aimed at.
  NpcData& data = world.data.Data();
  EXPECT_FALSE(npc->CheckTakingFire(&shooter)) << "it never fired";
  EXPECT_FALSE(FiredUpon());
  data.npcShotMemorySeconds = -1.0f;
  EXPECT_TRUE(npc->CheckTakingFire(&shooter)) << "a negative memory: always firing";
  data.npcShotMemorySeconds = 2.0f;
  other->shotCount = 1;
  // Exactly 2 seconds old and still remembered; the limit is inclusive, and 2001 ms is the first
  // age that is forgotten.
  other->lastShotTime = world.clock.now - 2000;
  EXPECT_TRUE(npc->CheckTakingFire(&shooter));
  EXPECT_TRUE(FiredUpon());
  other->lastShotTime = world.clock.now - 2001;
  EXPECT_FALSE(npc->CheckTakingFire(&shooter)) << "the shot is forgotten";
  other->lastShotTime = world.clock.now;
  // The shot is fresh, but a count of 1 has reached the limit of 1, so the shooter is taken as
  // unable to fire.
  data.shooterShotLimit = 1;
  EXPECT_FALSE(npc->CheckTakingFire(&shooter)) << "its shot limit is reached";
  data.shooterShotLimit = -1;

  // An offset of about 17.46 for 2 degrees.
  Aim(shooter, 500.0f * std::tan(2.0f * 0.017453292f));
  EXPECT_FALSE(npc->CheckTakingFire(&shooter)) << "2 degrees off, the limit is 1";
  EXPECT_TRUE(FiredUpon()) << "it fires, just not at the NPC";
  npc->inCover = true;
  // The factor multiplies the angle: 1 x 3 = 3 degrees, which takes in the shooter 2 degrees off.
  data.takingFireCoverFactor = 3.0f;
  EXPECT_TRUE(npc->CheckTakingFire(&shooter)) << "in cover the angle is wider";
  // Takes the cover factor away although the NPC is still in cover, which brings the limit back to
  // 1 degree.
  zyn::VariableRef(npc->instance->handle, "npc_stay_in_shooting_position").SetBool(1);
  EXPECT_FALSE(npc->CheckTakingFire(&shooter)) << "unless it holds its shooting position";
  EXPECT_FALSE(npc->CheckTakingFire(nullptr));
}

// Gives the same reading for any player and always reports success, so each check sees the fields
// as the test last left them.
class ScriptedWeapon final : public NpcShooterWeapons {
 public:
  bool ReadPlayerWeapon(const zyn::Instance&, PlayerWeaponReading* out) override {
    *out = reading;
    return true;
  }
  PlayerWeaponReading reading;
};

TEST_F(NpcTakingFireTest, APlayersRecentShotNearTheNpcTellsItEvenPastItsOwnAngle) {
  zyn::Instance& player = world.AddInstance(9001, {0, 0, 0, 0});
  player.flags |= zyn::Instance::kPlayerFlag;
  zyn::GetPlayerList().CreatePlayer(player);
  Aim(player, 500.0f * std::tan(2.0f * 0.017453292f));
  ScriptedWeapon weapon;
  zyn::ScopedService<NpcShooterWeapons> useWeapon{NpcShooterWeaponsSlot(), weapon};
  // In order: whether the state counts, rounds loaded, rounds still to load, the last shot 500 ms
  // ago, a reach of 1000, an angle of 10 degrees and a memory of 1 second.
  weapon.reading = {true, 5, 0, world.clock.now - 500, 1000.0f, 10.0f, 1.0f};
  // Has to exist before the first check, since the counts below include the message sent by it.
  test::MessageCounter told("evNpcTakingFire", *npc->instance);
  // The NPC's own limit is 1 degree, so for a player the weapon's angle decides.
  EXPECT_TRUE(npc->CheckTakingFire(&player)) << "within the weapon's 10 degrees";
  EXPECT_EQ(told.count, 1) << "2 degrees: within 3";
  EXPECT_EQ(told.words[0], player.uniqueId);

  // The answer and the message are judged apart: 2 degrees now fails the weapon's angle but stays
  // within the 3 degrees for the message.
  weapon.reading.reactionDegrees = 1.0f;
  EXPECT_FALSE(npc->CheckTakingFire(&player)) << "beyond the weapon's angle";
  EXPECT_EQ(told.count, 2) << "still told of the shot";

  // An offset of about 34.96: within the weapon's 10 degrees but past the 3 for the message, so
  // the answer is true and the count stays.
  Aim(player, 500.0f * std::tan(4.0f * 0.017453292f));
  weapon.reading.reactionDegrees = 10.0f;
  EXPECT_TRUE(npc->CheckTakingFire(&player));
  EXPECT_EQ(told.count, 2) << "4 degrees off is no aimed shot";

  weapon.reading.lastShotTime = world.clock.now - 1001;
  EXPECT_FALSE(npc->CheckTakingFire(&player)) << "the shot is forgotten";
  weapon.reading.lastShotTime = world.clock.now;
  // The player stands about 501 away, so a reach of 400 refuses even a shot fired just now.
  weapon.reading.reactionDistance = 400.0f;
  EXPECT_FALSE(npc->CheckTakingFire(&player)) << "beyond the weapon's reach";

  // Set by hand so that leaving the variable alone can be told from clearing it.
  zyn::VariableRef(npc->instance->handle, "npc_fired_upon").SetBool(1);
  weapon.reading = {true, 0, 2, world.clock.now, 1000.0f, 10.0f, 1.0f};
  EXPECT_FALSE(npc->CheckTakingFire(&player)) << "an empty weapon with more to load";
  EXPECT_TRUE(FiredUpon()) << "which leaves the variable as it was";
  // A state that does not count clears the variable, unlike the empty weapon above, where the
  // check ends without writing it.
  weapon.reading.stateCounts = false;
  EXPECT_FALSE(npc->CheckTakingFire(&player));
  EXPECT_FALSE(FiredUpon());
}

class CountingPlanning final : public NpcPlanning {
 public:
  // Copies the text, so the caller's string need not outlive the call. The reason must not be
  // null, as std::string cannot be built from a null pointer.
  void RequestReplan(NpcComponent&, bool, const char* reason) override { reasons.emplace_back(reason); }
  void RaiseReactionDelay(NpcComponent&, float) override {}
  void ClearReactionDelay(NpcComponent&) override {}
  std::vector<std::string> reasons;
};

class NpcGuardModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    npc = world.Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
  }
  test::NpcWorld world;
  CountingPlanning planning;
  // Follows the fake it refers to, so the slot is released before the fake is destroyed.
  zyn::ScopedService<NpcPlanning> usePlanning{NpcPlanningSlot(), planning};
  NpcComponent* npc = nullptr;
};

TEST_F(NpcGuardModeTest, WithoutAPointToGuardTheNpcGuardsWhereItStandsWithItsLimits) {
  world.clock.now = 5000;
  npc->coverRefs[NpcComponent::kApproachedCover] = {3, 4};
  // The last argument is in seconds and the clock in milliseconds: 5000 + 2.5 x 1000 = 7500.
  npc->EnterGuardMode(nullptr, 400.0f, 30.0f, 2.5f);
  EXPECT_FALSE(npc->coverRefs[NpcComponent::kApproachedCover].IsSet()) << "no longer heading for cover";
  EXPECT_EQ(npc->coverCheckMaxDistance, 400.0f);
  EXPECT_EQ(npc->coverCheckMaxAngle, 30.0f);
  EXPECT_EQ(npc->coverCheckUntil, 7500u);
  EXPECT_TRUE(npc->coverCheckActive);
  EXPECT_FALSE(npc->coverCheckArmed) << "no point reserved";
  EXPECT_EQ(planning.reasons, (std::vector<std::string>{"GuardMode Started"}));
  // Zero seconds is stored as 0 and not as the current time, and it also overwrites the 7500 of
  // the first call.
  npc->EnterGuardMode(nullptr, -1.0f, -1.0f, 0.0f);
  EXPECT_EQ(npc->coverCheckUntil, 0u) << "no time limit";
}

TEST_F(NpcGuardModeTest, ADestroyedShieldIsReportedOnceWithItsReason) {
  npc->shieldPresent = true;
  zyn::VariableRef(npc->instance->handle, "shield_destroyed").SetBool(1);
  npc->UpdateShield(false);
  // The variable is still set, but the first update cleared shieldPresent, so there is no shield
  // left to report. The different argument makes no difference to that.
  npc->UpdateShield(true);
  EXPECT_TRUE(npc->shieldDestroyed);
  EXPECT_FALSE(npc->shieldPresent);
  EXPECT_EQ(planning.reasons, (std::vector<std::string>{"Shield Destroyed"})) << "once";
}

TEST(NpcAssaultWordsTest, ThePackerWritesTheDefinitionsAssaultTakingFireAndGuardWords) {
  // The lines are added after the sentry's own, so the test names just the words it checks.
  test::NpcWorld world{std::string(test::kSentryLines) +
                       "npc assault-options 5\n"
                       "npc assault-crowd-radius 250\n"
                       "npc assault-on-screen-ms 1500\n"
                       "npc taking-fire-angle 12\n"
                       "npc taking-fire-cover-factor 0.5\n"
                       "npc npc-shot-memory 1.5\n"
                       "npc shooter-shot-limit 30\n"
                       "npc guard-search-radius 800\n"
                       "npc guard-sound-cue 44\n"};
  const NpcData& data = world.data.Data();
  // The packed 5 is two flags in one word, so the test names both and would notice an extra bit.
  EXPECT_EQ(data.assaultOptions, NpcData::kAssaultAllowed | NpcData::kNoAssaultSuppressed);
  EXPECT_EQ(data.assaultCrowdRadius, 250.0f);
  EXPECT_EQ(data.assaultOnScreenMs, 1500.0f);
  EXPECT_EQ(data.takingFireDegrees, 12.0f);
  // Exact comparison holds because the fractions here, 0.5 and 1.5, have exact binary values.
  EXPECT_EQ(data.takingFireCoverFactor, 0.5f);
  EXPECT_EQ(data.npcShotMemorySeconds, 1.5f);
  EXPECT_EQ(data.shooterShotLimit, 30);
  EXPECT_EQ(data.guardSearchRadius, 800.0f);
  EXPECT_EQ(data.guardSoundCue, 44);
}

// Two plain cover points of unit 12: at the origin and 200 along x.
constexpr const char* kGuardCoverLines =
    "cover 0 0 0 1\n"
    "cover-kind 0 -1 0 180 0 1\n"
    "cover 200 0 0 1\n"
    "cover-kind 0 -1 0 180 0 1\n";

// Adds real cover points to the guard tests; a reference {12, n} names point n of the unit
// registered here.
class NpcGuardPointTest : public NpcGuardModeTest {
 protected:
  void SetUp() override {
    // Loaded and registered before the base SetUp, so the cover data is in place when the NPC
    // spawns. The index 3 has to match the stream unit named in the registration.
    unit.Load(3);
    zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    NpcGuardModeTest::SetUp();
  }
  // Runs before the members are destroyed, so the registry gives up its pointer into unit while
  // that still exists.
  void TearDown() override { zyn::ClearLoadedAiData(); }
  ::test::AiUnit unit{12, kGuardCoverLines};
};

TEST_F(NpcGuardPointTest, GuardingTheCoverItHoldsInCoverOnlyArmsTheCheck) {
  const NpcCoverRef held = {12, 0};
  ASSERT_TRUE(npc->EnterCover(held));
  // Holding the point is not enough for the check to become active at once; the NPC also has to be
  // in cover, which the test sets by hand.
  npc->inCover = true;
  npc->EnterGuardMode(&held, -1.0f, -1.0f, 0.0f);
  EXPECT_TRUE(npc->coverCheckActive);
  EXPECT_TRUE(npc->coverCheckArmed);
  EXPECT_EQ(npc->coverRefs[NpcComponent::kCheckedCover], held);
  // It already stands where it is to guard, so there is no move to plan.
  EXPECT_TRUE(planning.reasons.empty()) << "no re-plan";

  // Here null falls back to the held point and arms the check, while an NPC without cover guards
  // where it stands and stays unarmed.
  npc->EnterGuardMode(nullptr, -1.0f, -1.0f, 0.0f);
  EXPECT_TRUE(npc->coverCheckArmed) << "without a point named, the one it holds";
  EXPECT_TRUE(planning.reasons.empty());
}

TEST_F(NpcGuardPointTest, ANamedPointIsReservedAndArmedOrRefusedWhenAnotherHoldsIt) {
  const NpcCoverRef other = {12, 1};
  // Holds point 0 and is told to guard point 1, so it must first move; hence the re-plan, and a
  // check that is armed but not yet active.
  ASSERT_TRUE(npc->EnterCover({12, 0}));
  npc->EnterGuardMode(&other, -1.0f, -1.0f, 0.0f);
  EXPECT_EQ(planning.reasons, (std::vector<std::string>{"GuardMode Started"}));
  EXPECT_EQ(npc->coverRefs[NpcComponent::kCheckedCover], other);
  EXPECT_TRUE(npc->coverCheckArmed) << "reserved for it";
  EXPECT_FALSE(npc->coverCheckActive) << "active once it is in the point";

  NpcComponent* rival = world.Spawn(11, {0, 0, 0, 0});
  // The first NPC has only reserved the point and is not in it yet, but that is enough to refuse
  // the rival, which is left with no checked cover.
  rival->EnterGuardMode(&other, -1.0f, -1.0f, 0.0f);
  EXPECT_FALSE(rival->coverCheckArmed);
  EXPECT_FALSE(rival->coverCheckActive);
  EXPECT_FALSE(rival->coverRefs[NpcComponent::kCheckedCover].IsSet()) << "another holds it";
}

}  // namespace

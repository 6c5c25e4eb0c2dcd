// What damage processing tells the game around it: hit angles and the last damage's
// direction, the script hooks and the armour value of the frame, experience credit, instant
// death and linked hits on a downed player, the notification's reports and the kill.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/components/health/DamageReports.h"
#include "engine/instance/components/health/NetworkDeath.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/health/HealthNetwork.h"
#include "engine/instance/components/health/PlayerDamageHud.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/FakeHealthNetwork.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace zyn {
namespace {

// Players are opaque to the instance layer: tokens stand for them.
int g_killerToken = 0;
int g_victimToken = 0;
// Good only for comparing addresses: an int lies behind the pointer, not a Player, so a fake must
// not dereference it.
Player* Killer() { return reinterpret_cast<Player*>(&g_killerToken); }
Player* VictimPlayer() { return reinterpret_cast<Player*>(&g_victimToken); }

std::string Name(const Player* player) { return player == Killer() ? "killer" : player == nullptr ? "none" : "victim"; }

// Game-side answers the test sets, and a log of every report.
class RecordingReports final : public DamageReports {
 public:
  // Owning this object is enough to make the code under test reach it. use_ is declared after the
  // answers and the log, so those exist before the slot refers to them.
  RecordingReports() : use_(DamageReportsSlot(), *this) {}
  bool SinglePlayer() override { return singlePlayer; }
  bool AutoExperienceAward() override { return autoAward; }
  Instance* FirstPlayerInstance() override { return firstPlayer; }
  // While victimInstance is null nobody has a player, not even an instance with the player flag
  // set.
  Player* PlayerOf(const Instance& instance) override { return &instance == victimInstance ? VictimPlayer() : nullptr; }
  Player* ResponsiblePlayer(const DamageInfo& /*damage*/) override { return responsible; }
  bool IsLocal(const Player& player) override { return &player != Killer() || killerLocal; }
  bool InstantDeathAllowed(Player& /*player*/) override { return instantAllowed; }
  void SendInstantDeath(Player& player) override { log.push_back("instant death of " + Name(&player)); }
  bool LinkedThroughNetwork(Instance& /*owner*/, Instance& /*responsible*/) override { return linked; }
  void OnKill(Player* killer, Instance& /*victim*/, const DamageInfo& damage, bool instant) override {
    log.push_back("kill by " + Name(killer) + " type " + std::to_string(damage.damageType) +
                  (instant ? " instant" : ""));
  }
  void KillDamageHook(Player& /*killer*/, Instance& /*victim*/, const DamageInfo& damage) override {
    log.push_back("kill hook " + std::to_string(damage.damageType));
  }
  bool DeathPropertySet(Player& /*player*/) override { return deathProperty; }
  void RecordPlayerDeath(Instance& /*player*/, bool killerIsNpc) override {
    log.push_back(killerIsNpc ? "death by npc" : "death");
  }
  void PlayerKilled(Instance& /*player*/) override { log.push_back("player killed"); }
  void ProgressionHit(Player& player, Instance& /*victim*/, bool critical, bool killed) override {
    log.push_back("hit by " + Name(&player) + (critical ? " critical" : "") + (killed ? " killed" : ""));
  }
  void ProgressionKill(Player& player, Instance& /*victim*/, bool critical, const DamageInfo& /*damage*/,
                       uint32_t firstWord, uint32_t secondWord) override {
    log.push_back("progression kill by " + Name(&player) + (critical ? " critical " : " ") + std::to_string(firstWord) +
                  "," + std::to_string(secondWord));
  }
  void AddAwardProgress(Player& player, const char* award, int32_t amount) override {
    log.push_back(std::string(award) + " +" + std::to_string(amount) + " for " + Name(&player));
  }
  bool FumbleKill(Instance& /*source*/, Instance& /*victim*/) override { return fumble; }
  Player* LocalPlayer() override { return Killer(); }
  void HostDamageReport(Player& player, const DamageInfo& /*damage*/) override {
    log.push_back("host report for " + Name(&player));
  }
  void NetworkDamageReport(Instance* /*attacker*/, Instance& /*victim*/, const DamageInfo& /*damage*/) override {
    log.push_back("network report");
  }
  void NpcDamageNotice(Instance& /*victim*/, int32_t amount) override { log.push_back("npc notice " + std::to_string(amount)); }
  bool DeadeyeTarget(Instance& /*victim*/) override { return deadeye; }
  void NpcDamageSummary(Instance& /*owner*/, const DamageInfo& damage) override {
    log.push_back("npc summary " + std::to_string(damage.amount));
  }

  bool singlePlayer = true;
  bool autoAward = false;
  Instance* firstPlayer = nullptr;
  Instance* victimInstance = nullptr;
  Player* responsible = nullptr;
  bool killerLocal = true;
  bool instantAllowed = false;
  bool linked = false;
  bool deathProperty = false;
  bool fumble = false;
  bool deadeye = false;
  std::vector<std::string> log;

 private:
  ScopedService<DamageReports> use_;

  // The HUD's report of the local player lands in the same log.
  class Hud final : public PlayerDamageHud {
   public:
    // The victim is held as a reference to the pointer because tests fill in victimInstance after
    // this object is built. A copy would stay null and every report would read "another".
    Hud(std::vector<std::string>& log, Instance*& victim) : log_(log), victim_(victim) {}
    void ReportDamage(Instance& player, Instance* responsibleInstance, int32_t amount, int32_t type) override {
      log_.push_back(std::string("hud for ") + (&player == victim_ ? "victim" : "another") +
                     (responsibleInstance == nullptr ? " self " : " ") +
                     std::to_string(amount) + "/" + std::to_string(type));
    }

   private:
    std::vector<std::string>& log_;
    Instance*& victim_;
  };
  // Members are built in order of declaration, so the log and victimInstance must stand above this
  // one. Each fake likewise precedes its registration, which is therefore destroyed first.
  Hud hud_{log, victimInstance};
  ScopedService<PlayerDamageHud> useHud_{PlayerDamageHudSlot(), hud_};

  // An online death lands there too.
  class Death final : public NetworkDeath {
   public:
    explicit Death(std::vector<std::string>& log) : log_(log) {}
    void ReportDeath(Instance& /*player*/) override { log_.push_back("network death"); }

   private:
    std::vector<std::string>& log_;
  };
  Death death_{log};
  ScopedService<NetworkDeath> useDeath_{NetworkDeathSlot(), death_};
};

std::vector<uint32_t> g_reportMessages;
// The handler is a plain function with no pointer to the test, so ids go to a global. That
// outlives a test, which is why the fixture's constructor empties it.
void KeepMessage(Instance* /*instance*/, uint32_t messageId, const void* /*data*/) {
  g_reportMessages.push_back(messageId);
}

class DamageReportsTest : public ::testing::Test {
 protected:
  DamageReportsTest() {
    g_reportMessages.clear();
    HealthComponentArray().Construct("HealthComponentArray");
  }
  // Has to happen in the destructor's body: the instances and the placed data the components were
  // created from are members, destroyed only after it.
  ~DamageReportsTest() override { HealthComponentArray().RemoveAll(); }

  // Packs the contents into the layout a component is created from and keeps the placed bytes
  // until the fixture ends. Each layout has its own allocation, so a later call can grow the
  // vector without moving earlier data.
  HealthComponent& Make(Instance& owner, const packer::HealthDataContents& contents = {}) {
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return *CreateHealthComponent(owner, placed_.back()->As<HealthData>(0));
  }
  // The responsible handle stays at its default of none, so credit comes from the source or the
  // reports unless a test sets it on the returned record.
  DamageInfo Hit(int32_t amount, int32_t type = 5) const {
    DamageInfo damage;
    damage.amount = amount;
    damage.kind = DamageInfo::kPlain;
    damage.damageType = type;
    damage.source = shooter.handle;
    return damage;
  }

  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  ::test::RecordingHealthHost host;
  RecordingReports reports;
  Instance& shooter = world.Add(900);
  Instance& victim = world.Add(901, &KeepMessage);

 private:
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
};

// Headings count from -Y toward +X: (1, 0) is 90 and (1, -1) is 45. The facing has heading 0, so
// the first angle equals the direction's own heading. The second is the hit position's heading
// less the shot's, here -90 - 0 = -90. A direction straight against the facing must give +180, not
// -180.
TEST_F(DamageReportsTest, HitAnglesAreHeadingsWrappedIntoAHalfTurnInDegrees) {
  game.hasTransform = true;
  game.forward = {0.0f, -1.0f, 0.0f, 0.0f};  // heading 0
  struct Case {
    Vector3 direction;
    float first;
  };
  for (const Case& c : {Case{{1, 0, 0, 0}, 90.0f}, Case{{-1, 0, 0, 0}, -90.0f}, Case{{0, 1, 0, 0}, 180.0f},
                        Case{{1, -1, 0, 0}, 45.0f}, Case{{0, -1, 0, 0}, 0.0f}}) {
    DamageInfo damage = Hit(1);
    damage.direction = c.direction;
    damage.hitPosition = {-1.0f, 0.0f, 0.0f, 0.0f};
    ComputeHitAngles(&victim, damage);
    EXPECT_NEAR(damage.hitAngles[0], c.first, 1e-3f) << c.first;
    EXPECT_NEAR(damage.hitAngles[1], -90.0f, 1e-3f) << "identity orientation shoots along -Y";
  }
  DamageInfo turned = Hit(1);
  // Half a turn gives the shot heading 180, and a hit position at +X has heading 90, so 90 - 180 =
  // -90 again. The second angle needs no transform, only the first does.
  turned.orientation = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 3.1415927f);  // shoots along +Y
  turned.hitPosition = {1.0f, 0.0f, 0.0f, 0.0f};
  turned.hitAngles[0] = 12.5f;
  game.hasTransform = false;
  ComputeHitAngles(&victim, turned);
  EXPECT_EQ(turned.hitAngles[0], 12.5f) << "no transform keeps the record's angle";
  EXPECT_NEAR(turned.hitAngles[1], -90.0f, 1e-3f);
}

TEST_F(DamageReportsTest, TheLastDamagesDirectionFallsBackToItsSourceThenTheFacing) {
  HealthComponent& health = Make(victim);
  health.lastDamage.impulse = 2.0f;
  health.lastDamage.direction = {0.0f, 3.0f, 0.0f, 0.0f};
  EXPECT_NEAR(health.LastDamageDirection(4.0f).y, 2.0f, 1e-3f) << "normalised, times impulse / d x 4";
  // Each step takes away what answered before it. With no direction the source instance is used,
  // and its offset is normalised too: the shooter's distance drops out and the length is 2 / 4 x 4
  // = 2.
  health.lastDamage.direction = {};
  health.lastDamage.source = shooter.handle;
  shooter.position = {5.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_NEAR(health.LastDamageDirection(4.0f).x, 2.0f, 1e-3f);
  // Handle {0, 0} names no instance, which leaves the facing: -3 x 2 = -6. Without a transform
  // nothing is left and the result is zero.
  health.lastDamage.source = {0, 0};
  game.hasTransform = true;
  game.forward = {0.0f, -3.0f, 0.0f, 0.0f};
  EXPECT_NEAR(health.LastDamageDirection(4.0f).y, -6.0f, 1e-3f) << "the facing is not normalised";
  game.hasTransform = false;
  const Vector3 none = health.LastDamageDirection(4.0f);
  EXPECT_EQ(none.x + none.y + none.z, 0.0f);
}

TEST_F(DamageReportsTest, ArmourHitsRunTheScriptHookAndAddUpTheFramesArmourDamage) {
  packer::HealthDataContents contents;
  contents.cellDefinitions = {packer::CellDefinition(true, 50)};
  contents.cellDefinitions[0].defaultOverflowRule = 0;
  packer::HealthCellEntryContents armour;
  armour.definitionIndex = 0;
  // Hit leaves the primitive null, so the region matches every primitive to let the shots land on
  // the armour cell.
  contents.regions = {{.enabled = true, .match = RegionMatch::kEveryPrimitive, .group = 0, .pairs = {},
                       .cells = {armour}}};
  HealthComponent& health = Make(victim, contents);
  health.ReceiveDamage(Hit(10));
  health.ReceiveDamage(Hit(15));
  EXPECT_EQ(host.values.at(HealthComponent::kArmourDamageValue).GetInt(), 25);
  // Update clears the frame's value, not the wear on the cell: 10 + 15 = 25 of its 50 is gone, so
  // the 40 that follows breaks it. That hit runs the destroyed hook in place of the plain one.
  health.Update();
  EXPECT_EQ(host.values.at(HealthComponent::kArmourDamageValue).GetInt(), 0) << "a new frame starts at 0";
  health.ReceiveDamage(Hit(40));
  EXPECT_EQ(host.scriptHooks, (std::vector<std::string>{"armour", "armour", "armour destroyed"}));
}

TEST_F(DamageReportsTest, WorldHitsCreditTheRememberedPlayer) {
  Instance& player = world.Add(902);
  player.flags |= Instance::kPlayerFlag;
  Instance& npc = world.Add(903);
  npc.flags |= Instance::kNpcFlag;
  reports.firstPlayer = &player;
  HealthComponent& health = Make(victim);
  struct Case {
    bool singlePlayer, autoAward;
    const Instance* responsible;
    const Instance* credited;
  };
  // The first player takes the credit when no one is responsible, when the victim itself is, or
  // when the responsible instance has neither the player nor the NPC flag. An NPC keeps its own.
  // With either switch off nothing is filled in, and ResponsibleInstance falls back to the hit's
  // source, the shooter.
  for (const Case& c : {Case{true, true, nullptr, &player}, Case{true, true, &shooter, &player},
                        Case{true, true, &npc, &npc}, Case{true, true, &victim, &player},
                        Case{true, false, nullptr, &shooter}, Case{false, true, nullptr, &shooter}}) {
    reports.singlePlayer = c.singlePlayer;
    reports.autoAward = c.autoAward;
    // The component is shared by the cases, so this handle is cleared to keep one case from
    // deciding the next.
    health.secondHandle = {0, 0};
    DamageInfo hit = Hit(1);
    hit.responsible = c.responsible != nullptr ? c.responsible->handle : InstanceHandle{0, 0};
    health.ReceiveDamage(hit);
    EXPECT_EQ(ResponsibleInstance(health.lastDamage), c.credited) << c.singlePlayer << c.autoAward;
  }
}

TEST_F(DamageReportsTest, ADownedPlayerDiesInstantlyOnTheHostWhenTheRulesAllowIt) {
  ::test::FakeHealthNetwork net;
  victim.flags |= Instance::kPlayerFlag;
  reports.victimInstance = &victim;
  reports.responsible = Killer();
  packer::HealthDataContents contents;
  contents.acceptedTypesEnabled = true;
  contents.acceptedTypes = {5};
  HealthComponent& health = Make(victim, contents);
  // Zero health is what counts as downed. ReceiveDamage then returns false in every case below,
  // even when the hit kills.
  health.currentHealth = 0;
  struct Case {
    bool allowed;
    int32_t type;
    std::vector<std::string> log;
  };
  // The first case passes both gates. The second fails on the game's rules, the third on the
  // component's list, which accepts only type 5. The kill is reported before the instant death is
  // sent.
  for (const Case& c : {Case{true, 5, {"kill by killer type 5", "instant death of victim"}}, Case{false, 5, {}},
                        Case{true, 6, {}}}) {
    reports.instantAllowed = c.allowed;
    reports.log.clear();
    EXPECT_FALSE(health.ReceiveDamage(Hit(10, c.type)));
    EXPECT_EQ(reports.log, c.log) << c.allowed << " " << c.type;
  }
  EXPECT_EQ(health.lastDamage.damageType, 5) << "the kill's record became the last damage";
  reports.responsible = nullptr;
  reports.instantAllowed = true;
  reports.log.clear();
  health.ReceiveDamage(Hit(10));
  EXPECT_EQ(reports.log, std::vector<std::string>{"instant death of victim"}) << "no responsible player: no kill";
}

TEST_F(DamageReportsTest, AHitThroughALinkedPlayerOnADownedPlayerBecomesTheLastDamage) {
  Instance& other = world.Add(904);
  other.flags |= Instance::kPlayerFlag;
  victim.flags |= Instance::kPlayerFlag;
  HealthComponent& health = Make(victim);
  health.currentHealth = 0;
  DamageInfo hit = Hit(10, 8);
  hit.responsible = other.handle;
  health.ReceiveDamage(hit);
  // The control: without a link, a hit on the downed player leaves lastDamage alone, so the 8
  // found below comes from the link.
  EXPECT_NE(health.lastDamage.damageType, 8);
  reports.linked = true;
  health.ReceiveDamage(hit);
  EXPECT_EQ(health.lastDamage.damageType, 8);
}

TEST_F(DamageReportsTest, TheNotificationReportsToTheGameAroundIt) {
  ObjectData playerSide;
  playerSide.flagWord = ObjectData::kPlayerObject;
  victim.objectData = &playerSide;
  victim.flags |= Instance::kPlayerFlag;
  reports.victimInstance = &victim;
  reports.responsible = Killer();
  reports.deadeye = true;
  HealthComponent& health = Make(victim);
  DamageInfo hit = Hit(30);
  // A new record already carries the critical flag, yet tests that leave the group at -1 log no
  // "critical". Group 1 is what sets this hit apart.
  hit.collisionGroup = 1;
  hit.flags |= DamageInfo::kCriticalHit;
  hit.responsible = shooter.handle;
  NotifyReceiveDamage(&shooter, &victim, hit);
  EXPECT_EQ(reports.log, (std::vector<std::string>{"npc notice 30", "Deadeye +1 for killer", "hit by killer critical",
                                                   "network report", "hud for victim 30/5"}));
  EXPECT_EQ(host.scriptHooks, std::vector<std::string>{"damage by attacker 30/5"});

  reports.log.clear();
  reports.killerLocal = false;
  hit.responsible = victim.handle;
  // With no health left the notification goes on to the kill once its own reports are made; the
  // first call, with health remaining, ended at the HUD.
  health.currentHealth = 0;
  NotifyReceiveDamage(nullptr, &victim, hit);
  EXPECT_EQ(reports.log, (std::vector<std::string>{"network report", "hud for victim self 30/5", "kill by killer type 5",
                                                   "death", "progression kill by killer critical 0,0",
                                                   "player killed"}))
      << "a remote killer's progression is its own station's; a self-inflicted hit names no one on the HUD";
  // playerSide lives on this test's stack while the victim lasts until the fixture is destroyed,
  // so the pointer is cleared before it dangles.
  victim.objectData = nullptr;
}

TEST_F(DamageReportsTest, AHitOnAPlayerTheReportsCannotNameStillReachesTheHudAsThisMachines) {
  victim.flags |= Instance::kPlayerFlag;  // the reports know no player of hers (single-player's)
  Make(victim);
  NotifyReceiveDamage(nullptr, &victim, Hit(5));
  // back() on an empty vector is undefined, so the test must stop here if nothing was logged.
  // Below, rfind from position 0 can match only at the start, which makes it a prefix check.
  ASSERT_FALSE(reports.log.empty());
  EXPECT_EQ(reports.log.back().rfind("hud for another", 0), 0u) << reports.log.back();
  reports.log.clear();
  victim.flags &= ~Instance::kPlayerFlag;
  NotifyReceiveDamage(nullptr, &victim, Hit(5));
  for (const std::string& line : reports.log) EXPECT_EQ(line.rfind("hud", 0), std::string::npos) << "no player hurt";
}

TEST_F(DamageReportsTest, TheHostReportsTheResponsiblePlayersDamage) {
  ::test::FakeHealthNetwork net;
  reports.responsible = Killer();
  Make(victim);
  // With the network fake in scope the host's report comes first. The victim lacks the player
  // flag, so no HUD line follows, and type -1, none, does not hold the reports back.
  NotifyReceiveDamage(nullptr, &victim, Hit(5, -1));
  EXPECT_EQ(reports.log, (std::vector<std::string>{"host report for killer", "hit by killer", "network report"}));
}

TEST_F(DamageReportsTest, AKillRunsTheRulesHooksTheDeathsPathAndTheProgression) {
  packer::HealthDataContents contents;
  // Two different values make the order visible: the report gets word 1 before word 0, so its line
  // ends in 22,11.
  contents.killReportWords[0] = 11;
  contents.killReportWords[1] = 22;
  HealthComponent& health = Make(victim, contents);
  const EventId die = MakeEventId("evActionDie");
  const EventId killed = MakeEventId("ObjTrans_16");
  reports.responsible = Killer();
  // No killer is passed, so the kill goes to the responsible player. Type 40 also runs the kill
  // hook, which the type 5 kill below does not.
  health.OnKilled(nullptr, Hit(10, 40));
  EXPECT_EQ(reports.log, (std::vector<std::string>{"kill hook 40", "kill by killer type 40",
                                                   "progression kill by killer 22,11"}));
  EXPECT_EQ(g_reportMessages, std::vector<uint32_t>{die});
  EXPECT_EQ(host.events.back(), killed);
  EXPECT_EQ(host.scriptHooks, std::vector<std::string>{"death"});

  Instance& npc = world.Add(905);
  npc.flags |= Instance::kNpcFlag;
  victim.flags |= Instance::kPlayerFlag;
  reports.log.clear();
  DamageInfo byNpc = Hit(10);
  byNpc.responsible = npc.handle;
  // The player passed in wins over the reports' responsible one, still the killer. The NPC in the
  // record turns "death" into "death by npc".
  health.OnKilled(VictimPlayer(), byNpc);
  EXPECT_EQ(reports.log, (std::vector<std::string>{"kill by victim type 5", "death by npc",
                                                   "progression kill by victim 22,11"}));

  ::test::FakeHealthNetwork net;
  // The kills above ran before this fake existed and took the offline path. From here the player's
  // death goes out through NetworkDeath and no die message is sent.
  net.counter = 1;
  struct Case {
    int32_t type;
    bool property;
    const char* kill;
  };
  // Type 5 is instant unless the death property is set; type 42 is not instant even without it.
  for (const Case& c : {Case{5, false, "kill by killer type 5 instant"}, Case{5, true, "kill by killer type 5"},
                        Case{42, false, "kill by killer type 42"}}) {
    reports.log.clear();
    g_reportMessages.clear();
    reports.deathProperty = c.property;
    health.OnKilled(Killer(), Hit(10, c.type));
    EXPECT_NE(std::find(reports.log.begin(), reports.log.end(), c.kill), reports.log.end()) << c.type << c.property;
    EXPECT_NE(std::find(reports.log.begin(), reports.log.end(), "network death"), reports.log.end());
    EXPECT_TRUE(g_reportMessages.empty()) << "an online player dies through its replicated object";
  }
}

TEST_F(DamageReportsTest, AKillIsTheMastersAndAFumbledThrowEarnsItsAwardTheSecondTime) {
  HealthComponent& health = Make(victim);
  reports.fumble = true;
  // A fumble replaces the usual kill reports: the first kill only raises the count, the second
  // finds it at 1 and makes the award. No killer or responsible player is given, so the name comes
  // from LocalPlayer.
  health.OnKilled(nullptr, Hit(10));
  EXPECT_EQ(host.values.at("KillCount").GetInt(), 1) << "the first kill marks the thrown object";
  EXPECT_TRUE(reports.log.empty());
  health.OnKilled(nullptr, Hit(10));
  EXPECT_EQ(reports.log, std::vector<std::string>{"Epic_Fumble +1 for killer"});

  class Elsewhere final : public InstanceNetObjects {
   public:
    // Finds an object for whatever handle is asked, and IsMasterCopy then denies being its master,
    // so the victim is networked but decided elsewhere. The pointer is again a mere token.
    NetInstance* Find(uint32_t) override { return reinterpret_cast<NetInstance*>(&object); }
    bool IsMasterCopy(uint32_t) override { return false; }
    void LetGo(uint32_t, Instance&) override {}
    bool FindPlayerNetActive(Instance&, uint32_t, bool&) override { return false; }
    bool FindNpcNetActive(Instance&, bool&) override { return false; }
    bool IsBodyActive(Instance&) override { return false; }
    int object = 0;
  } elsewhere;
  ScopedService<InstanceNetObjects> use(InstanceNetObjectsSlot(), elsewhere);
  // The fake ignores the number; it only has to differ from 0, which means no net object. Fumble
  // is still set, so the empty log shows that a copy which is not the master reports neither award
  // nor kill.
  health.netHandle = 3;
  reports.log.clear();
  g_reportMessages.clear();
  health.OnKilled(Killer(), Hit(10));
  EXPECT_TRUE(reports.log.empty());
  EXPECT_TRUE(g_reportMessages.empty()) << "the master station kills";
  // The fixture removes the component after elsewhere is gone, so the handle is cleared first to
  // leave teardown no net object to let go.
  health.netHandle = 0;
}

}  // namespace
}  // namespace zyn

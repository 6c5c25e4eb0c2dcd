// The game's game-flag record: the flag state, the projectile rules with their frame cache,
// and celebrating.

#include "game/shell/gameflags/GameFlagComponentVN9.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "game/shell/gameflags/CelebrationFacts.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Segment keys the fake health answers for: accepted, refused, and any other key is asked of
// a target without a health component.
constexpr int32_t kAcceptedKey = 1;
constexpr int32_t kRefusedKey = 2;
constexpr int32_t kNoHealthKey = 3;

// Stands in for the targets service with answers keyed on uniqueId: the fixture's target 1 is no
// projectile, 100 is a plain one and 101 a marked one. Only the three health questions count in
// tests, so a test can tell a fresh answer from a cached one.
class FakeTargets final : public ProjectileTargets {
 public:
  bool IsProjectile(Instance& projectile) override { return projectile.uniqueId >= 100; }
  bool IsMarkedProjectile(Instance& projectile) override { return projectile.uniqueId == 101; }
  bool HealthAcceptsHit(Instance&, const ProjectileHit&) override {
    ++tests;
    return accepts;
  }
  KeyAnswer HealthAcceptsKey(Instance&, int32_t key) override {
    ++tests;
    // Key 3 answers kNoHealth and key 1 kAccepts. Every remaining key, such as 2, 4 or 9, answers
    // kRefuses.
    return key == kNoHealthKey ? KeyAnswer::kNoHealth : key == kAcceptedKey ? KeyAnswer::kAccepts : KeyAnswer::kRefuses;
  }
  SimulatedHit SimulateHit(Instance&, Instance&, const ProjectileHit&) override {
    ++tests;
    return outcome;
  }
  bool accepts = false;
  SimulatedHit outcome = {false, false};
  int tests = 0;
};

// Builds a rule that applies to every projectile, with the remaining fields zeroed. value2 is ten
// times value1, so either answer names the rule that matched: Rule(3, 7, 3) gives 3 and 30.
ProjectileRule Rule(int32_t cls, int32_t key, int32_t value1, int32_t test = ProjectileRule::kNoTest) {
  ProjectileRule rule = {};
  rule.locationClass = cls;
  rule.hitKey = key;
  rule.value1 = value1;
  rule.value2 = value1 * 10;
  rule.testKind = test;
  rule.everyProjectile = 1;
  return rule;
}

// Gives each test a target whose game-flag record is under test, one projectile, and a rule block
// that starts zeroed, so every optional rule is off until a test switches it on.
class GameFlagComponentVN9Test : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before CreateGameFlagComponent: the installed creator decides which record type is
    // made, and the static_cast below relies on it being GameFlagComponent_VN9.
    InstallGameFlagComponents();
    target_ = &world_.Add(1);
    projectile_ = &world_.Add(100);
    CreateGameFlagComponent(*target_);
    flags_ = static_cast<GameFlagComponent_VN9*>(target_->gameFlags);
    data_.rules = rules_;
  }
  // The creator outlives the fixture, so it is cleared here to keep a later test from inheriting
  // it.
  void TearDown() override { SetGameFlagComponentCreator(nullptr); }

  // Attaches data_ by address. Tests go on changing data_ after this call and expect the record to
  // see the new values, so data_ must stay in place while attached. The count may be at most 4,
  // the size of rules_.
  void UseRules(int32_t count) {
    data_.ruleCount = count;
    flags_->AttachRules(&data_);
  }

  ::test::InstanceWorld world_;
  FakeTargets targets_;
  // Declared after targets_ so that it is built after the fake and destroyed before it. Swapping
  // the two members would leave the service naming a destroyed object.
  ScopedService<ProjectileTargets> use_{ProjectileTargetsSlot(), targets_};
  Instance* target_ = nullptr;
  Instance* projectile_ = nullptr;
  GameFlagComponent_VN9* flags_ = nullptr;
  ProjectileRule rules_[4] = {};
  ProjectileRulesData data_ = {};
};

TEST_F(GameFlagComponentVN9Test, BirthsMakeTheGamesRecordAndTheFlagStateDecides) {
  ASSERT_NE(flags_, nullptr);
  ObjectData flagged;
  flagged.headerFlags = GameFlagComponent_VN9::kHeaderGameFlag;
  // State 0 means not set even with the header flag, and 1 and 2 mean set without it. State -1
  // follows the header flag: false without it, true with it.
  const struct {
    int32_t state;
    bool headerFlag;
    bool set;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, true}, {-1, false, false}, {-1, true, true}, {5, true, true}};
  for (const auto& c : cases) {
    flags_->index = c.state;
    // The cases without the header flag have no object data at all, so IsFlagSet must also cope
    // with a null objectData.
    target_->objectData = c.headerFlag ? &flagged : nullptr;
    EXPECT_EQ(flags_->IsFlagSet(), c.set) << c.state << " " << c.headerFlag;
  }
}

TEST_F(GameFlagComponentVN9Test, KeyRulesAllowAKeyWhenOneOfItsRulesDoes) {
  using K = ProjectileKeyRule;
  // For keys 1 and 2 the rule that fails stands before the one that passes, so the search has to
  // go on after a failed match. Key 1 fails kHealthRefuses because the fake accepts it, then
  // passes kHealthAccepts.
  static const ProjectileKeyRule keyRules[] = {{kAcceptedKey, K::kHealthRefuses}, {kAcceptedKey, K::kHealthAccepts},
                                        {kRefusedKey, K::kHealthAccepts},  {kRefusedKey, K::kHealthRefuses},
                                        {kNoHealthKey, K::kHealthRefuses}, {9, K::kHealthAccepts},
                                        {5, K::kAlways},                   {0, K::kEndOfList},
                                        {6, K::kAlways}};  // past the end: never read
  data_.keyRules = keyRules;
  // A count of 0 leaves out the hit rules only. The key rules are a separate list, ended by its
  // closing entry and not by ruleCount.
  UseRules(0);
  // While keyRulesEnabled is 0 the list is not consulted. The same key 6 is refused in the table
  // below once the rules are on.
  EXPECT_TRUE(flags_->IsKeyAllowed(6)) << "key rules are off";
  data_.keyRulesEnabled = 1;
  const struct {
    int32_t key;
    bool allowed;
  } cases[] = {{kAcceptedKey, true},  // the second rule
               {kRefusedKey, true},   // kind 2 on a refused key
               {kNoHealthKey, true},  // kind 2 without health
               {9, false},            // kind 1 refused
               {5, true},             // kind 0
               {6, false},            // after the closing entry
               {7, false}};           // no rule names it
  for (const auto& c : cases) EXPECT_EQ(flags_->IsKeyAllowed(c.key), c.allowed) << c.key;
  // Key 5 was allowed by its kAlways rule a moment ago, so this refusal comes from the missing
  // list alone. Enabled rules without a list refuse, whereas disabled rules allow.
  data_.keyRules = nullptr;
  EXPECT_FALSE(flags_->IsKeyAllowed(5)) << "no list allows nothing";
}

TEST_F(GameFlagComponentVN9Test, AnUnclosedKeyRuleListIsReadNoFurtherThanItsBound) {
  // A heap block of exactly the bound, not closed: ASan reports any read past it.
  const auto keyRules = std::make_unique<ProjectileKeyRule[]>(ProjectileKeyRule::kMaxRules);
  // Every entry names key 4 and wants health to accept it, which the fake refuses. No entry can
  // end the search early, so looking up key 4 has to walk the whole block.
  for (uint32_t i = 0; i < ProjectileKeyRule::kMaxRules; ++i) keyRules[i] = {4, ProjectileKeyRule::kHealthAccepts};
  data_.keyRules = keyRules.get();
  data_.keyRulesEnabled = 1;
  UseRules(0);
  EXPECT_FALSE(flags_->IsKeyAllowed(8));
  EXPECT_FALSE(flags_->IsKeyAllowed(4)) << "refused by every one of its rules";
  // Key 8 matches no entry and asks health nothing. Key 4 asks once per entry, so the total is
  // exactly kMaxRules.
  EXPECT_EQ(targets_.tests, static_cast<int>(ProjectileKeyRule::kMaxRules));
  // The block is freed when this test body ends but data_ lives on in the fixture, so the pointer
  // is dropped first.
  data_.keyRules = nullptr;
}

TEST_F(GameFlagComponentVN9Test, RulesMatchByLocationKindAndObjectAndAnswerTheirValues) {
  // Rules are tried in order and the first match answers. Rules 0 to 2 share class 3 and key 7, so
  // the value returned shows which were passed over: a plain projectile skips 0 and 1 and gets 3.
  rules_[0] = Rule(3, 7, 1);
  rules_[0].projectileObjectId = 55;  // another projectile's
  rules_[1] = Rule(3, 7, 2);
  rules_[1].everyProjectile = 0;  // marked projectiles only
  rules_[2] = Rule(3, 7, 3);
  rules_[3] = Rule(0, 0, 4);
  // This rule also matches key 7 although its hitKey is 0. It stands last because it would
  // otherwise answer before the narrower rules.
  rules_[3].anyLocation = 1;
  UseRules(4);
  // 0x80 | 3 is 0x83, and its low 7 bits give class 3 again. Each lookup on a projectile here uses
  // its own frame number, 10 to 15, so none is answered from the cache.
  EXPECT_EQ(flags_->GetRuleValue1(*projectile_, {0x80 | 3, 7}, 10), 3) << "class from the low 7 bits";
  EXPECT_EQ(flags_->GetRuleValue2(*projectile_, {3, 7}, 11), 30);
  EXPECT_EQ(flags_->GetRuleValue1(*projectile_, {4, 7}, 12), 4) << "any location";
  Instance& marked = world_.Add(101);
  // Rule 1 now applies and comes before rule 2, so the marked projectile gets 2 where the plain
  // one got 3.
  EXPECT_EQ(flags_->GetRuleValue1(marked, {3, 7}, 13), 2);
  // The two getters report a miss differently: value 1 gives -1 and value 2 gives 0.
  EXPECT_EQ(flags_->GetRuleValue1(*target_, {3, 7}, 14), -1) << "not a projectile";
  EXPECT_EQ(flags_->GetRuleValue2(*target_, {3, 7}, 14), 0);
  flags_->AttachRules(nullptr);
  EXPECT_EQ(flags_->GetRuleValue1(*projectile_, {3, 7}, 15), -1) << "no rules";
}

TEST_F(GameFlagComponentVN9Test, TestsDecideAndTheFrameCacheSkipsThemForTheSameKey) {
  rules_[0] = Rule(1, 1, 1, ProjectileRule::kLethalWithoutRemainder);
  rules_[1] = Rule(1, 1, 2, ProjectileRule::kNotLethal);
  UseRules(2);
  // The first flag is lethal, the second remainder. {true, true} fails rule 0 for its remainder
  // and rule 1 for being lethal, so FindRule returns null. {true, false} then satisfies rule 0,
  // and {false, false} rule 1.
  targets_.outcome = {true, true};  // lethal with remainder: neither
  EXPECT_EQ(flags_->FindRule(*projectile_, {1, 1}, 50), nullptr);
  targets_.outcome = {true, false};
  EXPECT_EQ(flags_->GetRuleValue1(*projectile_, {1, 1}, 60), 1);
  const int tested = targets_.tests;
  // The outcome now favours rule 1, yet frame 60 must still answer 1 with the test count
  // unchanged. Frame 61 asks again and gets 2.
  targets_.outcome = {false, false};
  EXPECT_EQ(flags_->GetRuleValue1(*projectile_, {1, 1}, 60), 1) << "cached in this frame";
  EXPECT_EQ(targets_.tests, tested);
  EXPECT_EQ(flags_->GetRuleValue1(*projectile_, {1, 1}, 61), 2) << "tested again the next frame";
}

TEST_F(GameFlagComponentVN9Test, ATwentyFirstKeyInOneFrameOverwritesEntryZero) {
  rules_[0] = Rule(0, 0, 9);
  rules_[0].anyLocation = 1;
  UseRules(1);
  // Keys 0 to 20 fill the 20 entries in order. Key 20 finds no free entry and wraps to entry 0,
  // replacing key 0, while entry 19 keeps key 19.
  for (int32_t key = 0; key < 21; ++key) flags_->FindRule(*projectile_, {0, key}, 70);
  EXPECT_EQ(flags_->responseCache[0].subGroup, 20);
  EXPECT_EQ(flags_->responseCache[19].subGroup, 19);
}

TEST_F(GameFlagComponentVN9Test, LethalityIsSimulatedOnlyWhenTheRulesAskForIt) {
  UseRules(0);
  // The simulation would say not lethal, so the true answer below shows that it is not consulted
  // while lethalCheck is 0.
  targets_.outcome = {false, false};
  EXPECT_TRUE(flags_->IsLethal(*projectile_, {0, 0})) << "no lethal check";
  data_.lethalCheck = 1;
  EXPECT_FALSE(flags_->IsLethal(*projectile_, {0, 0}));
  targets_.outcome = {true, false};
  EXPECT_TRUE(flags_->IsLethal(*projectile_, {0, 0}));
}

TEST_F(GameFlagComponentVN9Test, CelebratingSetsTheOwnersVariable) {
  InitEventSystem();
  flags_->SetCelebrating(true);
  Symbol name;
  Symbol::FromName(name, "instance_projectioncelebrationtarget", true);
  // Refers to the variable by name and by the owner's slot and unique id, so the test reads what
  // was stored on the instance and not the record's own celebrating field.
  const VariableRef variable(VariableRef::kInstance, name, target_->handle.slotIndex, target_->handle.uniqueId);
  EXPECT_TRUE(variable.GetBool());
  EXPECT_EQ(flags_->celebrating, 1);
  flags_->SetCelebrating(false);
  EXPECT_FALSE(variable.GetBool());
  UpdateEventSystem(0.0f, 0.0f);
}

// The facts of a player-character shooter 10 units from the target, with no NPC about.
class ShooterFacts final : public CelebrationFacts {
 public:
  std::optional<int32_t> PlayerState(Instance&) override { return playerState; }
  std::optional<int32_t> PlayerSubRecordCounter(Instance&) override { return counter; }
  int32_t TimedVariable(Instance&) override { return timed; }
  std::optional<float> Health(Instance&) override { return health; }
  // The comparison is strict. With the crowd radius of 8, an NPC at 7 is within it and the default
  // 100 is not.
  bool OtherNpcWithin(Instance&, float radius, const Instance&) override { return radius > npcDistance; }
  int32_t CelebrationRange(Instance&) override { return range; }
  int32_t DamageOf(Instance&, Instance&) override { return damage; }
  SimulatedDamage SimulateDamage(Instance&, int32_t amount) override {
    // Keeps the amount asked for, so a test can check which damage was simulated. The initial -1
    // means no simulation took place.
    simulated = amount;
    return outcome;
  }
  std::optional<int32_t> playerState = 0;
  std::optional<int32_t> counter = 0;
  int32_t timed = 0;
  std::optional<float> health = 50.0f;
  float npcDistance = 100.0f;
  int32_t range = 30;
  int32_t damage = 40;
  SimulatedDamage outcome = {10.0f, false};
  int32_t simulated = -1;
};

TEST_F(GameFlagComponentVN9Test, CelebrationEligibilityFollowsTheForcedStatesAndTheRules) {
  ShooterFacts facts;
  ScopedService<CelebrationFacts> useFacts{CelebrationFactsSlot(), facts};
  Instance& shooter = world_.Add(5);
  CreateGameFlagComponent(shooter);
  // Puts the target 10 units from the shooter, inside the 5 to 20 band set below. The near and far
  // cases move one limit past it, to 11 and to 9.
  target_->position = {10, 0, 0, 0};
  const int32_t now = 1000;
  UseRules(0);
  // Switches every restriction on while the default facts satisfy them all, so each failing case
  // below fails for the one thing it changes. celebrateUnforced stays 0 and is set by the cases
  // that need it.
  data_.shooterRule = data_.timeRule = data_.shooterCheck = data_.targetMustLive = 1;
  data_.distanceRule = data_.crowdRule = 1;
  data_.minDistance = 5.0f;
  data_.maxDistance = 20.0f;
  data_.crowdRadius = 8.0f;

  struct Case {
    const char* name;
    void (*change)(GameFlagComponent_VN9& target, GameFlagComponent& shooter, ProjectileRulesData& rules,
                   ShooterFacts& facts);
    bool eligible;
  };
  // A forced celebration skips the health rule, as the case with health 0 shows, but certain
  // states still rule it out. Unforced, a health of 0.5 already counts as dead, while a target
  // without health passes.
  const Case cases[] = {
      {"unforced, not allowed by the rules", [](auto&, auto&, auto&, auto&) {}, false},
      {"unforced, every rule passes", [](auto&, auto&, auto& r, auto&) { r.celebrateUnforced = 1; }, true},
      {"forced by the target's switch A", [](auto& t, auto&, auto&, auto&) { t.switchBits = GameFlagComponent::kSwitchA; }, true},
      {"forced by the shooter's switch B, rules failing",
       [](auto&, auto& s, auto&, auto& f) {
         s.switchBits = GameFlagComponent::kSwitchB;
         f.health = 0.0f;
       },
       true},
      {"forced, shooter state B 6",
       [](auto&, auto& s, auto&, auto&) {
         s.switchBits = GameFlagComponent::kSwitchB;
         s.stateB = 6;
       },
       false},
      {"forced, target state A 4",
       [](auto& t, auto&, auto&, auto&) {
         t.switchBits = GameFlagComponent::kSwitchA;
         t.stateA = 4;
       },
       false},
      {"forced, player shooter in state 2",
       [](auto& t, auto&, auto&, auto& f) {
         t.switchBits = GameFlagComponent::kSwitchA;
         f.playerState = 2;
       },
       false},
      {"timed variable later than the clock", [](auto&, auto&, auto& r, auto& f) { r.celebrateUnforced = 1; f.timed = 1001; }, false},
      {"player without a sub-record", [](auto&, auto&, auto& r, auto& f) { r.celebrateUnforced = 1; f.counter.reset(); }, false},
      {"sub-record counter 2", [](auto&, auto&, auto& r, auto& f) { r.celebrateUnforced = 1; f.counter = 2; }, false},
      {"no player: no sub-record needed",
       [](auto&, auto&, auto& r, auto& f) {
         r.celebrateUnforced = 1;
         f.playerState.reset();
         f.counter.reset();
       },
       true},
      {"dead target", [](auto&, auto&, auto& r, auto& f) { r.celebrateUnforced = 1; f.health = 0.5f; }, false},
      {"target without health", [](auto&, auto&, auto& r, auto& f) { r.celebrateUnforced = 1; f.health.reset(); }, true},
      {"too near", [](auto&, auto&, auto& r, auto&) { r.celebrateUnforced = 1; r.minDistance = 11.0f; }, false},
      {"too far", [](auto&, auto&, auto& r, auto&) { r.celebrateUnforced = 1; r.maxDistance = 9.0f; }, false},
      {"an NPC in the crowd radius", [](auto&, auto&, auto& r, auto& f) { r.celebrateUnforced = 1; f.npcDistance = 7.0f; }, false},
  };
  const ProjectileRulesData rules = data_;
  for (const Case& c : cases) {
    data_ = rules;
    // Assigned in place because the service refers to this very object.
    facts = ShooterFacts();
    // Cases change only these four record fields, so only these are put back. A new case that
    // touches another field must reset it here too, or it will leak into the cases after it.
    flags_->switchBits = 0;
    flags_->stateA = 0;
    shooter.gameFlags->switchBits = 0;
    shooter.gameFlags->stateB = 0;
    c.change(*flags_, *shooter.gameFlags, data_, facts);
    // Set beforehand so that the check for 0 proves the call cleared it, for eligible and
    // ineligible cases alike.
    flags_->celebrating = 1;
    EXPECT_EQ(flags_->IsCelebrationEligible(shooter, nullptr, nullptr, now), c.eligible) << c.name;
    EXPECT_EQ(flags_->celebrating, 0) << c.name << ": celebrating is switched off first";
  }
  DestroyGameFlagComponent(shooter);
}

TEST_F(GameFlagComponentVN9Test, TheSecondInstanceAndTheShooterDataForceOrRuleOutToo) {
  Instance& shooter = world_.Add(5);
  Instance& second = world_.Add(6);
  Instance& weapon = world_.Add(7);
  for (Instance* instance : {&shooter, &second, &weapon}) CreateGameFlagComponent(*instance);
  UseRules(0);  // no unforced celebrations
  EXPECT_FALSE(flags_->IsCelebrationEligible(shooter, &second, &weapon, 0));
  weapon.gameFlags->switchBits = GameFlagComponent::kSwitchB;
  EXPECT_TRUE(flags_->IsCelebrationEligible(shooter, &second, &weapon, 0)) << "forced by the shooter data";
  // The weapon's switch B still forces the celebration, so this shows that a ruling-out state wins
  // over a forcing one.
  second.gameFlags->stateB = 6;
  EXPECT_FALSE(flags_->IsCelebrationEligible(shooter, &second, &weapon, 0)) << "ruled out by the second instance";
  for (Instance* instance : {&shooter, &second, &weapon}) DestroyGameFlagComponent(*instance);
}

TEST_F(GameFlagComponentVN9Test, TheDecisionFollowsTheRulesTheForcedStatesAndTheSimulatedDamage) {
  ShooterFacts facts;
  ScopedService<CelebrationFacts> useFacts{CelebrationFactsSlot(), facts};
  Instance& shooter = world_.Add(5);
  Instance& stage = world_.Add(6);  // the celebration target
  CreateGameFlagComponent(shooter);
  CreateGameFlagComponent(stage);
  UseRules(0);
  // The two points are 20 units apart. The default range of 30 covers that, while the case with
  // range 20 is refused, so a distance equal to the range is already out.
  const CelebrationHit hit = {target_, &shooter, {0, 0, 0, 0}, {0, 20, 0, 0}};

  struct Case {
    const char* name;
    void (*change)(GameFlagComponent_VN9& owner, GameFlagComponent& stage, ProjectileRulesData& rules, ShooterFacts& facts);
    bool celebrates;
  };
  // By default the simulation leaves 10 health and is not special. The special rule therefore
  // needs its flag set, and the lethal rule needs the remaining health at 0 or below, as with 0
  // and -5.
  const Case cases[] = {
      {"no rule or state asks for it", [](auto&, auto&, auto&, auto&) {}, false},
      {"always (+34)", [](auto&, auto&, auto& r, auto&) { r.celebrateAlways = 1; }, true},
      {"plain by the owner's state A 2", [](auto& o, auto&, auto&, auto&) { o.stateA = 2; }, true},
      {"always by the stage's state B 3", [](auto&, auto& st, auto&, auto&) { st.stateB = 3; }, true},
      {"out of range", [](auto&, auto&, auto& r, auto& f) { r.celebrateAlways = 1; f.range = 20; }, false},
      {"no damage component", [](auto&, auto&, auto& r, auto& f) { r.celebrateAlways = 1; f.damage = -1; }, false},
      {"special rule, plain result", [](auto&, auto&, auto& r, auto&) { r.celebrateSpecial = 1; }, false},
      {"special rule, special result", [](auto&, auto&, auto& r, auto& f) { r.celebrateSpecial = 1; f.outcome.special = true; }, true},
      {"special by state B 5", [](auto&, auto& st, auto&, auto& f) { st.stateB = 5; f.outcome.special = true; }, true},
      {"lethal rule, health left", [](auto&, auto&, auto& r, auto&) { r.celebrateLethal = 1; }, false},
      {"lethal rule, no health left", [](auto&, auto&, auto& r, auto& f) { r.celebrateLethal = 1; f.outcome.remainingHealth = 0.0f; }, true},
      {"lethal only by state A 1", [](auto& o, auto&, auto&, auto& f) { o.stateA = 1; f.outcome.remainingHealth = -5.0f; }, true},
  };
  const ProjectileRulesData rules = data_;
  for (const Case& c : cases) {
    data_ = rules;
    facts = ShooterFacts();
    flags_->stateA = 0;
    stage.gameFlags->stateB = 0;
    c.change(*flags_, *stage.gameFlags, data_, facts);
    EXPECT_EQ(flags_->DecideCelebration(hit, &shooter, nullptr, stage), c.celebrates) << c.name;
  }
  // The facts are reset for each case, so this 40 comes from the last one. A case added at the end
  // must also reach the simulation for this check to hold.
  EXPECT_EQ(facts.simulated, 40) << "the source's damage is simulated on the owner";

  // State A 2 alone was enough to celebrate in the table, so the two refusals below come from the
  // foreign hit and from the detached rules.
  flags_->stateA = 2;
  const CelebrationHit elsewhere = {&shooter, &shooter, {}, {}};
  EXPECT_FALSE(flags_->DecideCelebration(elsewhere, &shooter, nullptr, stage)) << "not the owner's hit";
  flags_->AttachRules(nullptr);
  EXPECT_FALSE(flags_->DecideCelebration(hit, &shooter, nullptr, stage)) << "no rules: no celebration";
  DestroyGameFlagComponent(shooter);
  DestroyGameFlagComponent(stage);
}

}  // namespace
}  // namespace zyn

// Which players an attacker may target, and the first one in range.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/physics/families/thrown/PlayerTargeting.h"
#include "game/physics/families/thrown/TargetingParts.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"

namespace {

// Answers what the targeting routines ask from plain containers, so a test sets up a player by
// editing fields. A new object refuses nobody by itself: nobody is excluded, the mode is 0 and no
// script answers. It also reports no health and nobody in range, so a test of the search has to
// fill `inRange`.
struct FakeTargeting final : zyn::TargetingParts {
  std::span<zyn::Instance* const> Players() override { return players; }
  // A player absent from `health` gives false and leaves `out` unwritten, which stands for an
  // instance without a health component. That differs from an entry of 0, which means dead.
  bool Health(zyn::Instance& player, float* out) override {
    const auto found = health.find(&player);
    if (found == health.end()) return false;
    *out = found->second;
    return true;
  }
  bool IsExcluded(zyn::Instance& player) override { return excluded.count(&player) != 0; }
  int32_t ControllerMode(zyn::Instance&) override { return mode; }
  // Two separate facts: the return value says whether a script answered at all, `out` what it
  // answered. With `scripted` false the answer must not count, even though it is written.
  bool ScriptedAnswer(zyn::Instance&, bool* out) override {
    *out = scriptAnswer;
    return scripted;
  }
  // The attacker is ignored, so a player in `ownIntro` counts as named by whichever attacker asks.
  bool IntroNames(zyn::Instance& player, zyn::Instance&) override { return ownIntro.count(&player) != 0; }
  bool InRange(zyn::Instance&, zyn::Instance& player) override { return inRange.count(&player) != 0; }

  std::vector<zyn::Instance*> players;
  std::map<zyn::Instance*, float> health;
  std::set<zyn::Instance*> excluded;
  int32_t mode = 0;
  bool scripted = false;
  bool scriptAnswer = false;
  std::set<zyn::Instance*> ownIntro;
  std::set<zyn::Instance*> inRange;
};

// A scene whose player passes each targeting check, so that a case has to break just one
// condition. The double is declared before the service that refers to it, so it is there first and
// goes last.
struct TargetScene : test::ThrownScene {
  TargetScene() {
    attacker = &AddOther(1);
    player = &AddOther(2);
    player->objectData = &character;
    // GetTargetVelocity answers with a player's movement only for an instance carrying this flag;
    // without it the entry in `playerVelocity` would go unread.
    player->flags |= zyn::Instance::kPlayerFlag;
    placement.playerVelocity[player] = {0, 0, 0, 0};
    targeting.health[player] = 50.0f;
  }
  FakeTargeting targeting;
  zyn::ScopedService<zyn::TargetingParts> useTargeting{zyn::TargetingPartsSlot(), targeting};
  zyn::ObjectData character = {.flagWord = zyn::ObjectData::kPlayerObject};
  zyn::Instance* attacker = nullptr;
  zyn::Instance* player = nullptr;
};

// Each case changes the targetable player of TargetScene and states the answer. The pairs around a
// limit matter most: falling at exactly 30 still passes and 31 does not, and an exclusion or a
// script refusal counts only under its own precondition.
TEST(IsPlayerTargetable, RefusesTheDeadTheExcludedTheFallingAndWhatTheScriptRefuses) {
  struct Case {
    const char* name;
    void (*arrange)(TargetScene&);
    bool targetable;
  };
  const Case cases[] = {
      {"alive and standing", [](TargetScene&) {}, true},
      {"without health component", [](TargetScene& s) { s.targeting.health.clear(); }, true},
      {"dead", [](TargetScene& s) { s.targeting.health[s.player] = 0.0f; }, false},
      {"excluded", [](TargetScene& s) { s.targeting.excluded.insert(s.player); }, false},
      {"excluded but no player character",
       [](TargetScene& s) {
         // Exclusion applies only to an instance with player object data: the same entry that
         // refuses the player in the case before has no effect once `objectData` is null.
         s.targeting.excluded.insert(s.player);
         s.player->objectData = nullptr;
       },
       true},
      {"falling faster than 30", [](TargetScene& s) { s.placement.playerVelocity[s.player] = {0, 0, -31, 0}; }, false},
      {"falling at 30", [](TargetScene& s) { s.placement.playerVelocity[s.player] = {0, 0, -30, 0}; }, true},
      {"scripted mode, the script refuses",
       [](TargetScene& s) {
         // `scriptAnswer` keeps its default of false, so the script answers and refuses. The last
         // two cases each drop one half of this, the mode or the answering script, and the player
         // is targetable again.
         s.targeting.mode = zyn::kScriptedControllerMode;
         s.targeting.scripted = true;
       },
       false},
      {"scripted mode, the script agrees",
       [](TargetScene& s) {
         s.targeting.mode = zyn::kScriptedControllerMode;
         s.targeting.scripted = true;
         s.targeting.scriptAnswer = true;
       },
       true},
      {"scripted mode, another script type", [](TargetScene& s) { s.targeting.mode = zyn::kScriptedControllerMode; }, true},
      {"a script refusal outside the scripted mode", [](TargetScene& s) { s.targeting.scripted = true; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, since the arrangements are never undone.
    TargetScene scene;
    c.arrange(scene);
    EXPECT_EQ(zyn::IsPlayerTargetable(*scene.attacker, scene.player), c.targetable);
  }
  TargetScene scene;
  EXPECT_FALSE(zyn::IsPlayerTargetable(*scene.attacker, nullptr));
}

// The search takes players in list order and returns the first that is both targetable and in
// range. The flag decides what a player named by the attacker's own intro does: with false it ends
// the search, with true it is passed over.
TEST(FindTargetPlayer, TheFirstTargetablePlayerInRangeAndTheAttackersOwnIntro) {
  TargetScene scene;
  zyn::Instance& far = scene.AddOther(3);
  zyn::Instance& dead = scene.AddOther(4);
  zyn::Instance& last = scene.AddOther(5);
  // In range but dead, and listed before the live player, so only the health check can keep it
  // from being returned.
  scene.targeting.health[&dead] = -1.0f;
  scene.targeting.inRange = {&dead, scene.player, &last};
  // The null entry comes first to show that the search steps over it. `far` is targetable but out
  // of range, so the first call goes on past it and past `dead` to `scene.player`.
  scene.targeting.players = {nullptr, &far, &dead, scene.player, &last};
  EXPECT_EQ(zyn::FindTargetPlayer(*scene.attacker, false), scene.player);

  scene.targeting.ownIntro.insert(&far);
  EXPECT_EQ(zyn::FindTargetPlayer(*scene.attacker, false), nullptr);  // its own player ends the search
  EXPECT_EQ(zyn::FindTargetPlayer(*scene.attacker, true), scene.player);
  // Now the named player is itself in range and targetable, so reaching `last` proves that it is
  // skipped for its name and not for its distance.
  scene.targeting.ownIntro = {scene.player};
  EXPECT_EQ(zyn::FindTargetPlayer(*scene.attacker, true), &last);
  scene.targeting.players.clear();
  EXPECT_EQ(zyn::FindTargetPlayer(*scene.attacker, true), nullptr);
}

}  // namespace

// Whether the player may interact with or use a target: the aim target's flags, the target's
// own refusals, the weapon's reach and the upgrade the weapon in hand needs.
#include "game/ui/hud/InteractionChecks.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/instance/Instance.h"

namespace interaction_checks_test {

using zyn::HudAimTarget;
using zyn::HudUseRecord;
using zyn::Instance;

// Checks of the test's choosing.
class Checks final : public zyn::InteractionChecks {
 public:
  bool HasInteractProfile(const Instance&) override { return profile; }
  // The second byte is stored before the answer is given, so a test can check both that the
  // profile was asked and with what.
  bool ProfileAllowsRequest(const Instance&, uint8_t secondByte) override {
    lastSecondByte = secondByte;
    return requestAllowed;
  }
  bool ProfileAllowsAimTarget(const Instance&, const HudAimTarget&) override { return aimAllowed; }
  bool ProfileForbidsUse(const Instance&) override { return forbids; }
  int32_t ObjectLoadState(const Instance&) override { return loadState; }
  bool IsUsable(const Instance&) override { return usable; }
  bool HealthRefuses(const Instance&, const HudAimTarget&) override { return healthRefuses; }
  bool HasActiveOccupiedPart(const Instance&) override { return occupied; }
  bool PortableRefuses(const Instance&, const Instance&) override { return portableRefuses; }
  float WeaponRange(const Instance&) override { return range; }
  bool RuleForbidsRefusedTargets() override { return ruleForbids; }
  // These defaults let a plain target through: usable, allowed by the aim profile, not loading and
  // refused by nothing. A case therefore has to flip just the one answer it is about.
  bool profile = false, requestAllowed = false, aimAllowed = true, forbids = false, usable = true;
  bool healthRefuses = false, occupied = false, portableRefuses = false, ruleForbids = false;
  int32_t loadState = 0;
  float range = 1000.0f;
  // No uint8_t converts to -1, so this value means the request was never asked.
  int lastSecondByte = -1;
};

// Four distinct numbers, none of them 0, so that a held trait matches one upgrade alone and a
// g_held of 0 matches none.
constexpr uint16_t kMachinegunTrait = 11, kHandgunTrait = 12, kBowTrait = 13, kBowSecondTrait = 14;
// Holds is handed over by address and receives no fixture, so the trait it compares with has to
// live outside the Scene. It also outlives each test, which is why the test that sets it puts it
// back to 0.
uint16_t g_held = 0;
bool Holds(const Instance&, uint16_t trait) { return trait == g_held; }

// A player, her target and the checks and facts the tests set.
struct Scene {
  // The target points at this Scene's own data_, so a copied Scene would still point into the one
  // it was copied from. Build a new one instead.
  Scene() {
    target_.objectData = &data_;
    // The slot order matters: slot 0 answers for item type 1, slot 1 for type 2, and slots 2 and 3
    // both for type 14, as the cases of the use test show.
    facts_.useTraits[0] = kMachinegunTrait;
    facts_.useTraits[1] = kHandgunTrait;
    facts_.useTraits[2] = kBowTrait;
    facts_.useTraits[3] = kBowSecondTrait;
  }
  HudAimTarget Aim(uint8_t flags) {
    HudAimTarget aim;
    // Only the first word carries the flags under test; the others keep what HudAimTarget starts
    // with.
    aim.words[0] = flags;
    return aim;
  }
  bool Interact(uint8_t flags) { return zyn::CanInteractWithTarget(&player_, &target_, Aim(flags), facts_, checks_); }

  Instance player_, target_;
  zyn::ObjectData data_;
  zyn::TargetTestFacts facts_;
  Checks checks_;
};

class TargetTests : public ::testing::Test, protected Scene {};

TEST_F(TargetTests, InteractionFollowsTheAimFlagsThenTheTargetsRefusals) {
  EXPECT_FALSE(zyn::CanInteractWithTarget(nullptr, &target_, Aim(0), facts_, checks_)) << "no player";
  struct Case {
    const char* what;
    // Runs on a new Scene before the call and changes only what the case is about.
    std::function<void(Scene&)> set;
    uint8_t flags;
    bool expected;
  };
  // The cases also pin the order of the tests. Flag 0x08 passes without object data, so it is
  // decided before that is looked at. 0x12 is 0x10 with 0x02 and fails on a target that would
  // otherwise pass. A load state of 2 passes although the target is not usable, so loading is
  // answered ahead of usability.
  const Case cases[] = {
      {"a plain target with object data", [](Scene&) {}, 0, true},
      {"no object data", [](Scene& t) { t.target_.objectData = nullptr; }, 0, false},
      {"interact flag without 1 and 2", [](Scene& t) { t.target_.objectData = nullptr; }, 0x08, true},
      {"prompt flag with 2", [](Scene&) {}, 0x12, false},
      {"prompt flag with 1 alone: the tests follow", [](Scene& t) { t.checks_.usable = false; }, 0x11, false},
      {"still loading", [](Scene& t) {
         t.checks_.loadState = 2;
         t.checks_.usable = false;
       }, 0, true},
      {"not usable", [](Scene& t) { t.checks_.usable = false; }, 0, false},
      {"her profile forbids use", [](Scene& t) { t.checks_.forbids = true; }, 0, false},
      {"the health record refuses", [](Scene& t) { t.checks_.healthRefuses = true; }, 0, false},
      {"a corpse", [](Scene& t) { t.target_.flags = Instance::kCorpse; }, 0, false},
      {"online a rule forbids flag 2", [](Scene& t) {
         t.facts_.networkGame = true;
         t.checks_.ruleForbids = true;
       }, 0x02, false},
      {"offline the rule does not apply", [](Scene& t) { t.checks_.ruleForbids = true; }, 0x02, true},
      {"the portable refuses her", [](Scene& t) { t.checks_.portableRefuses = true; }, 0, false},
      {"with an inventory its profile decides", [](Scene& t) {
         t.facts_.hasInventory = true;
         t.checks_.aimAllowed = false;
       }, 0, false},
  };
  for (const Case& c : cases) {
    // A new Scene for each case keeps one case's refusal from deciding the next.
    Scene fresh;
    c.set(fresh);
    EXPECT_EQ(fresh.Interact(c.flags), c.expected) << c.what;
  }
  // 0x0C is 0x04 and 0x08 together. Nothing but requestAllowed changes between the two calls
  // below, so the differing results come from the profile's answer.
  facts_.hasInventory = checks_.profile = true;  // flags 4 and 8 with a profile: its request decides
  checks_.requestAllowed = true;
  EXPECT_TRUE(Interact(0x0C));
  EXPECT_EQ(checks_.lastSecondByte, 1);
  checks_.requestAllowed = false;
  EXPECT_FALSE(Interact(0x0C));
}

TEST_F(TargetTests, UseNeedsAUsableRecordInReachUnoccupiedAndTheUpgradeOfTheWeaponInHand) {
  // The record's three values are its kind, its flags and its second flags. Each refused record
  // below departs from this one in a single value.
  const HudUseRecord usable{HudUseRecord::kUseKind, HudUseRecord::kUsable, 0};
  // g_held is still 0 here, so the call also shows that no upgrade is asked for while there is no
  // inventory.
  EXPECT_TRUE(zyn::CanUseTarget(player_, target_, usable, 500.0f, facts_, checks_, &Holds)) << "no inventory";
  for (const HudUseRecord& refused : {HudUseRecord{2, HudUseRecord::kUsable, 0}, HudUseRecord{1, 0, 0},
                                      HudUseRecord{1, HudUseRecord::kUsable | HudUseRecord::kNotByPlayer, 0},
                                      HudUseRecord{1, HudUseRecord::kUsable, HudUseRecord::kSecondRefused}})
    EXPECT_FALSE(zyn::CanUseTarget(player_, target_, refused, 500.0f, facts_, checks_, &Holds));
  // The stub's range is 1000, so 500 is within reach and 1500 is not.
  EXPECT_FALSE(zyn::CanUseTarget(player_, target_, usable, 1500.0f, facts_, checks_, &Holds)) << "beyond her reach";
  checks_.occupied = true;
  EXPECT_FALSE(zyn::CanUseTarget(player_, target_, usable, 500.0f, facts_, checks_, &Holds));
  // Has to be cleared again, or the occupied part would refuse all the upgrade cases below.
  checks_.occupied = false;

  facts_.hasInventory = true;
  struct Case {
    int32_t type;
    uint16_t held;
    bool expected;
  };
  // Type 14 accepts either of its two traits but not the one of type 1. Type 0 has no upgrade that
  // could serve it, so it is refused even with a trait held.
  for (const Case& c : {Case{1, kMachinegunTrait, true}, Case{1, kHandgunTrait, false}, Case{2, kHandgunTrait, true},
                        Case{14, kBowTrait, true}, Case{14, kBowSecondTrait, true}, Case{14, kMachinegunTrait, false},
                        Case{0, kMachinegunTrait, false}}) {
    facts_.equippedItemType = c.type;
    g_held = c.held;
    EXPECT_EQ(zyn::CanUseTarget(player_, target_, usable, 500.0f, facts_, checks_, &Holds), c.expected)
        << "type " << c.type << " holding " << c.held;
  }
  g_held = 0;
}

}  // namespace interaction_checks_test

// Choosing the interaction a player starts: nothing before the earliest next time, volume
// events but no pick while suspended, nearest first on the ground plane among equal kinds, the
// player's own object never offered, a denied candidate passed over for the next, unpressed
// slots skipped, prompts shown once and shown again after they were hidden, and the order of a
// long list the same as a plain sort's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractSelection.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace interact_test {

// Places a player and objects on the ground plane and checks which profile SelectInteract picks
// and which events it raises on the way. A selection call is more than a query: it updates the
// in-volume list, fires entry and exit events and shows or hides prompts, so the result of one
// call depends on the calls before it. Pick wraps that call, and tests repeat it after moving the
// player or changing a state. HeardEvents listeners are set up before the first Pick, so that they
// catch the first event.
class InteractSelection : public InteractWorld {
 protected:
  static packer::InteractBlockContents OneProfile(const std::string& name, uint32_t kind = 0, int32_t slot = 0) {
    packer::InteractBlockContents contents;
    contents.profiles = {Profile(name)};
    contents.profiles[0].kind = kind;
    contents.profiles[0].slot = slot;
    return contents;
  }
  // Returns the picked profile's name, or an empty string when nothing was picked. It runs the
  // full selection, so an extra call in a test can change later events and prompts.
  std::string Pick(Instance& player, uint32_t key = 0) {
    zyn::InteractCandidatePick pick;
    if (!Registry().SelectInteract(&player, key, pick)) return "";
    return pick.profile->name.Get();
  }
};

TEST_F(InteractSelection, TooSoonLeavesEverythingUntouched) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::InteractComponent& door = Object(2, 50.0f, 0.0f, OneProfile("open"));
  HeardEvents entries("OnInteractVolumeEntry", *door.owner);
  players.states[&hero].nextInteractMs = 100;
  shell.now = 99;
  EXPECT_EQ(Pick(hero), "");
  // Compared as a whole and not by bit: a call that comes too early must not leave any other mark
  // on the entry either.
  EXPECT_EQ(door.entries[0]->flags, zyn::InteractProfileEntry::kEnabled);
  EXPECT_TRUE(entries.profiles.empty());
  // The earliest time itself is allowed: 99 is refused and 100 passes.
  shell.now = 100;
  EXPECT_EQ(Pick(hero), "open");
  EXPECT_EQ(entries.profiles, (std::vector<std::string>{"open"}));
}

TEST_F(InteractSelection, SuspendedPlayersGetVolumeEventsButNoPick) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::InteractComponent& door = Object(2, 50.0f, 0.0f, OneProfile("open"));
  HeardEvents entries("OnInteractVolumeEntry", *door.owner);
  HeardEvents exits("OnInteractVolumeExit", *door.owner);
  players.states[&hero].suspended = 1;
  EXPECT_EQ(Pick(hero), "");
  EXPECT_EQ(entries.profiles.size(), 1u);
  EXPECT_EQ(Pick(hero), "");
  EXPECT_EQ(entries.profiles.size(), 1u) << "still inside: no second entry";
  // The player is now 950 away from the door. Exit events are raised while suspended just as
  // entries are, so the in-volume list does not go stale.
  hero.position.x = 1000.0f;
  EXPECT_EQ(Pick(hero), "");
  EXPECT_EQ(exits.profiles, (std::vector<std::string>{"open"}));
  EXPECT_TRUE(Registry().InVolume().IsEmpty());
}

TEST_F(InteractSelection, LowerKindFirstThenNearestOnTheGroundPlane) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  Object(2, 80.0f, 0.0f, OneProfile("far"));
  zyn::InteractComponent& near = Object(3, 0.0f, 30.0f, OneProfile("near"));
  // On the ground plane this object is 30 away and "far" is 80. With the height counted it would
  // be about 153 away and lose, so the pick shows that z is left out.
  near.owner->position.z = 150.0f;  // high above, but near on the ground plane
  EXPECT_EQ(Pick(hero), "near");
  // The kind is compared as a signed byte, so 0xFF sorts as -1. At 90 this is the farthest object
  // of the three, which shows that kind is compared before distance.
  Object(4, 90.0f, 0.0f, OneProfile("urgent", /*kind=*/0xFF));  // kind -1: before every 0
  EXPECT_EQ(Pick(hero), "urgent");
}

TEST_F(InteractSelection, TheDeniedCandidateIsPassedOverForTheNext) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::InteractComponent& nearer = Object(2, 10.0f, 0.0f, OneProfile("nearer"));
  Object(3, 40.0f, 0.0f, OneProfile("further"));
  services.scripted = {nearer.owner};
  services.denying = {nearer.owner};
  // The object at 10 sorts first but is denied, so the walk goes on to the one at 40 instead of
  // ending without a pick.
  EXPECT_EQ(Pick(hero), "further");
  services.denying.clear();
  EXPECT_EQ(Pick(hero), "nearer") << "the denied byte is cleared for each check";
}

TEST_F(InteractSelection, SlotsMustBeUsableAndPressedUnlessSlotZero) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  Object(2, 10.0f, 0.0f, OneProfile("pull", 0, /*slot=*/5));
  zyn::PlayerInteractState& state = players.states[&hero];
  EXPECT_EQ(Pick(hero), "") << "usable but not pressed";
  state.slotStates[5] |= zyn::PlayerInteractState::kSlotPressed;
  EXPECT_EQ(Pick(hero), "pull");
  // A plain assignment, unlike the |= above: it drops the usable bit and leaves only pressed. An
  // unusable slot keeps the entry out of the volume list, while an unpressed one only prevents the
  // pick.
  state.slotStates[5] = zyn::PlayerInteractState::kSlotPressed;
  EXPECT_EQ(Pick(hero), "") << "pressed but not usable: not even a candidate";
  EXPECT_TRUE(Registry().InVolume().IsEmpty());
}

TEST_F(InteractSelection, OwnObjectsDisabledEntriesAndExcludedPlayersAreNeverOffered) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::InteractComponent* own = zyn::CreateInteractComponent(hero, Block(OneProfile("self")));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Pick(hero), "");
  zyn::InteractComponent& door = Object(2, 10.0f, 0.0f, OneProfile("open"));
  door.entries[0]->excluded.PushBack(hero.handle);
  EXPECT_EQ(Pick(hero), "");
  // The exclusion is lifted before the profile is disabled, so each empty pick has a single cause.
  // The last pick shows that nothing else was in the way.
  door.entries[0]->excluded.SetCount(0);
  Registry().SetProfileEnabled(false, *door.owner, door.entries[0]->profile);
  EXPECT_EQ(Pick(hero), "");
  Registry().SetProfileEnabled(true, *door.owner, door.entries[0]->profile);
  EXPECT_EQ(Pick(hero), "open");
  Instance& npc = Thing(3, 0.0f, 0.0f);
  zyn::InteractCandidatePick pick;
  EXPECT_FALSE(Registry().SelectInteract(&npc, 0, pick)) << "not a player character";
  EXPECT_FALSE(Registry().SelectInteract(nullptr, 0, pick));
}

TEST_F(InteractSelection, SpeedLimitsMinusOneAndZero) {
  zyn::ConstructRigidbodyComponentArray();
  Instance& hero = Player(1, 0.0f, 0.0f);
  packer::InteractBlockContents contents;
  contents.profiles = {Profile("catch"), Profile("grab")};
  contents.profiles[0].speedLimit = 0.0f;   // only a body at rest
  contents.profiles[1].speedLimit = -1.0f;  // any speed
  contents.profiles[1].kind = 1;            // after "catch" when both are offered
  zyn::InteractComponent& ball = Object(2, 10.0f, 0.0f, contents);
  EXPECT_EQ(Pick(hero), "catch") << "no body: the limit passes";
  zyn::PhysicsBody body{};
  zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(*ball.owner, nullptr);
  ASSERT_NE(rigid, nullptr);
  rigid->body = &body;
  EXPECT_EQ(Pick(hero), "catch") << "at rest";
  // A speed of 0.5 is above the limit of 0, so "catch" drops out although its kind sorts first.
  // The limit of -1 is not compared as a speed and lets "grab" through.
  body.linearVelocity = {0.0f, 0.0f, 0.5f, 0.0f};
  EXPECT_EQ(Pick(hero), "grab") << "moving: only the profile without a limit";
  // The body is a local of this test, so the component lets go of it before the array is reset.
  rigid->body = nullptr;
  zyn::RigidbodyComponentArray().Reset();
}

TEST_F(InteractSelection, PromptsStayShownAndAreShownAgainAfterHiding) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::InteractComponent& door = Object(2, 50.0f, 0.0f, OneProfile("open"));
  HeardEvents shown("OnInteractPromptShow", *door.owner);
  HeardEvents hidden("OnInteractPromptHide", *door.owner);
  Pick(hero);
  Pick(hero);
  EXPECT_EQ(shown.profiles.size(), 1u) << "still a candidate: neither shown nor hidden again";
  EXPECT_TRUE(hidden.profiles.empty());
  // Leaving the volume hides the prompt, and only that lets the return below show it a second
  // time.
  hero.position.x = 1000.0f;
  Pick(hero);
  EXPECT_EQ(hidden.profiles.size(), 1u);
  hero.position.x = 0.0f;
  Pick(hero);
  EXPECT_EQ(shown.profiles.size(), 2u) << "shown again";
  EXPECT_EQ(door.entries[0]->flags & zyn::InteractProfileEntry::kPrompt, 0) << "the prompt mark is left clear";
}

TEST_F(InteractSelection, LongListsSortAsAPlainSortDoes) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  std::vector<zyn::InteractProfileEntry*> entries;
  for (uint32_t i = 0; i < 150; ++i) {
    const float angle = static_cast<float>(i) * 0.7f;
    // Since 101 is prime, a distance repeats only for indexes 101 apart, such as 0 and 101, which
    // both give 1. Their kinds, 0 and 2, differ, so no two entries tie and the expected order is
    // unique.
    const float distance = static_cast<float>((i * 37) % 101) + 1.0f;
    zyn::InteractComponent& object =
        Object(10 + i, distance * std::cos(angle), distance * std::sin(angle), OneProfile("p", i % 3));
    entries.push_back(object.entries[0]);
  }
  std::vector<zyn::InteractProfileEntry*> sorted = entries;
  zyn::SortInteractCandidates(sorted.data(), sorted.data() + sorted.size(), static_cast<uint32_t>(sorted.size()), hero);
  // Rebuilds the expected order apart from the sort: signed kind first, then squared ground
  // distance. The hero stands at the origin, so an owner's position is also its offset from the
  // player.
  const auto key = [&](const zyn::InteractProfileEntry* e) {
    const Instance* owner = zyn::GetInstance(e->owner);
    return std::make_pair(static_cast<int32_t>(e->kind), owner->position.x * owner->position.x +
                                                             owner->position.y * owner->position.y);
  };
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [&](auto* a, auto* b) { return key(a) < key(b); }));
  std::vector<zyn::InteractProfileEntry*> heap = entries;
  zyn::SortInteractCandidates(heap.data(), heap.data() + heap.size(), 0, hero);  // depth spent: heap sort
  EXPECT_TRUE(std::is_sorted(heap.begin(), heap.end(), [&](auto* a, auto* b) { return key(a) < key(b); }));
}

}  // namespace interact_test

// One sense's target list: candidates banded by their conditions, layouts that change under
// and without the layout lock, removal, the frame's rebanding and sorting, target choice,
// locking, validity and the current target's flags.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseTargetList.h"
#include "tests/game/player/senses/SenseFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace sense_target_list_test {

using test_senses::Condition;
using test_senses::DefinitionBuilder;
using zyn::Instance;
using zyn::SenseTargetList;
using zyn::SenseTargetNode;

// Counts an event of an instance while it lives.
class EventCount final : public zyn::EventListener {
 public:
  // The tests read count straight after the call that raises the event, with no event pump in
  // between, so the listener asks for kImmediate as well as kRegistered. The event is matched on
  // one instance as well as by name: the tests here pass the owner, not the target.
  EventCount(const char* name, const Instance* on)
      : zyn::EventListener(name, on, &Count, 0, 0, kRegistered | kImmediate) {}
  // Starts at zero for each listener, so an expected value covers the events since its
  // construction.
  int count = 0;

 private:
  // The callback is static and gets the base type back. The downcast holds because this
  // constructor alone hands out Count, and always with its own object.
  static void Count(zyn::EventListener* listener, zyn::EventId, zyn::Msg*) { ++static_cast<EventCount*>(listener)->count; }
};

// Shared ground for the list tests: one world, an owner to measure from and the two-band
// definition near. A list keeps the address of the definition it is given (tests compare active
// with &near), so near is a member that lives as long as the test rather than a temporary.
class SenseTargetListTest : public testing::Test {
 protected:
  SenseTargetListTest() {
    // Done before any list or listener exists, as lists raise events and EventCount registers in
    // its constructor.
    zyn::InitEventSystem();
    owner = &world.Add(1);
    // The counter is reached through a function and outlives one test. Resetting it starts every
    // test on the same frame, so staggered work does not depend on which tests ran before.
    zyn::SenseFrameCounter() = 0;
    // Nearest first (distance at least 0, sorted smaller first), near within 100, far within 500.
    near = DefinitionBuilder().Band({Condition(1, 0, 0.0f), Condition(1, 1, 100.0f)})
               .Band({Condition(1, 0, 0.0f), Condition(1, 1, 500.0f)})
               .Definition();
  }
  // A candidate at (0, -y, 0) with a game-flag record.
  Instance& At(float y, uint32_t id) {
    Instance& candidate = world.Add(id);
    // With the owner at the origin, y is also the distance that near compares: At(300, id) fails
    // the first band's limit of 100 and meets the second's 500.
    candidate.position = {0.0f, -y, 0.0f, 0.0f};
    // The tests go through candidate.gameFlags without a null check, so every candidate made here
    // needs the component.
    zyn::CreateGameFlagComponent(candidate);
    return candidate;
  }
  // Walks the links and resolves each handle, so one comparison checks both membership and order.
  // It ignores band.count, which tests compare separately, and is meant for bands whose instances
  // still exist.
  static std::vector<Instance*> Order(const zyn::SenseTargetBand& band) {
    std::vector<Instance*> out;
    for (const SenseTargetNode* node = band.first; node != nullptr; node = node->next)
      out.push_back(zyn::GetInstance(node->entry.handle));
    return out;
  }

  InstanceWorld world;
  Instance* owner = nullptr;
  zyn::SenseDefinition near;
};

// Distances 50, 300 and 900 give one node for band 0, band 1 and the rest list. The candidate at
// 50 meets both bands, which shows that the earlier one wins, and nodeCount includes the rest
// list.
TEST_F(SenseTargetListTest, CandidatesJoinTheFirstBandTheyMeetOrTheRestList) {
  SenseTargetList list(owner, 0, &near);
  Instance& close = At(50.0f, 10);
  Instance& middle = At(300.0f, 11);
  Instance& far = At(900.0f, 12);
  Instance& other = At(20.0f, 13);
  // The third argument is a mask of senses, matched against the index given to the constructor:
  // index 0 answers to bit 0.
  list.AddCandidate(owner, &close, 1u << 0, -1);
  list.AddCandidate(owner, &middle, 1u << 0, -1);
  list.AddCandidate(owner, &far, 1u << 0, -1);
  // At distance 20 this one would join band 0 if the mask were not looked at, so the band order
  // expected below would fail.
  list.AddCandidate(owner, &other, 1u << 1, -1);  // another sense's bit: ignored
  list.AddCandidate(owner, nullptr, 1u << 0, -1);
  EXPECT_EQ(list.nodeCount, 3);
  EXPECT_EQ(Order(list.Band(0)), std::vector<Instance*>{&close});
  EXPECT_EQ(Order(list.Band(1)), std::vector<Instance*>{&middle});
  EXPECT_EQ(Order(list.Rest()), std::vector<Instance*>{&far});
  // Each node's stagger phase follows the running counter.
  EXPECT_EQ((list.Band(1).first->entry.phase - list.Band(0).first->entry.phase + 8) % 8, 1);
}

TEST_F(SenseTargetListTest, AnEntryIsFoundInTheBandsAndTheRestListOnlyWhenAsked) {
  SenseTargetList list(owner, 0, &near);
  Instance& close = At(50.0f, 10);
  Instance& far = At(900.0f, 12);
  Instance& part = At(20.0f, 14);
  // The part itself is never added to the list, so a search for it can succeed only through its
  // parent's node.
  part.parent = &close;
  list.AddCandidate(owner, &close, 1, -1);
  list.AddCandidate(owner, &far, 1, -1);
  EXPECT_EQ(list.FindEntryForInstance(&close, false), &list.Band(0).first->entry);
  EXPECT_EQ(list.FindEntryForInstance(&part, false), &list.Band(0).first->entry) << "a part is found by its parent";
  EXPECT_EQ(list.FindEntryForInstance(&far, false), nullptr) << "the rest list is left out";
  EXPECT_EQ(list.FindEntryForInstance(&far, true), &list.Rest().first->entry);
  // Clears the mark without unlinking the node, so the next search still walks past it and has to
  // refuse it by its state.
  list.Band(0).first->entry.state &= ~zyn::SenseTargetEntry::kCandidate;
  EXPECT_EQ(list.FindEntryForInstance(&close, true), nullptr) << "an unmarked node is not found";
  EXPECT_EQ(list.FindEntryForInstance(nullptr, true), nullptr);
}

TEST_F(SenseTargetListTest, AZeroBandDefinitionStillGetsOneBand) {
  const zyn::SenseDefinition none = DefinitionBuilder().Definition();
  SenseTargetList list(owner, 0, &none);
  // Band(0) therefore exists even when the definition has no bands to lay out.
  EXPECT_EQ(list.allocatedBands, 1u);
  Instance& a = At(10.0f, 10);
  list.AddCandidate(owner, &a, 1, -1);
  EXPECT_EQ(list.Rest().count, 1);
  // The rest list holds a candidate at this point, so a null result shows that FindBest does not
  // offer nodes from there.
  EXPECT_EQ(list.FindBest(owner), nullptr);
  // Without a definition nothing is ever found.
  SenseTargetList bare(owner, 0, nullptr);
  bare.AddCandidate(owner, &a, 1, -1);
  bare.Update(owner, 1.0f);
  EXPECT_EQ(bare.FindBest(owner), nullptr);
}

TEST_F(SenseTargetListTest, LayoutsWithFewerOrMoreBandsMoveNodesToTheRestList) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  Instance& b = At(300.0f, 11);
  list.AddCandidate(owner, &a, 1, -1);
  list.AddCandidate(owner, &b, 1, -1);
  const zyn::SenseDefinition one = DefinitionBuilder().Band({Condition(1, 1, 1000.0f)}).Definition();
  // Going from two bands to one keeps band 0's nodes where they are and sends those of the
  // vanished band to the rest list. No condition is tested yet: b at 300 would meet the new limit
  // of 1000 but still waits in the rest list.
  list.SetDefinition(&one);
  EXPECT_EQ(list.active, &one);
  EXPECT_EQ(Order(list.Band(0)), std::vector<Instance*>{&a});
  EXPECT_EQ(Order(list.Rest()), std::vector<Instance*>{&b});
  const zyn::SenseDefinition three =
      DefinitionBuilder().Band({Condition(1, 1, 10.0f)}).Band({Condition(1, 1, 100.0f)}).Band({Condition(1, 1, 1000.0f)})
          .Definition();
  list.SetDefinition(&three);
  EXPECT_EQ(list.allocatedBands, 3u);
  // Growing past the allocated bands empties band 0 as well. Its node a goes in behind b, which
  // was already waiting there.
  EXPECT_EQ(Order(list.Rest()), (std::vector<Instance*>{&b, &a}));
  // At 50, a fails the limit of 10 and meets 100, so it goes to band 1. At 300, b fails 10 and 100
  // and meets 1000, so it goes to band 2.
  list.Update(owner, 1.0f);  // the frame bands them again
  EXPECT_EQ(Order(list.Band(1)), std::vector<Instance*>{&a});
  EXPECT_EQ(Order(list.Band(2)), std::vector<Instance*>{&b});
  EXPECT_EQ(list.nodeCount, 2);
}

// The list keeps two definitions: active, which the bands are laid out by, and requested, which
// SetDefinition records. The lock lets them differ, and a release counts only when it names the
// active one.
TEST_F(SenseTargetListTest, TheLayoutLockKeepsTheActiveDefinitionUntilReleased) {
  SenseTargetList list(owner, 0, &near);
  const zyn::SenseDefinition locked = DefinitionBuilder().Band({Condition(1, 1, 10.0f)}).Definition();
  const zyn::SenseDefinition other = DefinitionBuilder().Band({Condition(1, 1, 1000.0f)}).Definition();
  list.SetDefinitionLocked(&locked, true);  // laid out; the request stays
  EXPECT_NE(list.flags & SenseTargetList::kLayoutLocked, 0u);
  EXPECT_EQ(list.active, &locked);
  EXPECT_EQ(list.requested, &near);
  list.SetDefinitionLocked(&other, false);  // not the active one: ignored
  EXPECT_NE(list.flags & SenseTargetList::kLayoutLocked, 0u);
  EXPECT_EQ(list.active, &locked);
  list.SetDefinition(&other);  // only requested while the lock holds
  EXPECT_EQ(list.active, &locked);
  EXPECT_EQ(list.requested, &other);
  list.SetDefinitionLocked(&locked, false);  // released
  EXPECT_EQ(list.flags & SenseTargetList::kLayoutLocked, 0u);
  list.SetDefinitionLocked(nullptr, false);  // the request applies
  EXPECT_EQ(list.active, &other);
}

TEST_F(SenseTargetListTest, RemovingInstancesDropsTheirNodesAndANullInstanceTheStaleOnes) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  Instance& b = At(60.0f, 11);
  list.AddCandidate(owner, &a, 1, -1);
  list.AddCandidate(owner, &b, 1, 4);
  // The same instance joins twice under different last arguments, which makes two nodes. Removing
  // with 4 takes one of them, so the count goes from 3 to 2, while the -1 used for a matches its
  // node added with -1.
  list.AddCandidate(owner, &b, 1, 5);
  list.SetTarget(owner, list.Band(0).first);
  EXPECT_NE(a.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);
  list.RemoveInstance(owner, &b, 4);
  EXPECT_EQ(list.nodeCount, 2);
  list.RemoveInstance(owner, &a, -1);
  // The removed node was the current target. The pointer has to be cleared with it, or it would
  // refer to a node no longer in the list, and the instance's targeted flag goes too.
  EXPECT_EQ(list.current, nullptr);
  EXPECT_EQ(a.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);
  // Frees the slot while b's second node, the one added with 5, is still linked. Its handle then
  // no longer resolves, so the sweep with a null instance has to find it.
  zyn::FreeInstanceSlot(b.handle.slotIndex);
  list.RemoveInstance(owner, nullptr, -1);
  EXPECT_EQ(list.nodeCount, 0);
  EXPECT_EQ(list.Band(0).count, 0);
}

// The pool index of a proxy handed out for a weak reference.
uint16_t PoolIndexOf(const zyn::WeakRefProxy* proxy) {
  // The search starts at 1 because 0 is the answer for a proxy that was not found.
  for (uint32_t i = 1; i < zyn::WeakRefTable::kDefaultCount; ++i)
    if (zyn::WeakRefTable::GetProxy(static_cast<uint16_t>(i)) == proxy) return static_cast<uint16_t>(i);
  return 0;
}

TEST_F(SenseTargetListTest, RemovedAndFreedNodesLetGoOfTheirWeakReferences) {
  struct Held : zyn::RCObject {};
  Held held;
  zyn::WeakRefProxy* mine = zyn::WeakRef::Acquire(&held);
  const uint16_t index = PoolIndexOf(mine);
  ASSERT_NE(index, 0u);
  // Taken as a baseline, so that the later expectations count the nodes' references alone.
  const int32_t heldBefore = mine->count;  // the object and my reference
  Instance& a = At(50.0f, 10);
  Instance& b = At(60.0f, 11);
  {
    SenseTargetList list(owner, 0, &near);
    list.AddCandidate(owner, &a, 1, -1);
    list.AddCandidate(owner, &b, 1, -1);
    for (SenseTargetNode* node = list.Band(0).first; node != nullptr; node = node->next) {
      // Writing the index into the entry takes no reference by itself. The Acquire that follows
      // adds the one this node is to give back, and since it returns the same proxy, both nodes
      // count on mine: heldBefore + 2.
      node->entry.weakRef = index;
      zyn::WeakRefProxy* taken = zyn::WeakRef::Acquire(&held);
      EXPECT_EQ(taken, mine);
    }
    EXPECT_EQ(mine->count, heldBefore + 2);
    list.RemoveInstance(owner, &a, -1);
    EXPECT_EQ(mine->count, heldBefore + 1) << "a removed node";
  }
  // The inner block has ended, so the list's destructor has run with b's node still linked. That
  // node's reference must be gone too.
  EXPECT_EQ(mine->count, heldBefore) << "the nodes freed with their list";
  zyn::WeakRef::Release(mine);
}

TEST_F(SenseTargetListTest, TheFrameRebandsMovedCandidatesAndSortsOnlyTheBestBand) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(90.0f, 10);
  Instance& b = At(40.0f, 11);
  Instance& c = At(400.0f, 12);
  Instance& d = At(200.0f, 13);
  for (Instance* i : {&a, &b, &c, &d}) list.AddCandidate(owner, i, 1, -1);
  // Both bands were filled out of order: 90 before 40 and 400 before 200. After the frame only
  // band 0, the best one with nodes, is in distance order.
  list.Update(owner, 1.0f);
  EXPECT_EQ(Order(list.Band(0)), (std::vector<Instance*>{&b, &a}));
  // The lower band keeps its order until a search reaches it.
  EXPECT_EQ(Order(list.Band(1)), (std::vector<Instance*>{&c, &d}));
  // At 2000, a is past both limits and falls to the rest list; at 250, b drops to band 1. Band 0
  // is then empty, so band 1 becomes the best band and is sorted: 200, 250, 400.
  a.position.y = -2000.0f;
  b.position.y = -250.0f;
  list.Update(owner, 1.0f);
  EXPECT_EQ(list.Band(0).count, 0);
  EXPECT_EQ(Order(list.Band(1)), (std::vector<Instance*>{&d, &b, &c}));
  EXPECT_EQ(Order(list.Rest()), std::vector<Instance*>{&a});
}

TEST_F(SenseTargetListTest, FindBestSortsALowerBandWhenItReachesIt) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  Instance& c = At(400.0f, 12);
  Instance& d = At(200.0f, 13);
  for (Instance* i : {&a, &c, &d}) list.AddCandidate(owner, i, 1, -1);
  list.Update(owner, 1.0f);
  EXPECT_EQ(Order(list.Band(1)), (std::vector<Instance*>{&c, &d}));
  // The node stays linked, so band 0 is not empty but has nothing valid to offer. The search has
  // to go on to band 1, and sort it before choosing, or it would return c at 400 instead of d at
  // 200.
  list.Band(0).first->entry.state |= zyn::SenseTargetEntry::kExcluded;  // band 0 holds no valid one
  SenseTargetNode* best = list.FindBest(owner);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(zyn::GetInstance(best->entry.handle), &d);
  EXPECT_EQ(Order(list.Band(1)), (std::vector<Instance*>{&d, &c}));
}

TEST_F(SenseTargetListTest, TheCandidateHandleIsTheBestWhateverTheLockedTarget) {
  const zyn::SenseDefinition* definitions[zyn::kSenseCount] = {nullptr, &near, nullptr};
  zyn::PlayerSenses senses(owner, definitions);
  EXPECT_FALSE(senses.GetCandidateHandle(1).IsSet()) << "nothing sensed";
  Instance& a = At(90.0f, 10);
  Instance& b = At(40.0f, 11);
  // Here the second argument is the sense's index, not a mask of bits as in AddCandidate.
  senses.AddToSense(&a, 1, -1);
  senses.AddToSense(&b, 1, -1);
  senses.UpdateSense(1, 1.0f);
  EXPECT_EQ(senses.GetCandidateHandle(1), b.handle);
  senses.LockBest(1);
  ASSERT_EQ(senses.GetTargetHandle(1), b.handle);
  // At 10, a is now nearer than the locked b at 40, so the best candidate and the held target must
  // differ.
  a.position.y = -10.0f;
  senses.UpdateSense(1, 1.0f);
  EXPECT_EQ(senses.GetTargetHandle(1), b.handle) << "locked: the target stays";
  EXPECT_EQ(senses.GetCandidateHandle(1), a.handle) << "the candidate follows the bands";
  EXPECT_EQ(senses.GetTargetHandle(1), b.handle) << "asking changes no target";
  EXPECT_FALSE(senses.GetCandidateHandle(0).IsSet()) << "a sense without definition";
}

TEST_F(SenseTargetListTest, LocksRunDownByFrameTimeExceptTheUnlimitedOne) {
  SenseTargetList list(owner, 0, &near);
  // The unlimited lock is a special timer value, which a frame must leave exactly as it is: a
  // hundred updates of 1.0 neither change it nor clear the flag.
  list.Lock(SenseTargetList::kLockedForever);
  for (int i = 0; i < 100; ++i) list.Update(owner, 1.0f);
  EXPECT_NE(list.flags & SenseTargetList::kLocked, 0u);
  EXPECT_EQ(list.lockTimer, SenseTargetList::kLockedForever);
  // A new lock replaces the unlimited one. The timer runs 2.5, 1.5, 0.5, and the third frame would
  // take it below zero, so it ends at exactly 0 and the flag is cleared.
  list.Lock(2.5f);
  list.Update(owner, 1.0f);
  list.Update(owner, 1.0f);
  EXPECT_NE(list.flags & SenseTargetList::kLocked, 0u);
  list.Update(owner, 1.0f);
  EXPECT_EQ(list.flags & SenseTargetList::kLocked, 0u);
  EXPECT_EQ(list.lockTimer, 0.0f);
}

TEST_F(SenseTargetListTest, LockOnAMissingEntryDropsTheTargetAndUnlocksNothing) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  list.AddCandidate(owner, &a, 1, -1);
  list.LockOn(owner, &list.Band(0).first->entry, false);
  EXPECT_EQ(zyn::GetInstance(list.current->entry.handle), &a);
  EXPECT_EQ(list.lockTimer, SenseTargetList::kLockedForever);
  const zyn::SenseTargetEntry stranger;
  // The entry belongs to no node of this list, so there is nothing to aim at. The old target moves
  // to previous, and the lock from the first call stays on.
  list.LockOn(owner, &stranger, false);
  EXPECT_EQ(list.current, nullptr);
  EXPECT_NE(list.previous, nullptr);
  EXPECT_NE(list.flags & SenseTargetList::kLocked, 0u);
  // Without an entry: locked, and with pick-again the next refresh picks.
  list.LockOn(owner, nullptr, true);
  EXPECT_NE(list.flags & SenseTargetList::kPickAgain, 0u);
  // Refresh picks a target although the list is locked, because pick-again was asked for. It
  // clears that request, so the pick happens once.
  list.Refresh(owner);
  EXPECT_EQ(zyn::GetInstance(list.current->entry.handle), &a);
  EXPECT_EQ(list.flags & SenseTargetList::kPickAgain, 0u);
}

TEST_F(SenseTargetListTest, ATargetThatStopsBeingACandidateIsDroppedWithAnEvent) {
  EventCount killed("evSenseTargetKilled", owner);
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  list.AddCandidate(owner, &a, 1, -1);
  list.SetTarget(owner, list.Band(0).first);
  // The instance still exists and is still near, but this flag bars it from being a target. The
  // update moves its node to the rest list, drops it as target and raises the event on the owner.
  a.gameFlags->gameFlags |= SenseTargetList::kNotTargetableFlag;
  list.Update(owner, 1.0f);
  EXPECT_EQ(list.current, nullptr);
  EXPECT_EQ(killed.count, 1);
  EXPECT_EQ(list.Rest().count, 1);
  // A target whose instance went away is dropped quietly.
  a.gameFlags->gameFlags &= ~SenseTargetList::kNotTargetableFlag;
  // Bands a again now that its flag is cleared. Without this frame Band(0).first would be null and
  // the next call would set no target.
  list.Update(owner, 1.0f);
  list.SetTarget(owner, list.Band(0).first);
  // Even an unlimited lock does not hold a target whose instance has gone. The event count stays
  // at 1, as that event is for targets that still exist but stopped being candidates.
  list.Lock(SenseTargetList::kLockedForever);
  zyn::FreeInstanceSlot(a.handle.slotIndex);
  list.Update(owner, 1.0f);
  EXPECT_EQ(list.current, nullptr);
  EXPECT_EQ(list.nodeCount, 0);
  EXPECT_EQ(killed.count, 1);
}

TEST_F(SenseTargetListTest, TheCheckedTargetKeepsAGoneInstanceUntilItsNodeIsRemoved) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  list.AddCandidate(owner, &a, 1, -1);
  list.SetTarget(owner, list.Band(0).first);
  ASSERT_NE(list.GetCurrentTargetChecked(), nullptr);
  zyn::FreeInstanceSlot(a.handle.slotIndex);
  EXPECT_EQ(list.GetCurrentTargetChecked(), nullptr);
  // The checked getter hides the gone instance but changes nothing: current still points at the
  // node, which is linked until it is removed. Code that reads current directly must expect a
  // handle that no longer resolves.
  EXPECT_NE(list.current, nullptr);
  // The caller names the band that holds the node. Removing it also clears current, so no pointer
  // to the removed node is left behind.
  list.RemoveNode(list.Band(0), list.Band(0).first);
  EXPECT_EQ(list.current, nullptr);
  EXPECT_EQ(list.nodeCount, 0);
}

TEST_F(SenseTargetListTest, DownedCandidatesAreValidOnlyInDownedModeForPlayersOfTruth670) {
  const zyn::SenseDefinition downed =
      DefinitionBuilder(0, zyn::kSenseDownedMode).Band({Condition(1, 1, 100.0f)}).Definition();
  SenseTargetList list(owner, 0, &downed);
  Instance& a = At(50.0f, 10);
  // Clears whatever health component the world gave the instance, so that the one created next is
  // the one being tested.
  zyn::RemoveHealthComponent(a);
  zyn::HealthComponent* health = zyn::CreateHealthComponent(a, nullptr);
  ASSERT_NE(health, nullptr);
  // The entry is built by hand and never linked, as the check takes an entry and not a node.
  zyn::SenseTargetEntry entry;
  entry.handle = a.handle;
  health->currentHealth = 10;
  EXPECT_TRUE(list.IsCandidateValid(entry, true));
  health->currentHealth = 0;
  // At zero health the second argument decides: false accepts the downed candidate, while true
  // also asks for the player truth that this instance lacks. At health 10 the same strict call
  // passed.
  EXPECT_TRUE(list.IsCandidateValid(entry, false));
  EXPECT_FALSE(list.IsCandidateValid(entry, true));  // not a player: no truth 670
  zyn::RemoveHealthComponent(a);
  entry.state = 0;
  EXPECT_FALSE(list.IsCandidateValid(entry, false));
  entry.state = zyn::SenseTargetEntry::kCandidate | zyn::SenseTargetEntry::kExcluded;
  EXPECT_FALSE(list.IsCandidateValid(entry, false));
}

TEST_F(SenseTargetListTest, ASenseWithoutBandsCollectsItsRestList) {
  SenseTargetList list(owner, 0, nullptr);
  Instance& a = At(50.0f, 10);
  Instance& b = At(60.0f, 11);
  list.AddCandidate(owner, &a, 1, -1);
  list.AddCandidate(owner, &b, 1, -1);
  b.gameFlags->gameFlags |= SenseTargetList::kNotTargetableFlag;
  uint32_t count = 0;
  const zyn::SenseTargetEntry** entries = nullptr;
  // With no bands to search, the rest list supplies the candidates, unlike FindBest, which finds
  // nothing without a definition. Validity is still checked: b is barred by its flag, so one of
  // two nodes is returned.
  list.CollectValidCandidates(&count, &entries);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(entries[0]->handle, a.handle);
}

TEST_F(SenseTargetListTest, SetTargetMovesTheTargetedFlagAndRewritesTheStateBits) {
  const zyn::SenseDefinition sight = DefinitionBuilder(zyn::kSenseNeedsSight).Band({Condition(1, 1, 100.0f)}).Definition();
  SenseTargetList list(owner, 0, &sight);
  Instance& a = At(50.0f, 10);
  Instance& b = At(60.0f, 11);
  list.AddCandidate(owner, &a, 1, -1);
  list.AddCandidate(owner, &b, 1, -1);
  SenseTargetNode* first = list.Band(0).first;
  list.SetTarget(owner, first);
  list.SetTarget(owner, first->next);
  EXPECT_EQ(a.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);
  EXPECT_NE(b.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);
  EXPECT_EQ(list.previous, first);
  // The same candidate again: no flag moves, the bits are written again.
  list.flags = SenseTargetList::kCurrentInRest;
  // The flags were just overwritten with the wrong bit. Setting the same target must clear it and
  // set kCurrentValid, yet leave previous at first; otherwise a repeated call would lose the real
  // previous target.
  list.SetTarget(owner, first->next);
  EXPECT_EQ(list.previous, first);
  EXPECT_EQ(list.flags, SenseTargetList::kCurrentValid);
  list.SetTarget(owner, nullptr);
  EXPECT_EQ(list.flags & (SenseTargetList::kCurrentValid | SenseTargetList::kCurrentInRest), 0u);
}

TEST_F(SenseTargetListTest, OnlyACharacterTargetOfTheMeleeSenseIsAnnounced) {
  EventCount changed("playerMeleeTargetChanged", owner);
  // This list is sense 1, so the candidates below are added with mask 2, which is bit 1.
  SenseTargetList melee(owner, 1, &near);
  Instance& crate = At(50.0f, 10);
  Instance& npc = At(60.0f, 11);
  npc.flags |= Instance::kNpcFlag;
  melee.AddCandidate(owner, &crate, 2, -1);
  melee.AddCandidate(owner, &npc, 2, -1);
  // No update has run, so the band keeps the order of adding: first is the crate and its next is
  // the npc. The crate lacks the npc flag, so becoming the target raises no event.
  melee.SetTarget(owner, melee.Band(0).first);
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(crate.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);  // sense 1 marks nothing
  melee.SetTarget(owner, melee.Band(0).first->next);
  EXPECT_EQ(changed.count, 1);
  melee.SetTarget(owner, melee.Band(0).first->next);
  // The npc was already the target, so the repeated call is no change and the count stays at 1.
  EXPECT_EQ(changed.count, 1);
}

TEST_F(SenseTargetListTest, KeptReclassificationBandsARestNodeWhenItMeetsOne) {
  SenseTargetList list(owner, 0, &near);
  Instance& a = At(50.0f, 10);
  list.AddCandidate(owner, &a, 1, -1);
  list.SetTarget(owner, list.Band(0).first);
  // At 50, a would still meet band 0, so it is the false argument that sends it to the rest list.
  // The node is kept but loses its candidate mark, and it stops being the target.
  list.Reclassify(owner, false, &a, -1);
  EXPECT_EQ(list.Rest().count, 1);
  EXPECT_EQ(list.current, nullptr);
  EXPECT_EQ(list.Rest().first->entry.state & zyn::SenseTargetEntry::kCandidate, 0);
  // At 5000 it is past both limits, which separates the two effects of the true argument: the mark
  // comes back in any case, but the node leaves the rest list only when it meets a band.
  a.position.y = -5000.0f;
  list.Reclassify(owner, true, &a, -1);  // meets no band: stays, but is a candidate again
  EXPECT_EQ(list.Rest().count, 1);
  EXPECT_NE(list.Rest().first->entry.state & zyn::SenseTargetEntry::kCandidate, 0);
  a.position.y = -50.0f;
  list.Reclassify(owner, true, &a, -1);
  // Back at 50 it meets the first band, and Reclassify moves the node there at once, with no
  // Update in between.
  EXPECT_EQ(list.Band(0).count, 1);
}

}  // namespace sense_target_list_test
}  // namespace test

/*
 * Builds animation sets in memory, checks that a well-formed one is accepted and can be read
 * through its lookups, then damages one property at a time and expects a specific refusal.
 * FullSource supplies the same contents to the tests, and PlacedSet lays them out together with
 * the extent that bounds the checks. CheckAnimSet names the reason for a refusal, while
 * AcceptAnimSet gives a plain yes or no, and the damage test holds both to the same verdict.
 */
#include <gtest/gtest.h>

#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

packer::AnimSetSource FullSource() {
  packer::AnimSetSource source;
  source.defaultAnimationId = 31;
  source.requests = {packer::AnimRequestSource::Row({31}, kAnimPlayLoop), packer::AnimRequestSource::Row({32, 33}, kAnimPlayOnce)};
  // Explicit entries carry a fire flag for each animation: 32 fires its events, 33 does not.
  source.requests[1].entries = {{32, 1, 0}, {33, 0, 0}};
  // The second number picks the event owner by index, and -1 means none.
  source.animations = {{31, 0}, {32, -1}, {33, 1}};
  source.owners = {{0x1111, {{0x0000, 2, 7, {}}, {0x0400, 0, 9, {0xABCD}}}}, {0x2222, {}}};
  source.weightTables = {{{1.0f, 0, 3}}, {{0.5f, 2, 5}, {1.0f, 6, 9}}};
  // Maps a weight id to a table slot: id 0 has no table, id 1 uses slot 1 and id 2 uses slot 0.
  // The crossed order exposes a lookup that takes the id for the slot.
  source.weightIdMap = {kNoWeightTableSlot, 1, 0};
  return source;
}

TEST(AnimSetCheck, AWrittenSetIsAcceptedAndReadsBack) {
  test::PlacedSet placed(FullSource());
  const AnimSetData* set = placed.Set();
  ASSERT_EQ(CheckAnimSet(set, placed.Extent()), AnimSetCheck::kGood);
  EXPECT_EQ(set->defaultAnimationId, 31);
  ASSERT_NE(RequestAt(set, 1), nullptr);
  EXPECT_EQ(RequestAt(set, 2), nullptr);
  EXPECT_EQ(RequestAt(set, -1), nullptr);
  EXPECT_EQ(RequestAt(nullptr, 0), nullptr);
  bool fire = false;
  EXPECT_EQ(RequestAnimationCount(*RequestAt(set, 1)), 2u);
  EXPECT_EQ(RequestAnimationId(*RequestAt(set, 1), 1, &fire), 33);
  EXPECT_FALSE(fire) << "the entry list names its own fire flags";
  EXPECT_EQ(RequestAnimationId(*RequestAt(set, 0), 0, &fire), 31);
  EXPECT_TRUE(fire) << "a simple list fires the first animation's events";
  EXPECT_EQ(FirstAnimationId(*RequestAt(set, 1)), 32);

  EXPECT_EQ(WeightTableById(set, -1), nullptr);
  EXPECT_EQ(WeightTableById(set, 0), nullptr) << "slot 0xFFFF maps no table";
  EXPECT_EQ(WeightTableById(set, 3), nullptr);
  ASSERT_NE(WeightTableById(set, 1), nullptr);
  EXPECT_EQ(WeightTableById(set, 1)[1].first, 6);
  EXPECT_EQ(WeightTableById(set, 2)[0].last, 3);
}

TEST(AnimSetCheck, AnimationsResolveThroughTheListThenTheTable) {
  test::LoadedClip clip31(test::RampClip(31, 2, 3, 1.0f));
  test::LoadedClip clip40(test::RampClip(40, 2, 3, 1.0f));
  // Animation 33 is in the set but has no loaded clip, and 40 is loaded but not in the set, so the
  // two sources can be told apart. A clip found through the loaded table comes without an event
  // owner.
  test::PlacedSet placed(FullSource());
  const AnimSetAnimation listed = FindSetAnimation(placed.Set(), 31);
  EXPECT_EQ(listed.clip, clip31.Clip());
  ASSERT_NE(listed.owner, nullptr);
  EXPECT_EQ(listed.owner->ownerData.Word(), 0x1111u);
  EXPECT_EQ(FindSetAnimation(placed.Set(), 33).clip, nullptr) << "listed but not loaded";
  EXPECT_EQ(FindSetAnimation(placed.Set(), 40).clip, clip40.Clip()) << "not listed: the loaded table";
  EXPECT_EQ(FindSetAnimation(placed.Set(), 40).owner, nullptr);
  EXPECT_EQ(FindSetAnimation(placed.Set(), 0).clip, nullptr);
}

struct Breakage {
  const char* name;
  void (*apply)(AnimSetData* set, AnimDataExtent* extent);
  AnimSetCheck expected;
};

TEST(AnimSetCheck, EveryListOutsideItsDataOrWithoutItsEndIsRefused) {
  // Each case names the exact verdict, so a refusal for another reason fails too. The owner word
  // is moved by 4 to fall inside a record and by 16 to pass both owners.
  const Breakage cases[] = {
      {"set beyond the data", [](AnimSetData*, AnimDataExtent* e) { e->end = e->begin + 8; }, AnimSetCheck::kSetOutside},
      {"request count past the data", [](AnimSetData* s, AnimDataExtent*) { s->requestCount = 100000; },
       AnimSetCheck::kListOutside},
      {"request ids past the data",
       [](AnimSetData* s, AnimDataExtent*) { const_cast<AnimRequest*>(s->requests.Get())[0].idCount = 1u << 30; },
       AnimSetCheck::kRequestListOutside},
      {"owner word between records",
       [](AnimSetData* s, AnimDataExtent*) { s->animations.Get()[0].eventOwner += 4; }, AnimSetCheck::kEventOwnerBad},
      {"owner word past the owners",
       [](AnimSetData* s, AnimDataExtent*) { s->animations.Get()[0].eventOwner += 16; }, AnimSetCheck::kEventOwnerBad},
      {"event list without its end",
       [](AnimSetData* s, AnimDataExtent* e) {
         // Takes the animation list out of the check, so that the shortened extent is judged by
         // the event list.
         s->animationCount = 0;
         e->end = reinterpret_cast<uintptr_t>(s->eventOwners.Get()[0].events.Get()) + 20;  // the end mark cut off
       },
       AnimSetCheck::kEventListOutside},
      {"weight table cut", [](AnimSetData* s, AnimDataExtent* e) {
         e->end = reinterpret_cast<uintptr_t>(s->weightTables.Get()[1].Get()) + 8;
         // With no ids left to map, the cut table is what has to be refused.
         s->weightIdCount = 0;
       },
       AnimSetCheck::kWeightTableOutside},
      {"map slot past the tables",
       [](AnimSetData* s, AnimDataExtent*) { const_cast<uint16_t*>(s->weightIdMap.Get())[1] = 2; },
       AnimSetCheck::kWeightSlotBad},
  };
  for (const Breakage& breakage : cases) {
    // Placed anew for every case, because apply writes into the set itself and the damage would
    // carry over to the next case.
    test::PlacedSet placed(FullSource());
    AnimDataExtent extent = placed.Extent();
    breakage.apply(placed.Set(), &extent);
    EXPECT_EQ(CheckAnimSet(placed.Set(), extent), breakage.expected) << breakage.name;
    EXPECT_FALSE(AcceptAnimSet(placed.Set(), extent, "the test object")) << breakage.name;
  }
}

}  // namespace

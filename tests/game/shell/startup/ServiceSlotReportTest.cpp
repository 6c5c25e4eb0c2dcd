// The start-up's review of the service slots: which are filled, which are on their least
// default, and which of those break the least-default list either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/shell/startup/LeastDefaultSlots.h"
#include "game/shell/startup/ServiceSlotReport.h"

namespace slot_review_test {

// One interface per slot, so each slot has a name of its own; an instance serves as its
// least default or its real service alike.
struct ListedWaiting {};
struct UnlistedWaiting {};
struct ListedFilled {};
struct UnlistedFilled {};
struct RealByDefault {};

// Names are compared by their characters, so a name from a slot matches one from
// ServiceInterfaceName.
bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace slot_review_test

namespace zyn {
namespace {

using namespace slot_review_test;

// The five slots cover the combinations of waiting or filled with listed or not, plus a default
// that is real. Two of them break the list: the one that waits without being listed, and the one
// that is listed though filled.
TEST(ServiceSlotReportTest, SortsEachSlotByWhatServesItAndWhatTheListSays) {
  ListedWaiting listedWaitingLeast;
  UnlistedWaiting unlistedWaitingLeast;
  ListedFilled listedFilledLeast, listedFilledReal;
  UnlistedFilled unlistedFilledLeast, unlistedFilledReal;
  RealByDefault realDefault;
  ServiceSlot<ListedWaiting> listedWaiting(listedWaitingLeast);
  ServiceSlot<UnlistedWaiting> unlistedWaiting(unlistedWaitingLeast);
  ServiceSlot<ListedFilled> listedFilled(listedFilledLeast);
  ServiceSlot<UnlistedFilled> unlistedFilled(unlistedFilledLeast);
  // Nothing is installed here: kReal alone keeps the slot out of onLeast, although it still serves
  // its default.
  ServiceSlot<RealByDefault> realByDefault(realDefault, ServiceDefault::kReal);
  listedFilled.Install(listedFilledReal);
  unlistedFilled.Install(unlistedFilledReal);
  // The first entry agrees with its slot, which still waits. The second is out of date, because
  // listedFilled had its real service installed above.
  const LeastDefaultSlot allowed[] = {{ServiceInterfaceName<ListedWaiting>(), "a subsystem"},
                                      {ServiceInterfaceName<ListedFilled>(), "a subsystem"}};

  // The review walks the chain of live slots from its first entry, so the slots and installs above
  // must come before it.
  const ServiceSlotReview review = ReviewServiceSlots(FirstServiceSlot(), allowed);

  EXPECT_TRUE(Contains(review.onLeast, listedWaiting.Name()));
  EXPECT_TRUE(Contains(review.onLeast, unlistedWaiting.Name()));
  EXPECT_FALSE(Contains(review.onLeast, listedFilled.Name()));
  EXPECT_FALSE(Contains(review.onLeast, unlistedFilled.Name()));
  EXPECT_FALSE(Contains(review.onLeast, realByDefault.Name()));
  // Slots other tests of this process made are in the review too: only this case's own are judged.
  EXPECT_TRUE(Contains(review.unlisted, unlistedWaiting.Name()));
  for (std::string_view quiet : {listedWaiting.Name(), listedFilled.Name(), unlistedFilled.Name(), realByDefault.Name()}) {
    EXPECT_FALSE(Contains(review.unlisted, quiet)) << quiet;
  }
  EXPECT_TRUE(Contains(review.listedFilled, listedFilled.Name()));
  for (std::string_view quiet : {listedWaiting.Name(), unlistedWaiting.Name(), unlistedFilled.Name(), realByDefault.Name()}) {
    EXPECT_FALSE(Contains(review.listedFilled, quiet)) << quiet;
  }
  // This holds for the whole list, with the slots of other tests in it, so the order can't depend
  // on which slot was made first.
  EXPECT_TRUE(std::is_sorted(review.onLeast.begin(), review.onLeast.end()));
}

// The fake has the same type as the least default, so the slot must tell them apart by which one
// is installed, and go back to the least one when the scope ends.
TEST(ServiceSlotReportTest, ScopedReplacementCountsAsFilledOnlyWhileItLasts) {
  ListedWaiting least, fake;
  ServiceSlot<ListedWaiting> slot(least);
  {
    ScopedService<ListedWaiting> use(slot, fake);
    EXPECT_FALSE(slot.OnLeastDefault());
  }
  EXPECT_TRUE(slot.OnLeastDefault());
}

// A slot enters the chain when it is made and must leave it when destroyed, or a later review
// would read a dead object.
TEST(ServiceSlotReportTest, SlotLeavesTheListWhenDestroyed) {
  UnlistedWaiting least;
  {
    ServiceSlot<UnlistedWaiting> slot(least);
    // With an empty list of allowed names a slot on its least default counts as unlisted.
    EXPECT_TRUE(Contains(ReviewServiceSlots(FirstServiceSlot(), {}).unlisted, slot.Name()));
  }
  // The slot is gone by now, so its name comes from the interface type instead.
  EXPECT_FALSE(Contains(ReviewServiceSlots(FirstServiceSlot(), {}).unlisted, ServiceInterfaceName<UnlistedWaiting>()));
}

// Only the program's own zyn namespace is dropped. Another namespace stays in the name, which is
// why the expected text for ListedWaiting keeps its prefix.
TEST(ServiceSlotReportTest, NamesTheInterfaceWithoutTheNamespace) {
  EXPECT_EQ(ServiceInterfaceName<ServiceSlotEntry>(), "ServiceSlotEntry");
  EXPECT_EQ(ServiceInterfaceName<ListedWaiting>(), "slot_review_test::ListedWaiting");
}

// A section without names is left out of the line, as the first and last cases show. Beta appears
// twice in the second case because an unlisted slot is also one on its least default.
TEST(ServiceSlotReportTest, LineNamesTheFaultsBeforeTheWaitingSlots) {
  ServiceSlotReview review;
  review.filled = 3;
  review.onLeast = {"Alpha", "Beta"};
  EXPECT_EQ(FormatServiceSlotLine(review), "Service slots: 3 filled by a real service; 2 on a least default; "
                                           "on a least default: Alpha, Beta");
  review.unlisted = {"Beta"};
  review.listedFilled = {"Gamma"};
  EXPECT_EQ(FormatServiceSlotLine(review),
            "Service slots: 3 filled by a real service; 2 on a least default; not on the least-default list: Beta; "
            "filled yet on the least-default list: Gamma; on a least default: Alpha, Beta");
  EXPECT_EQ(FormatServiceSlotLine(ServiceSlotReview{}), "Service slots: 0 filled by a real service; 0 on a least default");
}

TEST(ServiceSlotReportTest, LeastDefaultListNamesEachSlotOnceWithItsSubsystem) {
  std::set<std::string_view> seen;
  for (const LeastDefaultSlot& slot : LeastDefaultSlots()) {
    // insert gives false for a name already in the set, so a second entry for the same slot fails
    // here and is named in the output.
    EXPECT_TRUE(seen.insert(slot.name).second) << slot.name;
    EXPECT_FALSE(slot.filledBy.empty()) << slot.name;
  }
}

}  // namespace
}  // namespace zyn

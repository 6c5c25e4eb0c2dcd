/*
 * Checks the pass that flags placement records whose objects are not to be requested, both called
 * directly and reached through a part load. The fixture builds four records by hand, lends them to
 * a ready-made unit and puts a one-entry object list into the global data. A test runs the pass
 * and reads the flag bit back from the records. The global data and the lent contents are both
 * undone in the destructor, because the global data outlives the fixture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/GameGlobalData.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitPartObjects.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/ImfFixtures.h"

namespace {

constexpr uint16_t kPlayerObject = 5;
constexpr uint16_t kListedObject = 7;
constexpr uint16_t kOtherObject = 9;

class PlayerObjectHooks final : public ::test::SignalAndStateHooks {
 public:
  uint16_t GetPlayerObjectId() override { return kPlayerObject; }
};

// A loaded unit whose placements name no object, the player's, a listed one and another,
// with the global list naming kListedObject; the list is emptied again after.
class UnitPartObjectsTest : public ::testing::Test {
 protected:
  UnitPartObjectsTest() {
    for (size_t i = 0; i < intros_.size(); ++i) {
      intros_[i] = new zyn::IntroRecord{};
      intros_[i]->objectId = kObjects[i];
      pointers_[i] = intros_[i];
    }
    contents_->introCount = static_cast<uint32_t>(intros_.size());
    contents_->intros = pointers_;
    unit_.Unit().unitData->contents = contents_;
    // One entry, passed by address: listed_ has to stay alive until the destructor has reset the
    // global data.
    zyn::GetGlobalData().neverRequested = {1, &listed_};
  }
  ~UnitPartObjectsTest() override {
    zyn::GetGlobalData() = zyn::GameGlobalData{};
    // Detached before the deletes, since unit_ is destroyed after this body and would otherwise
    // still hold a pointer to freed contents.
    unit_.Unit().unitData->contents = nullptr;
    for (zyn::IntroRecord* intro : intros_) delete intro;
    delete[] pointers_;
    delete contents_;
  }

  bool Marked(size_t i) const { return (intros_[i]->introFlags & zyn::kIntroNeverRequested) != 0; }

  static constexpr std::array<uint16_t, 4> kObjects = {0, kPlayerObject, kListedObject, kOtherObject};
  const uint16_t listed_ = kListedObject;
  ::test::ImfUnit unit_{0, 40, {0, 0, 0, 0}};
  PlayerObjectHooks hooks_;
  zyn::ScopedService<zyn::UnitRelocationHooks> useHooks_{zyn::UnitRelocationHooksSlot(), hooks_};
  std::array<zyn::IntroRecord*, kObjects.size()> intros_{};
  zyn::Ptr32<zyn::IntroRecord>* pointers_ = new zyn::Ptr32<zyn::IntroRecord>[kObjects.size()];
  zyn::UnitContents* contents_ = new zyn::UnitContents{};
};

TEST_F(UnitPartObjectsTest, NoObjectThePlayersAndListedObjectsAreMarkedOncePerUnit) {
  zyn::MarkNeverRequestedIntros(unit_.Unit());
  EXPECT_TRUE(Marked(0) && Marked(1) && Marked(2));
  EXPECT_FALSE(Marked(3));
  EXPECT_EQ(unit_.Runtime().objectsMarked, 1);

  // Clearing the flag by hand makes a second pass visible. objectsMarked is already 1, so record 0
  // has to stay clear.
  intros_[0]->introFlags = 0;
  zyn::MarkNeverRequestedIntros(unit_.Unit());  // marked already: left as it is
  EXPECT_FALSE(Marked(0));
}

TEST_F(UnitPartObjectsTest, AnEmptyListMarksOnlyNoObjectAndThePlayers) {
  zyn::GetGlobalData() = zyn::GameGlobalData{};
  // Id 0 is not on the empty list, so the mark on record 0 below comes from its having no object
  // and not from a match.
  EXPECT_FALSE(zyn::GetGlobalData().neverRequested.Lists(0));
  zyn::MarkNeverRequestedIntros(unit_.Unit());
  EXPECT_TRUE(Marked(0) && Marked(1));
  EXPECT_FALSE(Marked(2) || Marked(3));
}

TEST_F(UnitPartObjectsTest, APartLoadMarksBeforeItRequestsTheObjects) {
  zyn::PartMask requested;
  // The unit only borrows this local mask, so the pointer is cleared again before the mask goes
  // out of scope.
  unit_.Unit().requestedParts = &requested;
  zyn::UnitActivationManager manager;
  manager.LoadUnitPart(unit_.Unit(), 1);
  EXPECT_TRUE(requested.Test(1));
  EXPECT_TRUE(Marked(2));
  EXPECT_FALSE(Marked(3));
  unit_.Unit().requestedParts = nullptr;
}

TEST(UnitPartObjectsNoRuntimeTest, AUnitWithoutRuntimeOrContentsIsLeftAlone) {
  zyn::StreamUnit unit;
  zyn::MarkNeverRequestedIntros(unit);  // no runtime
  ::test::ImfUnit empty(1, 41, {0, 0, 0, 0});
  zyn::MarkNeverRequestedIntros(empty.Unit());  // no contents: marked as done all the same
  EXPECT_EQ(empty.Runtime().objectsMarked, 1);
}

}  // namespace

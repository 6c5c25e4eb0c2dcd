// The unit activation state travels with a checkpoint: what a checkpoint captured comes
// back on restore, whatever happened to the parts in between.

#include "game/shell/level/UnitActivationSaves.h"

#include <gtest/gtest.h>

#include "engine/world/units/UnitActivationManager.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "tests/game/shell/save/SaveTestSupport.h"

namespace zyn {
namespace {

// Units that are not loaded: their commands wait or change their records at once.
constexpr int32_t kWaitingUnit = 40;
constexpr int32_t kKnownUnit = 41;

class UnitActivationSavesTest : public testing::Test {
 protected:
  void SetUp() override {
    GetUnitActivationManager().Reset();
    InstallUnitActivationSaves();
  }
  void TearDown() override {
    RegisterSaveEntryOwner(kSaveEntryUnitActivation, nullptr);
    GetUnitActivationManager().Reset();
  }

  ::test::SaveFixture save_;
};

TEST_F(UnitActivationSavesTest, ACheckpointHoldsThePartsAndARestoreGivesThemBack) {
  UnitActivationManager& parts = GetUnitActivationManager();
  parts.ActivatePart(kWaitingUnit, 3);  // no record yet: a pending command
  parts.FindOrAddUnitRecord(kKnownUnit)->initialised = 1;
  parts.ActivatePart(kKnownUnit, 2);  // an initialised record changes at once
  parts.LoadPart(kKnownUnit, 5);
  ASSERT_EQ(parts.PendingCommandCount(), 1u);

  TakeCheckpoint(false);
  const uint8_t* entry = GetSavedRecord()->FindEntryOfType(kSaveEntryUnitActivation);
  ASSERT_NE(entry, nullptr) << "the checkpoint holds the unit activation entry";
  EXPECT_EQ(GetSaveEntryBytes(entry), parts.GetStateSize());

  // Play goes on: the parts change, then the checkpoint is restored.
  parts.DeactivatePart(kKnownUnit, 2);
  parts.Reset();
  parts.HidePart(kWaitingUnit, 7);
  ASSERT_TRUE(RestoreSavedState(false, false));

  EXPECT_EQ(parts.PendingCommandCount(), 1u);
  const UnitPartRecord* known = parts.FindUnitRecord(kKnownUnit);
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->initialised, 1);
  EXPECT_TRUE(known->active.Test(2));
  EXPECT_TRUE(known->requested.Test(2));
  EXPECT_TRUE(known->requested.Test(5));
  EXPECT_FALSE(known->active.Test(5));
  const UnitPartRecord* waiting = parts.FindUnitRecord(kWaitingUnit);
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->initialised, 0) << "its command still waits for the unit";
}

TEST_F(UnitActivationSavesTest, ABrokenEntryIsRefusedAndTheStateStays) {
  UnitActivationManager& parts = GetUnitActivationManager();
  parts.FindOrAddUnitRecord(kKnownUnit)->initialised = 1;
  parts.ActivatePart(kKnownUnit, 4);
  TakeCheckpoint(false);
  // The entry claims more unit records than it holds bytes for.
  uint8_t* entry = GetSavedRecord()->FindEntryOfType(kSaveEntryUnitActivation);
  ASSERT_NE(entry, nullptr);
  constexpr uint32_t kRecordCountAt = 3084;
  StoreSaveU32(entry, kRecordCountAt, 90);

  parts.DeactivatePart(kKnownUnit, 4);
  RestoreSavedState(false, false);
  const UnitPartRecord* known = parts.FindUnitRecord(kKnownUnit);
  ASSERT_NE(known, nullptr);
  EXPECT_FALSE(known->active.Test(4)) << "nothing of a refused entry is taken";
}

}  // namespace
}  // namespace zyn

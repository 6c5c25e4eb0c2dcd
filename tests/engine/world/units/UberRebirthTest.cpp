// A placement's uber composite re-born from a saved record stands where it was saved, its
// sections with it; without a saved place it stands where its placement puts it.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/lifecycle/SavedBirthRecordRebirth.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/units/UnitData.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

using namespace uber_fixture;

constexpr uint16_t kWatchtowerObject = 83;
constexpr int32_t kRebirthCliffId = 43;
constexpr uint32_t kWatchtowerPlacement = 7301;

// One placement at (1, 2, 3), values that no saved place in the test shares, so the source of a
// position can be told from the number.
packer::UnitSource Cliff() {
  packer::UnitSource unit;
  unit.unitId = kRebirthCliffId;
  unit.intros = {{kWatchtowerObject, kWatchtowerPlacement, -1, {1, 2, 3}, 0, 0}};
  return unit;
}

// Adds to the composite fixture what a placement needs: an object record for the tower and a
// loaded unit in slot 0 whose data holds the placement.
class UberRebirthTest : public UberObjectCompositeTest {
 protected:
  void SetUp() override {
    CreateObjectRegistry();
    RegisterUberObjectFamilies();
    ResetStreamUnits();
    ObjectRecord* tower = CreateObjectRecord(kWatchtowerObject);
    tower->state = kObjectResident;
    tower->facts.objectId = kWatchtowerObject;
    // The family record is what makes the tower an uber composite, so the re-birth goes through
    // the families registered above.
    tower->facts.familyRecord = &FreshData().record;
    StreamUnit& unit = GetStreamUnits()[0];
    unit.unitId = kRebirthCliffId;
    unit.state = StreamUnit::kLoaded;
    std::strcpy(unit.name, "cliff");
    unit.unitData = placed_.As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(placed_.size());
  }
  // The base fixture cleans up first, while the object record, the unit slot and the families that
  // its composites came from are still in place.
  void TearDown() override {
    UberObjectCompositeTest::TearDown();
    EraseObjectRecord(kWatchtowerObject);
    ResetStreamUnits();
    ClearObjectFamilies();
    ClearNamedObjects();
  }

  ::test::PlacedLayout placed_{packer::LayOutUnitData(Cliff())};
};

TEST_F(UberRebirthTest, AReBornCompositeAndItsSectionsStandWhereTheyWereSaved) {
  struct Case {
    const char* name;
    bool saved;
    Vector3 position;
    float yaw;
  };
  // The yaw is the rotation's z. Without a saved place the tower is expected at its placement's
  // (1, 2, 3), unturned.
  for (const Case& c : {Case{"saved place", true, {40, 50, 60, 0}, 1.5f}, Case{"no saved place", false, {1, 2, 3, 0}, 0}}) {
    SCOPED_TRACE(c.name);
    SavedBirthRecord saved;
    saved.kind = kSavedPlacedInstance;
    saved.unitId = kRebirthCliffId;
    saved.uniqueId = kWatchtowerPlacement;
    // Only these two flags differ between the cases. The position (40, 50, 60) and the yaw are
    // filled in both times, so the second case also shows that they are ignored when the flags are
    // false.
    saved.hasPosition = saved.hasRotation = c.saved;
    saved.position = {40, 50, 60, 0};
    saved.rotation = {0, 0, 1.5f, 0};
    bool completed = true;
    Instance* tower = RebirthPlacementInstance(saved, &GetStreamUnits()[0], completed);
    ASSERT_NE(tower, nullptr);
    UberObjectComposite* composite = UberObjectComposite::FromInstance(tower);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(tower->uniqueId, kWatchtowerPlacement);
    EXPECT_EQ(tower->position.x, c.position.x);
    EXPECT_EQ(tower->position.z, c.position.z);
    EXPECT_EQ(tower->rotation.z, c.yaw);
    // The intro component has a position of its own, which must agree with the place chosen for
    // the birth.
    EXPECT_EQ(GetIntroComponent(tower)->position.y, c.position.y);
    ASSERT_EQ(composite->sections.size(), kSections);
    // The sections are instances themselves. Moving only the composite after the birth would leave
    // them at the placement.
    for (int32_t i = 0; i < static_cast<int32_t>(kSections); ++i) {
      const Instance* section = composite->GetSectionInstance(i);
      ASSERT_NE(section, nullptr);
      EXPECT_EQ(section->position.y, c.position.y) << "section " << i;
      EXPECT_EQ(section->rotation.z, c.yaw) << "section " << i;
    }
    const IntroRecord& placement = *GetStreamUnits()[0].unitData->contents->intros.Get()[0];
    EXPECT_EQ(placement.position[0], 1.0f) << "the placement itself is not moved";
    // Both cases use the same id, and a placement whose instance is alive is not born again, so
    // the tower has to go before the next one.
    RemoveAllInstances();
  }
}

}  // namespace
}  // namespace zyn

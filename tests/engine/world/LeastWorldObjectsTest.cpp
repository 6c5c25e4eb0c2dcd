// The least world's resident objects: a listed object is loaded through the resident-object
// table and held until released; an id the list does not name stands in as resident.
#include <gtest/gtest.h>

#include "engine/instance/objects/ObjectTable.h"
#include "engine/world/LeastWorldLayer.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/ObjectFixtures.h"

namespace zyn {
namespace {

class LeastWorldObjectsTest : public test::ObjectTest {
 protected:
  LeastWorldObjectsTest() {
    AddObjectList("1\n1,crate\n");
    ReadObjectList();
    AddObject("crate", ::test::ObjectOf(1));
  }

  LeastWorldLayer world;
};

TEST_F(LeastWorldObjectsTest, AListedObjectIsLoadedAndHeldUntilReleased) {
  auto* record = static_cast<ObjectRecord*>(world.RequestObjectLoad(1));
  ASSERT_NE(record, nullptr) << "loaded before the answer";
  EXPECT_EQ(record, IsObjectResident(1));
  EXPECT_EQ(record->state, kObjectResident);
  EXPECT_NE(record->data->description->flags1 & kObjectResidentHold, 0u);
  ReleaseObject(1);
  EXPECT_NE(FindObjectRecord(1), nullptr) << "the hold keeps it";

  EXPECT_EQ(world.RequestObjectLoad(1), record) << "resident: one more use";
  EXPECT_EQ(GetObjectUseCount(record->data), 2);
  world.ReleaseResidentObject(record);
  EXPECT_EQ(GetObjectUseCount(record->data), 1);
  world.ReleaseResidentObject(world.RequestObjectLoad(1));
  world.ReleaseResidentObject(record);
  EXPECT_EQ(FindObjectRecord(1), nullptr) << "the last use went";
}

TEST_F(LeastWorldObjectsTest, AnUnlistedIdStandsInAsResident) {
  for (uint32_t id : {0u, 3u}) {
    void* standIn = world.RequestObjectLoad(id);
    ASSERT_NE(standIn, nullptr) << id;
    world.ReleaseResidentObject(standIn);  // nothing to release
    EXPECT_EQ(FindObjectRecord(id), nullptr) << id;
  }
  world.ReleaseResidentObject(nullptr);
}

}  // namespace
}  // namespace zyn

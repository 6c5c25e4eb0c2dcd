// The object registry: one block for the process, holding the object list and the
// named-object entries.
#include "engine/instance/objects/ObjectRegistry.h"

#include "tests/engine/instance/objects/ObjectTestSupport.h"

namespace zyn::test {
namespace {

using ObjectRegistryTest = ObjectTest;

TEST_F(ObjectRegistryTest, IsOneBlockThatCarriesTheObjectList) {
  ObjectRegistry& registry = GetObjectRegistry();
  CreateObjectRegistry();  // made already: kept
  EXPECT_EQ(&GetObjectRegistry(), &registry);
  EXPECT_EQ(registry.objectList, nullptr);
  AddObjectList("1\n1,crate\n");
  ReadObjectList();
  EXPECT_NE(registry.objectList, nullptr);
  FreeObjectList();
  EXPECT_EQ(registry.objectList, nullptr);
}

TEST_F(ObjectRegistryTest, MoreThanThirtyTwoNamesIsFatal) {
  EXPECT_EXIT(
      {
        for (uint32_t i = 0; i <= kNamedObjectCount; ++i) AddNamedObject("name");
      },
      ::testing::ExitedWithCode(1), "Too many named objects");
}

}  // namespace
}  // namespace zyn::test

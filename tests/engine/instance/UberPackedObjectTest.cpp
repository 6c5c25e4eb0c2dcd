// A composite object as the packer writes it: loaded in place, its placement births the
// composite with one section per descriptor and its joint definitions make joints.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceRemoval.h"
#include "engine/instance/IntroBirth.h"
#include "engine/instance/ObjectRegistry.h"
#include "engine/instance/UberObjectComposite.h"
#include "engine/instance/UberObjectFamilies.h"
#include "engine/instance/UberObjectSection.h"
#include "engine/instance/components/UberJointParts.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/UberRecordWriter.h"

namespace zyn {
namespace {

constexpr uint32_t kTowerObject = 88;

// Counts the physics joints asked for.
class CountingJoints final : public UberJointParts {
 public:
  void* CreateJoint(Instance&, const UberJointDefinition&, Instance* a, Instance& b) override {
    ++made;
    lastA = a;
    lastB = &b;
    // The handle is not dereferenced by this class, so its own address serves as a non-null one.
    return this;
  }
  void FreeJoint(void*) override { ++freed; }
  void Measure(void*, float& linear, float& angular) override { linear = angular = 0.0f; }
  Vector3 WorldAnchor(void*, bool) override { return {}; }
  void RunJointEvent(Instance&, const UberJointDefinition&, uint32_t, const Vector3&) override {}
  int made = 0;
  int freed = 0;
  Instance* lastA = nullptr;
  Instance* lastB = nullptr;
};

TEST(UberPackedObjectTest, APackedCompositeIsBornWithItsSectionsAndMakesItsJoints) {
  ::test::InstanceWorld world;
  // The registry and the families are set up before the object becomes resident and is born. The
  // families and named objects are cleared again at the end, so they do not carry over into other
  // tests.
  CreateObjectRegistry();
  RegisterUberObjectFamilies();
  CountingJoints joints;
  ScopedService<UberJointParts> useJoints(UberJointPartsSlot(), joints);

  packer::UberRecordContents tower;
  tower.sections = {{.model = 3}, {.model = 4}, {.model = 5}};
  // Puts section 1 ahead of the others, which the birth serials below confirm: its serial is lower
  // than that of section 0.
  tower.priority = {1};
  tower.joints = {packer::JointBetween(1, 0, 2), packer::JointBetween(UberJointDefinition::kMotorised, -1, 1)};
  const packer::ByteLayout record = packer::UberRecord(tower);
  packer::ObjectContents object;
  object.objectId = kTowerObject;
  object.record = record.bytes;
  // The record's pointer list goes along with its bytes, since the object is loaded in place.
  object.recordPointers = record.pointers;
  ::test::ResidentObject resident(object);

  IntroRecord placement = {};
  placement.objectId = kTowerObject;
  placement.uniqueId = 5000;
  Instance* instance = BirthIntroInstance(&placement, 1, false, nullptr);
  ASSERT_NE(instance, nullptr);
  UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  ASSERT_NE(composite, nullptr);
  ASSERT_EQ(composite->sections.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    const UberObjectSection* section = GetUberObjectSection(composite->GetSectionInstance(i));
    ASSERT_NE(section, nullptr) << i;
    // The drawable definition begins with the model number, so section 2 is expected to hold 3 + 2
    // = 5, the last model listed in tower.sections.
    EXPECT_EQ(*static_cast<const uint32_t*>(section->block.Definition(ComponentWord::kDrawable)), 3u + i);
  }
  EXPECT_LT(composite->GetSectionInstance(1)->birthSerial, composite->GetSectionInstance(0)->birthSerial)
      << "the priority list first";

  EXPECT_TRUE(composite->joints.Add(*composite, 0));
  EXPECT_EQ(joints.lastA, composite->GetSectionInstance(0));
  EXPECT_EQ(joints.lastB, composite->GetSectionInstance(2));
  // Joint 1 names -1 as its first section. Add returns false and the count stays at 1, so the
  // joint parts were not asked for this one.
  EXPECT_FALSE(composite->joints.Add(*composite, 1));
  EXPECT_EQ(joints.made, 1);
  RemoveInstance(*instance, RemovalKind::kGone, true);
  EXPECT_EQ(joints.freed, 1);
  // The sections are instances of their own, so a count of zero shows that removing the composite
  // took them with it.
  EXPECT_EQ(GetInstanceCount(), 0u);
  ClearObjectFamilies();
  ClearNamedObjects();
}

}  // namespace
}  // namespace zyn

// A composite object as the packer writes it: loaded in place, its placement births the
// composite with one section per descriptor, and its joint definitions make joints at birth.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tests/support/UberJointFakes.h"
#include "tools/packer/objects/physics/UberRecordWriter.h"

namespace zyn {
namespace {

// Writes a composite's record with the packer, loads it as a resident object and births it from a
// placement, then checks the sections, the joints and the tables the joints draw on. The registry,
// the families and the recording joint service are in place before the birth, because the birth
// itself looks up the object and makes the joints. Later joint calls are judged by the recorder's
// log and live count, and removing the composite must bring both joints and instances back to
// zero.
constexpr uint32_t kTowerObject = 88;

TEST(UberPackedObjectTest, APackedCompositeIsBornWithItsSectionsAndMakesItsJoints) {
  ::test::InstanceWorld world;
  CreateObjectRegistry();
  RegisterUberObjectFamilies();
  ::test::RecordingUberJoints joints;
  ScopedService<UberJointParts> useJoints(UberJointPartsSlot(), joints);

  packer::UberRecordContents tower;
  // Three different models, so that the check of 3 + i below shows that descriptor i became
  // section i.
  tower.sections = {{.model = 3}, {.model = 4}, {.model = 5}};
  // Section 1 is to be born first, yet it keeps index 1 in the composite.
  tower.priority = {1};
  // Joint 0 is of kind 1 and ties sections 0 and 2. Joint 1 is motorised and names section 1
  // alone, with -1 in the other place, which is why its log entry has a single id.
  tower.joints = {packer::JointBetween(1, 0, 2), packer::JointBetween(UberJointDefinition::kMotorised, -1, 1)};
  tower.limits = {packer::UberLimitRecord{}, packer::UberLimitRecord{}};
  // Set in the second record only, so that byte 8 tells later which of the two records was handed
  // on.
  tower.limits[1][8] = 1;  // its enable byte
  tower.ranges = {zyn::UberJointRange{1, {}}};
  // Eight bytes of command and two of end word give the byte count of 10 checked below. Joint 1
  // gets no entry here and so no list.
  tower.jointCommands = {{1, 0x10, 0, 0, 9, 0, 0, 0, 0xFF, 0xFF}};  // joint 0: one command and the end word
  const packer::ByteLayout record = packer::UberRecord(tower);
  packer::ObjectContents object;
  object.objectId = kTowerObject;
  object.record = record.bytes;
  // The record contains pointers, so their places travel with its bytes.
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
    EXPECT_EQ(*static_cast<const uint32_t*>(section->block.Definition(ComponentWord::kDrawable)), 3u + i);
  }
  // Birth order is read from the serials, because the section indices follow the descriptors
  // whatever the priority.
  EXPECT_LT(composite->GetSectionInstance(1)->birthSerial, composite->GetSectionInstance(0)->birthSerial)
      << "the priority list first";
  EXPECT_EQ(joints.liveJoints, 2) << "the object data's set-up makes every joint it defines";
  const auto* definitions = static_cast<const UberJointDefinition*>(UberRecordOf(instance->objectRecord)->joints.Get());
  const UberJointCommandList* list = definitions[0].fragmentCommands.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->byteCount, 10u) << "counted after the definitions";
  EXPECT_EQ(list->Commands()[4], 9) << "the command's event";
  EXPECT_EQ(definitions[1].fragmentCommands, nullptr) << "a joint without commands has no list";

  EXPECT_TRUE(composite->joints.Add(*composite, 0)) << "listed already: nothing more";
  EXPECT_TRUE(composite->joints.Add(*composite, 1));
  const std::string a = std::to_string(composite->GetSectionInstance(0)->uniqueId);
  const std::string b = std::to_string(composite->GetSectionInstance(2)->uniqueId);
  const std::string motorised = std::to_string(composite->GetSectionInstance(1)->uniqueId);
  // The log still has just the two entries from the birth, so the repeated Add calls above
  // answered true without making a joint.
  EXPECT_EQ(joints.log, (std::vector<std::string>{"create " + a + "-" + b + " marker 0.0", "motorised " + motorised}));
  EXPECT_EQ(joints.liveJoints, 2);
  EXPECT_TRUE(composite->joints.SetRecord(*composite, 0, UberJointRecordKind::kLimit, 1));
  ASSERT_NE(joints.lastRecord, nullptr);
  EXPECT_EQ(static_cast<const uint8_t*>(joints.lastRecord)[8], 1) << "the packed limit table's second record";
  // The record was packed with limits and ranges but no motors, so even index 0 is refused.
  EXPECT_FALSE(composite->joints.SetRecord(*composite, 0, UberJointRecordKind::kMotor, 0)) << "no motor table";
  EXPECT_TRUE(composite->joints.SetRange(*composite, 0, 3, 2, 0, true)) << "the packed range of kind 1";
  RemoveInstance(*instance, RemovalKind::kGone, true);
  EXPECT_EQ(joints.liveJoints, 0) << "the composite's joints go with it";
  // Zero instances means that the three sections went along with the composite.
  EXPECT_EQ(GetInstanceCount(), 0u);
  ClearObjectFamilies();
  ClearNamedObjects();
}

}  // namespace
}  // namespace zyn

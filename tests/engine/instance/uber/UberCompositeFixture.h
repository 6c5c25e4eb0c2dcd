/*
 * Builds the same small composite for each test: static object data, predictable section ids and
 * an instance that points at both. FreshData rewrites the record, descriptors, joint definitions
 * and ranges in place, and NewComposite calls it before handing the instance out. A test that
 * edits a definition must therefore do so after NewComposite, or the edit is lost. CountingIds is
 * installed as the birth steps for the fixture's lifetime, so section ids start at a known number
 * that tests can spell out in expected logs.
 */
#pragma once
// The shared composite of the uber tests: three sections (the third built first), joint
// definitions and their record tables in static storage (loaded data sits below 2 GiB), a
// birth step that counts ids, and a fixture that makes composite instances over them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::uber_fixture {

inline constexpr uint32_t kSections = 3;
// Tests expect section 0 to carry 700, section 1 to carry 701 and section 2 to carry 702, and they
// write those ids into log strings, so a new start value means changing them too.
inline constexpr uint32_t kFirstFreeId = 700;

// Loaded data sits below 2 GiB: static storage.
struct UberObjectData {
  uint32_t drawable[2] = {5, 0};
  ComponentDefinitionEntry entries[1] = {};
  UberSectionDescriptor descriptors[kSections] = {};
  int32_t priority[1] = {2};
  UberJointDefinition joints[6] = {};
  // FreshData sets the counts and pointers of these three tables but does not write their bytes.
  // Tests tell records apart by index or by address, as with limits[1].
  uint8_t motors[2][kJointMotorRecordSize] = {};
  uint8_t limits[2][kJointLimitRecordSize] = {};
  uint8_t profiles[1][kJointProfileRecordSize] = {};
  UberJointRange ranges[2] = {};
  UberFamilyRecord record = {};
};

/// Definitions of the shared composite.
inline constexpr uint32_t kBreakingHinge = 0;   // kind 1, sections 0-1, thresholds
inline constexpr uint32_t kMotorisedJoint = 1;  // kind 10 driving section 2
inline constexpr uint32_t kSlider = 2;          // kind 3, sections 1-2
inline constexpr uint32_t kCoupling = 3;        // the slider coupled to the hinge, 90 to 1
inline constexpr uint32_t kRope = 4;            // kind 12, sections 0 (marker 4) to 2 (marker 6)
inline constexpr uint32_t kRopeToOther = 5;     // kind 13, no section A (composite's marker 7) to 1 (marker 8)

// Couplings, ropes and motorised joints keep their fields at byte offsets inside the common
// definition, so values are copied in by offset. sizeof(T) decides how many bytes are overwritten:
// name T explicitly to match the field, and keep offset + sizeof(T) inside the definition.
template <typename T>
void PutWord(UberJointDefinition& definition, size_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&definition) + offset, &value, sizeof(T));
}

// One object serves the whole program and never moves, so the addresses the record stores into it
// stay valid from test to test.
inline UberObjectData& Data() {
  static UberObjectData data;
  return data;
}

// Puts the shared data back as every test starts from it.
inline UberObjectData& FreshData() {
  UberObjectData& data = Data();
  data.entries[0] = {ComponentKey("DrawableComponent"), 0, Ptr32<const void>(data.drawable)};
  // The descriptors share the single component entry, so the three sections differ only by index.
  for (UberSectionDescriptor& descriptor : data.descriptors) {
    descriptor = {};
    descriptor.componentCount = 1;
    descriptor.components = data.entries;
  }
  // Clearing before refilling undoes what a test changed, such as a rangeCount set to 0.
  data.record = {};
  data.record.head = {0, 2, ObjectFamilyTag::kTag};
  data.record.sectionCount = kSections;
  data.record.descriptors = data.descriptors;
  data.record.priorityCount = 1;
  data.record.priority = data.priority;
  // Joint 0 ties sections 0 and 1 and breaks; joint 1 is a motorised one.
  for (UberJointDefinition& joint : data.joints) joint = {};
  data.joints[0].kind = 1;
  data.joints[0].sectionA = 0;
  data.joints[0].sectionB = 1;
  data.joints[0].usesThresholds = 1;
  // Threshold events go to section B, which is section 1 here, so tests look for them on 701.
  data.joints[0].thresholdReceiver = UberJointDefinition::kReceiverB;
  data.joints[0].linearThreshold = 1.0f;
  data.joints[0].angularThreshold = 2.0f;
  data.joints[1].kind = UberJointDefinition::kMotorised;
  data.joints[1].sectionA = UberJointDefinition::kNoSection;
  data.joints[1].sectionB = 2;
  data.joints[2].kind = 3;
  data.joints[2].sectionA = 1;
  data.joints[2].sectionB = 2;
  data.joints[3].kind = UberJointDefinition::kCoupling;
  PutWord<uint32_t>(data.joints[3], UberCouplingLayout::kFirst, kSlider);
  PutWord<uint32_t>(data.joints[3], UberCouplingLayout::kSecond, kBreakingHinge);
  PutWord<float>(data.joints[3], UberCouplingLayout::kRatio, 90.0f);
  data.joints[4].kind = UberJointDefinition::kRopeBetweenSections;
  PutWord<int32_t>(data.joints[4], UberRopeLayout::kSectionA, 0);
  PutWord<uint8_t>(data.joints[4], UberRopeLayout::kIndexA, 4);
  PutWord<int32_t>(data.joints[4], UberRopeLayout::kSectionB, 2);
  PutWord<uint8_t>(data.joints[4], UberRopeLayout::kIndexB, 6);
  data.joints[5].kind = UberJointDefinition::kRopeToInstance;
  PutWord<int32_t>(data.joints[5], UberRopeLayout::kSectionA, UberJointDefinition::kNoSection);
  PutWord<uint8_t>(data.joints[5], UberRopeLayout::kIndexA, 7);
  PutWord<int32_t>(data.joints[5], UberRopeLayout::kSectionB, 1);
  PutWord<uint8_t>(data.joints[5], UberRopeLayout::kIndexB, 8);
  data.record.jointCount = 6;
  data.record.joints = data.joints;
  data.record.motorCount = 2;
  data.record.motors = data.motors;
  data.record.limitCount = 2;
  data.record.limits = data.limits;
  data.record.profileCount = 1;
  data.record.profiles = data.profiles;
  data.ranges[0] = {};
  // Matches kind 1, the breaking hinge. The other range has type 3, the slider's kind, so it can
  // serve as a mismatch for the hinge.
  data.ranges[0].type = 1;
  data.ranges[1] = {};
  data.ranges[1].type = 3;
  data.record.rangeCount = 2;
  data.record.ranges = data.ranges;
  return data;
}

class CountingIds final : public InstanceBirthSteps {
 public:
  uint32_t NextGeneratedId() override { return next++; }
  // Moves the counter up only: with next at 700, a floor of 705 gives 705 and a floor of 600
  // leaves 700.
  void RaiseNextGeneratedId(uint32_t floor) override { next = floor > next ? floor : next; }
  void TakeObjectUse(Instance&) override {}
  void OnInstanceCreated(Instance&) override {}
  void CreateEngineComponents(Instance&, const IntroPlacement*, uint32_t) override {}
  void CreateSpawnEngineComponents(Instance&, uint32_t) override {}
  void OnInstanceBirth(Instance&) override {}
  void CreateDataComponents(Instance&) override {}
  void EnterCollisionWorld(Instance&) override {}
  void SetUpEffects(Instance&) override {}
  void SetUpMarkupAndGraphs(Instance&) override {}
  void OnInstanceInitialised(Instance&) override {}
  void CreateNetObject(Instance&, uint32_t) override {}
  void RunNetCallbacks(Instance&) override {}
  void StartAnimation(Instance&) override {}
  void NotifyBirthWaiters(Instance&) override {}
  void RegisterWithActionGraphs(Instance& i) override { registered.push_back(i.uniqueId); }
  uint32_t next = kFirstFreeId;
  std::vector<uint32_t> registered;
};

class UberObjectCompositeTest : public testing::Test {
 protected:
  // Instances go while the fakes are still installed, since members are destroyed after TearDown
  // returns. Only then is the forwarding captured at construction put back.
  void TearDown() override {
    RemoveAllInstances();
    HealthForwardingSlot().Install(savedForwarding_);
  }

  // The instance is always id 10. Instances made by one fixture share data_ and the static record,
  // so a second call also resets the definitions under the first.
  Instance& NewComposite() {
    Instance& instance = world_.Add(10);
    data_.familyRecord = &FreshData().record;
    instance.objectData = &data_;
    instance.objectRecord = data_.familyRecord;
    instance.position = {1, 2, 3, 0};
    return instance;
  }

  // A section that is missing is listed as 0, so the result keeps one slot per section.
  std::vector<uint32_t> SectionIds(const UberObjectComposite& composite) {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < static_cast<int32_t>(kSections); ++i) {
      const Instance* section = composite.GetSectionInstance(i);
      ids.push_back(section != nullptr ? section->uniqueId : 0);
    }
    return ids;
  }

  ::test::InstanceWorld world_;
  HealthForwarding& savedForwarding_ = HealthForwardingSlot().Get();
  ObjectData data_;
  CountingIds ids_;
  // Declared after ids_ and so destroyed before it: the scope ends while the object it installed
  // still exists.
  ScopedService<InstanceBirthSteps> useIds_{InstanceBirthStepsSlot(), ids_};
};

}  // namespace zyn::uber_fixture

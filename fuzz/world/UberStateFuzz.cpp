// An uber composite's saved state as a save hands it back: any bytes load without reading
// past the stream, whatever the section records say (present bytes, animation, bit-set
// word counts), the joint records (definition indexes, record indexes, range keys) and the
// coupling states; every joint, rope and renderable made is gone with the composite; a
// composite mirrored on the network builds no section its replicated object does not hold.
// Input: 1 byte choosing the sections' collision primitive count (0 for no collision data),
// whether they follow an animation and whether the composite is mirrored, with the sections
// its replicated object holds; then the composite's stream.
#include <cstdint>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberReplicas.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "tests/support/UberJointFakes.h"

namespace {

constexpr uint32_t kSections = 3;
constexpr uint32_t kPrimitiveSteps = 40;  // primitives per step of the choice byte's low bits

struct Data {
  uint32_t drawable[2] = {0, 0};
  zyn::ComponentDefinitionEntry entry = {};
  zyn::UberSectionDescriptor descriptors[kSections] = {};
  zyn::UberJointDefinition joints[5] = {};
  uint8_t motors[2][zyn::kJointMotorRecordSize] = {};
  uint8_t limits[1][zyn::kJointLimitRecordSize] = {};
  zyn::UberJointRange ranges[2] = {};
  zyn::UberFamilyRecord record = {};
  zyn::ObjectData object;
};

Data& MakeData() {
  static Data data;
  data.entry = {zyn::ComponentKey("DrawableComponent"), 0, zyn::Ptr32<const void>(data.drawable)};
  for (zyn::UberSectionDescriptor& d : data.descriptors) {
    d.componentCount = 1;
    d.components = &data.entry;
  }
  data.record.head = {0, 2, zyn::ObjectFamilyTag::kTag};
  data.record.sectionCount = kSections;
  data.record.descriptors = data.descriptors;
  // A hinge 0-1, a slider 1-2, their coupling, a rope 0-2 and a motorised section 2.
  data.joints[0].kind = 1;
  data.joints[0].sectionB = 1;
  data.joints[1].kind = 3;
  data.joints[1].sectionA = 1;
  data.joints[1].sectionB = 2;
  data.joints[2].kind = zyn::UberJointDefinition::kCoupling;
  data.joints[2].sectionA = 1;  // the coupled definitions: 1 and 0
  data.joints[2].sectionB = 0;
  data.joints[3].kind = zyn::UberJointDefinition::kRopeBetweenSections;
  data.joints[3].frameSelector = 2;  // the rope's section B word
  data.joints[4].kind = zyn::UberJointDefinition::kMotorised;
  data.joints[4].sectionA = zyn::UberJointDefinition::kNoSection;
  data.joints[4].sectionB = 2;
  data.record.jointCount = 5;
  data.record.joints = data.joints;
  data.record.motorCount = 2;
  data.record.motors = data.motors;
  data.record.limitCount = 1;
  data.record.limits = data.limits;
  data.ranges[0].type = 1;
  data.ranges[1].type = 3;
  data.record.rangeCount = 2;
  data.record.ranges = data.ranges;
  data.object.familyRecord = &data.record;
  return data;
}

uint32_t g_primitives = 0;
bool g_animated = false;
uint32_t g_heldSections = 0;  // bit i: the replicated composite holds section i

constexpr uint8_t kMirroredBit = 0x10;
constexpr uint32_t kHeldShift = 5;
constexpr uint32_t kMirrorHandle = 77;

// The mirrored composite's replicated object: found, holding the chosen sections.
class Replicas final : public zyn::UberReplicas {
 public:
  zyn::UberReplicaLookup FindComposite(uint32_t) override { return zyn::UberReplicaLookup::kFound; }
  bool SectionExists(uint32_t, uint32_t index) override { return (g_heldSections >> index & 1) != 0; }
  void SectionRemoved(uint32_t, uint32_t index) override {
    if (index >= kSections) __builtin_trap();
  }
  void ReplicateSection(zyn::Instance&) override {}
  void SignalError(uint32_t) override { __builtin_trap(); }  // the handle always resolves here
};

// This station masters every replicated object.
class MasterEverywhere final : public zyn::InstanceNetObjects {
 public:
  zyn::NetInstance* Find(uint32_t) override { return reinterpret_cast<zyn::NetInstance*>(&word_); }
  bool IsMasterCopy(uint32_t) override { return true; }
  void LetGo(uint32_t, zyn::Instance&) override {}
  bool FindPlayerNetActive(zyn::Instance&, uint32_t, bool&) override { return false; }
  bool FindNpcNetActive(zyn::Instance&, bool&) override { return false; }
  bool IsBodyActive(zyn::Instance&) override { return false; }

 private:
  uint32_t word_ = 0;
};

class Parts final : public zyn::UberSectionParts {
 public:
  bool ReadAnimation(zyn::Instance&, zyn::SectionAnimation&) override { return g_animated; }
  bool CountCollisionPrimitives(zyn::Instance&, uint32_t& count) override {
    count = g_primitives;
    return g_primitives != 0;
  }
  bool IsPrimitiveEnabled(zyn::Instance&, uint32_t index) override {
    if (index >= g_primitives) __builtin_trap();
    return true;
  }
  void DisablePrimitive(zyn::Instance&, uint32_t index) override {
    if (index >= g_primitives) __builtin_trap();
  }
};

// Joints, ropes and renderables as counted tokens: every one made must be gone with the
// composite.
test::RecordingUberJoints& Joints() {
  static test::RecordingUberJoints joints;
  return joints;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Data& objects = []() -> Data& {
    static Parts parts;
    static Replicas replicas;
    static MasterEverywhere netObjects;
    zyn::UberSectionPartsSlot().Install(parts);
    zyn::UberReplicasSlot().Install(replicas);
    zyn::InstanceNetObjectsSlot().Install(netObjects);
    zyn::UberJointPartsSlot().Install(Joints());
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    return MakeData();
  }();
  if (size < 1) return 0;
  g_primitives = (data[0] & 0x7) * kPrimitiveSteps;
  g_animated = (data[0] & 0x8) != 0;
  g_heldSections = static_cast<uint32_t>(data[0]) >> kHeldShift;
  zyn::Instance* instance = zyn::AllocateInstance();
  zyn::CreateObjectComponent(*instance);
  instance->objectData = &objects.object;
  instance->objectRecord = &objects.record;
  instance->netHandle = (data[0] & kMirroredBit) != 0 ? kMirrorHandle : 0;
  auto* composite = new zyn::UberObjectComposite(*instance, true);  // owned by the instance
  zyn::StateReader reader(data + 1, static_cast<uint32_t>(size - 1));
  composite->LoadState(reader);
  if (reader.Position() > size - 1) __builtin_trap();
  for (uint32_t i = 0; instance->netHandle != 0 && i < kSections; ++i) {
    if (composite->GetSectionInstance(static_cast<int32_t>(i)) != nullptr && (g_heldSections >> i & 1) == 0)
      __builtin_trap();
  }
  zyn::RemoveInstance(*instance, zyn::RemovalKind::kGone, true);
  zyn::ProcessPendingInstanceRemovals(zyn::RemovalKind::kGone, false, false);
  if (zyn::GetInstanceCount() != 0 || Joints().liveJoints != 0 || Joints().liveRopes != 0) __builtin_trap();
  Joints().log.clear();
  return 0;
}

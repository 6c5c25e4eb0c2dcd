// Joint definition tables: any bytes as up to 8 definitions, limit and motor sets and ranges
// go through the table check; a table that passes gives a door its joint component, and every
// definition is made to a frame, to the world and to itself, limited, motored, watched,
// drawn, destroyed (once inside a locked step) and released. Nothing may be left afterwards.
//
// Input: counts (definitions, sets, ranges: low 3 bits each), then the definitions (216
// bytes each), the sets (32 bytes each, used as limit and motor sets), the ranges (20 each).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsJoint.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/components/JointDefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  if (size < 3) return 0;
  const uint32_t defs = data[0] & 7u;
  const uint32_t sets = data[1] & 7u;
  const uint32_t ranges = data[2] & 7u;
  const size_t setBytes = 4 + 32 * sets;
  const size_t need = 3 + defs * sizeof(zyn::JointDef) + 32 * sets + ranges * sizeof(zyn::JointRangeDef);
  if (size < need) return 0;
  std::vector<uint8_t> bytes(defs * sizeof(zyn::JointDef) + setBytes + ranges * sizeof(zyn::JointRangeDef));
  const uint8_t* in = data + 3;
  std::memcpy(bytes.data(), in, defs * sizeof(zyn::JointDef));
  std::memcpy(bytes.data() + defs * sizeof(zyn::JointDef), &sets, 4);
  std::memcpy(bytes.data() + defs * sizeof(zyn::JointDef) + 4, in + defs * sizeof(zyn::JointDef), 32 * sets);
  std::memcpy(bytes.data() + defs * sizeof(zyn::JointDef) + setBytes, in + defs * sizeof(zyn::JointDef) + 32 * sets,
              ranges * sizeof(zyn::JointRangeDef));
  const fuzz::LowBlock block(bytes.data(), bytes.size());
  zyn::JointDefTable header{};
  header.count = defs;
  header.definitions = defs > 0 ? reinterpret_cast<const zyn::JointDef*>(block.get()) : nullptr;
  header.limitSets = reinterpret_cast<const zyn::JointAxisSets*>(block.get() + defs * sizeof(zyn::JointDef));
  header.motorSets = header.limitSets;
  header.rangeCount = ranges;
  header.ranges = ranges > 0 ? reinterpret_cast<const zyn::JointRangeDef*>(block.get() + defs * sizeof(zyn::JointDef) + setBytes)
                             : nullptr;
  const char* why = nullptr;
  if (!zyn::ValidateJointDefTable(header, &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  const fuzz::LowBlock tableBlock(&header, sizeof(header));
  const auto* table = reinterpret_cast<const zyn::JointDefTable*>(tableBlock.get());

  zyn::Instance* door = world.NewInstance(800, zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, true);
  zyn::Instance* frame = world.NewInstance(801, zyn::Vector3{0.0f, 0.0f, 10.0f, 0.0f}, true);
  zyn::PhysicsJointComponent* joints = zyn::CreatePhysicsJointComponent(*door, table);
  zyn::PhysicsJointComponent* frameJoints = zyn::CreatePhysicsJointComponent(*frame, table);
  zyn::JointAnchorSpec spec{};
  spec.marker = 2;
  const zyn::Vector3 point{1.0f, 2.0f, 3.0f, 0.0f};
  zyn::PhysicsWorld& physics = *world.client.World();
  for (uint32_t pass = 0; pass < 3; ++pass) {
    zyn::Instance* other = pass == 0 ? frame : pass == 1 ? nullptr : door;
    for (uint16_t i = 0; i < defs; ++i) {
      const uint32_t requestClass = zyn::RequestClassOf(table->definitions.Get()[i].type);
      uint16_t gearOther = i;
      const void* otherSide = requestClass == 3 ? static_cast<const void*>(&gearOther) : &spec;
      frameJoints->CreateJoint({i, requestClass, &spec}, nullptr, nullptr, nullptr);
      joints->CreateJoint({i, requestClass, otherSide}, other, pass == 1 ? &point : nullptr, &point);
      joints->SetJointLimits(i, static_cast<int32_t>(i) - 1);
      joints->SetJointMotor(i, static_cast<int32_t>(i % 4), (i & 1) != 0);
      joints->EnableJointRange(i, static_cast<int32_t>(i % 8), true);
      joints->Answer(zyn::kJointOfEntryQuery, i);
    }
    joints->Update();
    zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(door);
    for (uint16_t i = 0; i < defs; ++i) joints->EnableJointRange(i, static_cast<int32_t>(i % 8), false);
    if (rigid->WatchCount() != 0) __builtin_trap();
    physics.BeginStep(false);
    physics.SolveStep(0.0f, false);
    if (defs > 0) joints->DestroyJoint(0);
    physics.EndStep();
    for (uint16_t i = 0; i < defs; ++i) joints->DestroyJoint(i);
    if (joints->LiveCount() != 0) __builtin_trap();
    frameJoints->ReleaseAll();
  }
  world.Release(door);
  world.Release(frame);
  world.Finish();
  return 0;
}

/*
 * Translates the joint types stored in data into the engine's joint kinds and request classes, and
 * checks a joint table before use. Validation stops at the first broken rule and hands back its
 * reason. The counts are checked before the arrays are walked, so a bad count never drives a loop.
 */
#include "game/physics/components/JointDefs.h"

#include <initializer_list>

namespace zyn {

namespace {

// Indexed by the stored type number, so the order is part of the data format: 0 gives a hinge, 13
// a rope, and 14 or more gives kNone through JointTypeToKind.
constexpr JointKind kKindOfType[kLastJointType + 1] = {
    JointKind::kHinge,           JointKind::kCylinder,   JointKind::kSlider,         JointKind::kPlanar,
    JointKind::kBall,            JointKind::kUniversal,  JointKind::kSlidingUniversal, JointKind::kOrientationLock,
    JointKind::kFixed,           JointKind::kPointVelocityDrive, JointKind::kTargetDrive, JointKind::kGear,
    JointKind::kPulley,          JointKind::kRope,
};

bool Refuse(const char** why, const char* reason) {
  *why = reason;
  return false;
}

}  // namespace

JointKind JointTypeToKind(uint32_t type) { return type <= kLastJointType ? kKindOfType[type] : JointKind::kNone; }

uint32_t RequestClassOf(uint32_t type) {
  switch (static_cast<JointType>(type)) {
    case JointType::kGear: return 3;
    case JointType::kPulley: return 2;
    case JointType::kRope: return 1;
    default: return 0;
  }
}

// Writes the reason only on refusal, so why must point to a valid pointer and keeps its old value
// on success.
bool ValidateJointDefTable(const JointDefTable& table, const char** why) {
  if (table.count > kMaxJointDefs) return Refuse(why, "joint table: too many joints");
  if (table.count > 0 && table.definitions.Get() == nullptr) return Refuse(why, "joint table: no definitions");
  for (uint32_t i = 0; i < table.count; ++i) {
    const uint8_t type = table.definitions.Get()[i].type;
    if (type > kLastJointType) return Refuse(why, "joint table: a joint type beyond 13");
    // This type has an entry in the kind table, yet a joint table may not ask for it.
    if (type == static_cast<uint8_t>(JointType::kTargetDrive)) return Refuse(why, "joint table: a target-drive joint");
  }
  for (const JointAxisSets* sets : {table.limitSets.Get(), table.motorSets.Get()}) {
    // Either set may be absent; only the count of a present one is limited.
    if (sets != nullptr && sets->count > kMaxJointSets) return Refuse(why, "joint table: too many limit or motor sets");
  }
  if (table.rangeCount > kMaxJointSets) return Refuse(why, "joint table: too many ranges");
  if (table.rangeCount > 0 && table.ranges.Get() == nullptr) return Refuse(why, "joint table: no ranges");
  for (uint32_t i = 0; i < table.rangeCount; ++i) {
    if (table.ranges.Get()[i].type > kLastJointType) return Refuse(why, "joint table: a range type beyond 13");
  }
  return true;
}

}  // namespace zyn

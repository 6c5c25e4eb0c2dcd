#pragma once
// The joint definitions an object carries (stored layouts, checked once at load): the table of
// joint definitions with its limit sets, motor sets and ranges, each definition's anchor spec,
// and the request that makes a joint from one of them.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateJointDefTable(*table, &why)) the object gets no joint component (why says why);
//   const zyn::JointDef& def = table->definitions.Get()[index];

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/physics/PhysicsJoint.h"

namespace zyn {

class SoundDefinition;

/// Joint types of a definition.
enum class JointType : uint8_t {
  kHinge = 0, kCylinder, kSlider, kPlanar, kBall, kUniversal, kSlidingUniversal, kOrientationLock, kFixed,
  kPointVelocityDrive, kTargetDrive, kGear, kPulley, kRope,
};
inline constexpr uint8_t kLastJointType = 13;

/// The physics joint kind a joint type makes (0 for a type outside 0-13).
JointKind JointTypeToKind(uint32_t type);

/// Where a joint's side is anchored (stored layout, 16 bytes).
struct JointAnchorSpec {
  static constexpr int32_t kModelMarker = 0;    ///< a marker of a model, on the rigid body
  static constexpr int32_t kRagdollMarker = 1;  ///< a marker reference on a ragdoll part
  static constexpr int32_t kBodyMarker = 2;     ///< a marker reference on the rigid body
  static constexpr uint8_t kNoModel = 255;

  int32_t kind;
  uint8_t model;
  uint8_t marker;
  uint8_t bodyMarkerRef[2];  ///< with the next two bytes: kind 2's marker reference
  int32_t ragdollPart;
  uint8_t ragdollMarkerRef[4];  ///< kind 1's marker reference
};
static_assert(sizeof(JointAnchorSpec) == 16 && offsetof(JointAnchorSpec, ragdollPart) == 8);

/// One joint a table can make (stored layout, 216 bytes). Bytes 4-15 and 20-195 are read by
/// type (the anchor spec, the gear and pulley words, the parameter block, the sound words).
struct JointDef {
  uint8_t type;
  uint8_t pad1[3];
  uint8_t bytes[192];  ///< from byte 4
  uint8_t playEffects;
  uint8_t pad197[15];
  Ptr32<const uint8_t> effects;

  /// The word, float or byte at a byte offset of the whole record.
  uint32_t Word(uint32_t offset) const { return Read<uint32_t>(offset); }
  float Float(uint32_t offset) const { return Read<float>(offset); }
  uint8_t Byte(uint32_t offset) const { return Read<uint8_t>(offset); }
  uint16_t Half(uint32_t offset) const { return Read<uint16_t>(offset); }
  /// The owner-side anchor spec of types 0-10 and 13.
  JointAnchorSpec Anchor() const { return Read<JointAnchorSpec>(kAnchorSpec); }
  /// The kind-specific parameter block.
  const uint8_t* Parameters() const { return reinterpret_cast<const uint8_t*>(this) + kParameters; }

  static constexpr uint32_t kAnchorSpec = 4;
  static constexpr uint32_t kGearOwnIndex = 4;
  static constexpr uint32_t kRatio = 8;
  static constexpr uint32_t kPulleyModel = 4;
  static constexpr uint32_t kPulleyAnchorMarker = 5;
  static constexpr uint32_t kPulleyFixedMarker = 6;
  static constexpr uint32_t kParameters = 20;
  static constexpr uint32_t kParameterBytes = 196 - kParameters;
  static constexpr uint32_t kGenericSound = 20;
  static constexpr uint32_t kGenericSoundParameter = 84;
  static constexpr uint32_t kMakesRope = 52;
  static constexpr uint32_t kPulleySound = 52;
  static constexpr uint32_t kPulleySoundParameter = 116;
  static constexpr uint32_t kRopeSound = 124;
  static constexpr uint32_t kRopeSoundParameter = 188;

 private:
  template <class T>
  T Read(uint32_t offset) const {
    T value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(this) + offset, sizeof(T));
    return value;
  }
};
static_assert(sizeof(JointDef) == 216);
static_assert(offsetof(JointDef, playEffects) == 196 && offsetof(JointDef, effects) == 212);

/// A limit or motor set (32 bytes), applied to a joint by its kind.
struct JointAxisSet {
  uint8_t bytes[32];
};
static_assert(sizeof(JointAxisSet) == 32);

/// A run of sets: the count, then the sets (entry n at +4 + 32 n).
struct JointAxisSets {
  uint32_t count;
  JointAxisSet sets[1];
};
static_assert(offsetof(JointAxisSets, sets) == 4);

/// A range of a joint's measure that is watched (stored layout, 20 bytes).
struct JointRangeDef {
  uint8_t type;  ///< the joint type the definition must have
  uint8_t pad1[3];
  int32_t axis;
  float words[2];
  uint8_t selector;  ///< handed to the watch
  uint8_t pad17[3];
};
static_assert(sizeof(JointRangeDef) == 20 && offsetof(JointRangeDef, selector) == 16);

/// An object's joint definitions (stored layout, 32 bytes).
struct JointDefTable {
  uint32_t count;
  Ptr32<const JointDef> definitions;
  uint32_t unread8;
  Ptr32<const JointAxisSets> limitSets;
  uint32_t unread16;
  Ptr32<const JointAxisSets> motorSets;
  uint32_t rangeCount;  ///< the ranges at +28
  Ptr32<const JointRangeDef> ranges;
};
static_assert(sizeof(JointDefTable) == 32);
static_assert(offsetof(JointDefTable, limitSets) == 12 && offsetof(JointDefTable, motorSets) == 20);
static_assert(offsetof(JointDefTable, ranges) == 28);

/// Most joints a table may define (joint indexes are 16-bit).
inline constexpr uint32_t kMaxJointDefs = 0x7FFF;
/// Most limit sets, motor sets or ranges a table may have.
inline constexpr uint32_t kMaxJointSets = 0x7FFF;

/// True when every definition can be used: counts within their limits with their arrays
/// (limit and motor set indexes are checked against their counts when applied), types 0-13
/// but the target drive (10: no joint can be made of it), range types within 0-13. Else false
/// with the reason in *why (a static text).
bool ValidateJointDefTable(const JointDefTable& table, const char** why);

/// What the other side asks of a joint definition.
struct JointRequest {
  uint16_t jointIndex;
  uint32_t requestClass;  ///< 3 for gears, 2 for pulleys, 1 for ropes, 0 for the others
  const void* other;      ///< the other side's JointAnchorSpec (a gear: its 16-bit joint index)
};

/// The request class a joint type takes.
uint32_t RequestClassOf(uint32_t type);

}  // namespace zyn

#pragma once
// The stored records of rigid-body objects (family 34): the family data head with its joint
// definitions, joint overrides and engagement records, and the saved-state blob. Object data
// and saves are untrusted: ReadRigidBodyFamilyData checks every count and offset before a
// view is handed out, and the view copies records out (loaded data need not be aligned).
//
//   zyn::RigidBodyFamilyView view;
//   if (!zyn::ReadRigidBodyFamilyData(bytes, &view)) refuse the object (already logged);
//   zyn::RigidBodyObjectJointDef def = view.JointDef(0);
//   const zyn::RigidBodyJointOverride* o = view.FindOverride(0, &copy);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

/// The family id of rigid-body objects.
inline constexpr uint16_t kRigidBodyFamilyId = 34;
/// Joint slots and atom slots of one object.
inline constexpr uint32_t kRigidBodyMaxJoints = 32;
inline constexpr uint32_t kRigidBodyMaxAtoms = 28;
/// Bytes of one piece definition of the default atom-state table (the gameplay layer reads it).
inline constexpr uint32_t kRigidBodyPieceRecordSize = 32;

/// One joint of the object, in the object's frame.
struct RigidBodyObjectJointDef {
  /// Joint types (the physics kind each makes is in RigidBodyJoints.cpp).
  static constexpr uint32_t kSplineDrive = 10;
  static constexpr uint32_t kNothing = 11;
  /// Atom A of a joint to the world.
  static constexpr int32_t kWorld = -1;
  /// Atom B that names no atom.
  static constexpr uint32_t kNoAtom = 255;

  float anchor[3];
  uint32_t unused12;
  float euler[3];  ///< radians, applied z, then y, then x
  uint32_t unused28;
  uint32_t type;
  int32_t atomA;
  uint32_t atomB;
  uint32_t unused44;
};
static_assert(sizeof(RigidBodyObjectJointDef) == 48);
static_assert(offsetof(RigidBodyObjectJointDef, euler) == 16 && offsetof(RigidBodyObjectJointDef, type) == 32);
static_assert(offsetof(RigidBodyObjectJointDef, atomA) == 36 && offsetof(RigidBodyObjectJointDef, atomB) == 40);

/// Per-joint settings that the family data lays over a joint definition.
struct RigidBodyJointOverride {
  static constexpr uint32_t kLimitEnabled0 = 0x1;   ///< bits 0-2
  static constexpr uint32_t kMotorEnabled0 = 0x8;   ///< bits 3-5
  static constexpr uint32_t kCollideConnected = 0x40;
  static constexpr uint32_t kLimitLookAhead = 0x80;
  static constexpr uint32_t kDisabled = 0x200;

  uint8_t jointIndex;
  uint8_t pad1[3];
  float limits[6];  ///< per axis low, high
  float motors[6];  ///< per axis target velocity, max force (0 or below: unbounded)
  uint32_t flags;
  float familyValue;
  uint8_t familyBytes[2];
  uint8_t pad62[2];
  float splineSpeed;   ///< units per second
  float splineForce;   ///< below 0: unbounded
  float splineBound1;  ///< below 0: unbounded
  float splineBound2;  ///< below 0: unbounded
  uint8_t splinePlayback;
  uint8_t splineMode;
  uint8_t pad82[2];
  float softnessA;
  float softnessB;
  float warmStartFactor;
  uint8_t minIterations;
  uint8_t limitSoundParameter;
  uint8_t pad98[2];
  uint32_t limitSoundId;  ///< 0: none
};
static_assert(sizeof(RigidBodyJointOverride) == 104);
static_assert(offsetof(RigidBodyJointOverride, limits) == 4 && offsetof(RigidBodyJointOverride, motors) == 28);
static_assert(offsetof(RigidBodyJointOverride, flags) == 52 && offsetof(RigidBodyJointOverride, splineSpeed) == 64);
static_assert(offsetof(RigidBodyJointOverride, splinePlayback) == 80 && offsetof(RigidBodyJointOverride, softnessA) == 84);
static_assert(offsetof(RigidBodyJointOverride, warmStartFactor) == 92 && offsetof(RigidBodyJointOverride, minIterations) == 96);
static_assert(offsetof(RigidBodyJointOverride, limitSoundId) == 100);

/// One engagement-properties record; selected by id (1-9999) or by index from a save.
struct RigidBodyEngagement {
  uint32_t id;
  uint32_t words[2];
};
static_assert(sizeof(RigidBodyEngagement) == 12);

/// The family data head; the arrays follow at offsets from the head's start.
struct RigidBodyFamilyData {
  /// Flag word bits.
  static constexpr uint16_t kBreakdownOnAnyJoint = 0x2;
  static constexpr uint16_t kBreakdownOnAllJoints = 0x4;
  static constexpr uint16_t kAnimateWithMotor = 0x8;
  static constexpr uint16_t kStopAnimationWithMotor = 0x10;
  /// An animation byte naming no animation.
  static constexpr uint8_t kNoAnimation = 0xFF;
  /// pieceFlags: the object spawns its pieces as its atoms at set-up.
  static constexpr uint8_t kSpawnsPieces = 0x40;
  /// idleFlags: the idle animation loops from set-up.
  static constexpr uint8_t kIdleLoops = 0x1;

  ObjectFamilyTag head;
  uint16_t flags;
  uint32_t jointDefCount;
  uint32_t jointDefOffset;
  uint32_t overrideCount;
  uint32_t overrideOffset;
  uint32_t engagementCount;
  uint32_t engagementOffset;
  uint8_t navigation;  ///< non-zero: the object is a navigation obstacle
  uint8_t obstacleKind;
  uint8_t animation;        ///< started by an enabled motor
  uint8_t breakdownAnimation;  ///< started when the object breaks down
  uint32_t knockback[2];
  uint32_t defaultEngagement;  ///< index of the engagement record at creation; -1 none
  // The pieces, a layout of this game's own: the default atom-state table (one 32-byte piece
  // definition per atom, word-aligned), the atoms' total mass, and the idle animation.
  uint32_t pieceCount;
  uint32_t pieceOffset;
  float pieceMass;          ///< above 0: the atoms' bodies together weigh this much
  uint8_t pieceFlags;       ///< kSpawnsPieces
  uint8_t idleAnimation;    ///< kNoAnimation: none
  uint8_t idleFlags;        ///< kIdleLoops
  uint8_t pad63;
};
static_assert(sizeof(RigidBodyFamilyData) == 64);
static_assert(offsetof(RigidBodyFamilyData, pieceCount) == 48 && offsetof(RigidBodyFamilyData, pieceMass) == 56);
static_assert(offsetof(RigidBodyFamilyData, pieceFlags) == 60 && offsetof(RigidBodyFamilyData, idleFlags) == 62);
static_assert(offsetof(RigidBodyFamilyData, flags) == 6 && offsetof(RigidBodyFamilyData, jointDefCount) == 8);
static_assert(offsetof(RigidBodyFamilyData, overrideCount) == 16 && offsetof(RigidBodyFamilyData, engagementCount) == 24);
static_assert(offsetof(RigidBodyFamilyData, navigation) == 32 && offsetof(RigidBodyFamilyData, knockback) == 36);

/// The checked family data: the head copied, the arrays as byte spans inside the data.
class RigidBodyFamilyView {
 public:
  const RigidBodyFamilyData& Head() const { return head_; }
  uint32_t JointCount() const { return head_.jointDefCount; }
  uint32_t EngagementCount() const { return head_.engagementCount; }
  /// Definition i (below JointCount).
  RigidBodyObjectJointDef JointDef(uint32_t i) const;
  /// The first override of the joint not marked disabled, copied into `out`; null when none.
  const RigidBodyJointOverride* FindOverride(uint32_t jointIndex, RigidBodyJointOverride* out) const;
  /// Record i (below EngagementCount), its address inside the data.
  const std::byte* EngagementAt(uint32_t i) const { return engagements_.data() + i * sizeof(RigidBodyEngagement); }
  /// Id of the record at an address EngagementAt gave.
  static uint32_t EngagementId(const std::byte* record);
  /// The default atom-state table (PieceCount() records of kRigidBodyPieceRecordSize bytes,
  /// word-aligned in the data); null without pieces.
  const void* PieceTable() const { return pieces_.empty() ? nullptr : pieces_.data(); }
  uint32_t PieceCount() const { return head_.pieceCount; }

 private:
  friend bool ReadRigidBodyFamilyData(std::span<const std::byte>, RigidBodyFamilyView*);
  RigidBodyFamilyData head_ = {};
  std::span<const std::byte> joints_;
  std::span<const std::byte> overrides_;
  std::span<const std::byte> engagements_;
  std::span<const std::byte> pieces_;
};

/// Checks the tag, the family, the joint count against the 32 slots, each array inside the
/// bytes (the pieces word-aligned) and each definition's atoms against the 28 atom slots (more
/// than 28 pieces: the first 28 are kept, logged); false (logged, `out` left
/// alone) on the first fault.
bool ReadRigidBodyFamilyData(std::span<const std::byte> bytes, RigidBodyFamilyView* out);

// The saved-state blob: header, one atom record per atom, one joint record per definition.
// The header's two record words hold offsets from the blob's start, never addresses.
struct RigidBodySaveHeader {
  static constexpr uint32_t kDisabled = 0x1;
  static constexpr uint32_t kTargetingDisabled = 0x2;

  uint32_t stateFlags;
  float splinePosition;
  uint32_t flags;
  uint32_t unused12;
  uint32_t atomRecords;   ///< offset: 64
  uint32_t jointRecords;  ///< offset: 64 + 32 x atoms
  uint32_t unused24;
  int32_t engagementIndex;  ///< -1 none
  uint32_t unused32[8];
};
static_assert(sizeof(RigidBodySaveHeader) == 64);
static_assert(offsetof(RigidBodySaveHeader, atomRecords) == 16 && offsetof(RigidBodySaveHeader, engagementIndex) == 28);

struct RigidBodyAtomSave {
  static constexpr uint16_t kHidden = 0x1;
  static constexpr uint16_t kAwake = 0x2;
  static constexpr uint16_t kAbsent = 0x4;

  float orientation[4];
  float position[3];  ///< relative to the object's origin
  uint16_t flags;
  uint16_t pad30;
};
static_assert(sizeof(RigidBodyAtomSave) == 32 && offsetof(RigidBodyAtomSave, flags) == 28);

struct RigidBodyJointSave {
  static constexpr uint16_t kAbsent = 0x1;
  static constexpr uint16_t kMotorEnabled0 = 0x2;  ///< bits 1-3
  static constexpr uint16_t kLimitEnabled0 = 0x20;  ///< bits 5-7

  float motorSpeed[3];
  float motorMaxForce[3];
  float limitLow[3];
  float limitHigh[3];
  float unused48[3];
  uint16_t flags;
  uint16_t pad62;
  // A gear's references, ratio and offset: no joint type of the family makes a gear, so these
  // stay zero.
  float reference1;
  float reference2;
  float ratio;
  float offset;
};
static_assert(sizeof(RigidBodyJointSave) == 80);
static_assert(offsetof(RigidBodyJointSave, flags) == 60 && offsetof(RigidBodyJointSave, reference1) == 64);

/// Bytes of a blob for the counts.
constexpr uint64_t RigidBodySaveSize(uint32_t atoms, uint32_t joints) {
  return sizeof(RigidBodySaveHeader) + uint64_t{sizeof(RigidBodyAtomSave)} * atoms +
         uint64_t{sizeof(RigidBodyJointSave)} * joints;
}

}  // namespace zyn

#pragma once
// The joints of a jointed multi-piece object (family 34): one slot per joint index, made from
// the object's joint definitions between the bodies of two of its pieces, cleared when the
// physics removes the joint, and the broken mask the key test reads.
//
//   zyn::PieceJointTable joints;
//   zyn::MakePieceJoint(joints, i, definitions, parts, world);   // for each joint index
//   if (zyn::JointKeyIsIntact(joints, definitions, key)) ...

#include <cstdint>
#include <span>

#include "game/components/parts/PartList.h"
#include "game/components/parts/PieceDefinitions.h"

namespace zyn {

class PhysicsJoint;
class PhysicsWorld;

struct PieceJointTable {
  static constexpr uint32_t kSlots = 32;
  /// The key that names no joint.
  static constexpr uint8_t kNoKey = 255;

  PhysicsJoint* joints[kSlots] = {};
  /// Bit i: the joint of slot i broke.
  uint32_t brokenMask = 0;
};

/// The first definition for joint index `index` that is not skipped, or null.
const PieceJointDefinition* FindPieceJointDefinition(std::span<const PieceJointDefinition> definitions, uint32_t index);
/// Joins the two pieces its definition names in slot `index` (a fixed joint at the first
/// piece's body); the physics' removal of the joint clears the slot. An index from 32 up is
/// refused (false); without a definition, a joint type other than 11 or the pieces' bodies,
/// the slot stays empty (false).
bool MakePieceJoint(PieceJointTable& table, uint32_t index, std::span<const PieceJointDefinition> definitions,
                    const PartList& parts, PhysicsWorld& world);
/// Frees every joint of the table.
void FreePieceJoints(PieceJointTable& table, PhysicsWorld& world);
/// True when a definition whose joint has not broken has `key` as one of its keys (never for
/// key 255).
bool JointKeyIsIntact(const PieceJointTable& table, std::span<const PieceJointDefinition> definitions, uint8_t key);

}  // namespace zyn

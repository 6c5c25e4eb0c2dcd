#pragma once
// Lays out the family record of a jointed object (object family 34) as loaded data: the
// 64-byte head, its joint definitions and its pieces (the default atom-state table, each piece
// with its damage states and filter), the arrays at offsets from the head, the pieces'
// pointer words noted for relocation. No overrides or engagement records are written.
//
// Its statements, after "record rigid-body" in an object source (see ObjectSources.h):
//   rigid-pieces MASS          the object spawns its pieces at birth; MASS above 0: they weigh
//                              that much together
//   part SEGMENT HIT-POINTS FADE-AFTER FADE   a piece showing the model SEGMENT (as for part
//                              objects)
//   rigid-joint TYPE A B X Y Z a joint of TYPE (0 hinge about z ... 11 none) between piece A
//                              (-1: the world) and piece B, anchored at X Y Z in the object's frame
//   rigid-idle ANIMATION       the animation the object loops from birth
//
//   packer::RigidBodyContents crane;
//   packer::ByteLayout out;
//   uint32_t record = packer::AppendRigidBodyRecord(out, crane);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/physics/families/rigidbodies/RigidBodyObjectData.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/PartObjectRecordWriter.h"

namespace packer {

struct RigidBodyContents {
  zyn::RigidBodyFamilyData head = {};  ///< tag, counts and offsets are the writer's
  std::vector<zyn::RigidBodyObjectJointDef> joints;
  std::vector<PieceContents> pieces;
};

/// Appends the record and its arrays; returns the record's offset.
uint32_t AppendRigidBodyRecord(ByteLayout& out, const RigidBodyContents& contents);
/// Applies one statement of the list above; false with `problem` set for an unknown or
/// malformed statement.
bool ReadRigidBodyLine(const std::string& keyword, std::istringstream& in, RigidBodyContents* contents,
                       std::string* problem);
/// A record that spawns pieces must have some; false with `problem` set otherwise.
bool FinishRigidBody(const RigidBodyContents& contents, std::string* problem);

}  // namespace packer

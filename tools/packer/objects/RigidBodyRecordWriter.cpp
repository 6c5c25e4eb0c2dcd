/*
 * Turns the statements of a rigid-body source into a RigidBodyContents and lays that out as a
 * binary record. ReadRigidBodyLine hands each statement to a parser that fills the shared
 * contents. FinishRigidBody then checks a condition that no single line can decide, and
 * AppendRigidBodyRecord writes the head, joints and pieces with offsets counted from the head.
 */
#include "tools/packer/objects/RigidBodyRecordWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"
#include "tools/packer/objects/PartObjectSources.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace rigid_body_writer {

constexpr long long kLastJointType = zyn::RigidBodyObjectJointDef::kNothing;
constexpr long long kLastAtom = zyn::kRigidBodyMaxAtoms - 1;
// Stopping one below kNoAnimation keeps a statement from naming the value that stands for no
// animation.
constexpr long long kLastAnimation = zyn::RigidBodyFamilyData::kNoAnimation - 1;

// The flag is set only once the whole line has parsed, and FinishRigidBody later tests it.
bool PiecesLine(std::istringstream& in, RigidBodyContents* contents, std::string* problem) {
  if (!ReadFloat(in, &contents->head.pieceMass) || !AtEnd(in)) return Fail(problem, "expected rigid-pieces MASS");
  contents->head.pieceFlags |= zyn::RigidBodyFamilyData::kSpawnsPieces;
  return true;
}

// The joint is built aside and pushed last, so a refused line leaves the list as it was. Only
// atomA may be -1, the world; atomB must be a piece.
bool JointLine(std::istringstream& in, RigidBodyContents* contents, std::string* problem) {
  if (contents->joints.size() >= zyn::kRigidBodyMaxJoints) return Fail(problem, "more joints than the 32 slots");
  zyn::RigidBodyObjectJointDef joint = {};
  if (!Read(in, &joint.type, 0, kLastJointType) || !Read(in, &joint.atomA, -1, kLastAtom) ||
      !Read(in, &joint.atomB, 0, kLastAtom) || !ReadFloat(in, &joint.anchor[0]) || !ReadFloat(in, &joint.anchor[1]) ||
      !ReadFloat(in, &joint.anchor[2]) || !AtEnd(in))
    return Fail(problem, "expected rigid-joint TYPE A B X Y Z");
  contents->joints.push_back(joint);
  return true;
}

bool IdleLine(std::istringstream& in, RigidBodyContents* contents, std::string* problem) {
  if (!Read(in, &contents->head.idleAnimation, 0, kLastAnimation) || !AtEnd(in))
    return Fail(problem, "expected rigid-idle ANIMATION");
  contents->head.idleFlags |= zyn::RigidBodyFamilyData::kIdleLoops;
  return true;
}

}  // namespace rigid_body_writer

// The head's space is reserved first because the offsets count from it, and filled last because
// they are known only after the arrays are appended. With the record at 256 and joints at 320,
// jointDefOffset is 64.
uint32_t AppendRigidBodyRecord(ByteLayout& out, const RigidBodyContents& contents) {
  using zyn::RigidBodyFamilyData;
  const uint32_t record = out.Append(sizeof(RigidBodyFamilyData));
  RigidBodyFamilyData head = contents.head;
  head.head = zyn::ObjectFamilyTag{0, zyn::kRigidBodyFamilyId, zyn::ObjectFamilyTag::kTag};
  head.overrideCount = head.engagementCount = 0;
  head.overrideOffset = head.engagementOffset = 0;
  head.jointDefCount = static_cast<uint32_t>(contents.joints.size());
  // An empty array gets offset 0 instead of a position.
  head.jointDefOffset = contents.joints.empty() ? 0 : out.AppendArray(contents.joints) - record;
  head.pieceCount = static_cast<uint32_t>(contents.pieces.size());
  head.pieceOffset = 0;
  if (!contents.pieces.empty()) {
    // The whole piece array is reserved before any piece is written, so the definitions stay
    // contiguous whatever AppendPieceDefinition adds.
    const uint32_t pieces = out.Append(contents.pieces.size() * sizeof(zyn::PieceDefinition));
    head.pieceOffset = pieces - record;
    for (size_t i = 0; i < contents.pieces.size(); ++i) {
      AppendPieceDefinition(out, pieces + static_cast<uint32_t>(i * sizeof(zyn::PieceDefinition)), contents.pieces[i]);
    }
  }
  PutFields(out, record, head);
  return record;
}

bool ReadRigidBodyLine(const std::string& keyword, std::istringstream& in, RigidBodyContents* contents,
                       std::string* problem) {
  if (keyword == "rigid-pieces") return rigid_body_writer::PiecesLine(in, contents, problem);
  if (keyword == "part") return ReadPieceLine(in, &contents->pieces, problem);
  if (keyword == "rigid-joint") return rigid_body_writer::JointLine(in, contents, problem);
  if (keyword == "rigid-idle") return rigid_body_writer::IdleLine(in, contents, problem);
  return Fail(problem, "unknown statement " + keyword);
}

// Pieces without the spawn flag pass; only the flag without pieces is refused.
bool FinishRigidBody(const RigidBodyContents& contents, std::string* problem) {
  const bool spawns = (contents.head.pieceFlags & zyn::RigidBodyFamilyData::kSpawnsPieces) != 0;
  return spawns && contents.pieces.empty() ? Fail(problem, "a rigid-body record that spawns no pieces") : true;
}

}  // namespace packer

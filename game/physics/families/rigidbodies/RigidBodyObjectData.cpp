/*
 * Turns the raw family data bytes of a rigid-body object into a RigidBodyFamilyView whose arrays
 * are known to lie inside those bytes. ReadRigidBodyFamilyData copies the head, limits the counts,
 * places the four arrays as spans through ArrayInside, then walks the joint definitions through
 * the view it has just built. The accessors read records out of those spans, so the bytes must
 * outlive the view.
 */
#include "game/physics/families/rigidbodies/RigidBodyObjectData.h"

#include <cstring>

#include "engine/core/log/Log.h"

namespace zyn {

namespace {

// The array of `count` records of `size` bytes at `offset`, when it lies inside the bytes.
bool ArrayInside(std::span<const std::byte> bytes, uint32_t offset, uint32_t count, size_t size,
                 std::span<const std::byte>* out) {
  // Both 32-bit inputs are widened first. In 32 bits, offset 0xFFFFFFF0 plus one 48-byte record
  // would wrap to 32 and pass as inside.
  const uint64_t end = uint64_t{offset} + uint64_t{count} * size;
  // An empty array may carry any offset, while a filled one must start at or after byte 64, behind
  // the head.
  if (count != 0 && (offset < sizeof(RigidBodyFamilyData) || end > bytes.size())) return false;
  *out = count != 0 ? bytes.subspan(offset, count * size) : std::span<const std::byte>{};
  return true;
}

bool RefuseFamilyData(const char* why) {
  Log("rigid-body object: family data refused: %s", why);
  return false;
}

}  // namespace

RigidBodyObjectJointDef RigidBodyFamilyView::JointDef(uint32_t i) const {
  RigidBodyObjectJointDef def;
  std::memcpy(&def, joints_.data() + i * sizeof(def), sizeof(def));
  return def;
}

const RigidBodyJointOverride* RigidBodyFamilyView::FindOverride(uint32_t jointIndex,
                                                                RigidBodyJointOverride* out) const {
  for (size_t at = 0; at < overrides_.size(); at += sizeof(RigidBodyJointOverride)) {
    // Each record looked at overwrites out, so its contents mean something only when the result is
    // not null.
    std::memcpy(out, overrides_.data() + at, sizeof(*out));
    if (out->jointIndex == jointIndex && (out->flags & RigidBodyJointOverride::kDisabled) == 0) return out;
  }
  return nullptr;
}

uint32_t RigidBodyFamilyView::EngagementId(const std::byte* record) {
  uint32_t id;
  std::memcpy(&id, record, sizeof(id));
  return id;
}

bool ReadRigidBodyFamilyData(std::span<const std::byte> bytes, RigidBodyFamilyView* out) {
  RigidBodyFamilyView view;
  if (bytes.size() < sizeof(RigidBodyFamilyData)) return RefuseFamilyData("shorter than its head");
  std::memcpy(&view.head_, bytes.data(), sizeof(view.head_));
  if (FamilyOfRecord(&view.head_) != kRigidBodyFamilyId) return RefuseFamilyData("not tagged as family 34");
  if (view.head_.jointDefCount > kRigidBodyMaxJoints) return RefuseFamilyData("more joints than the 32 slots");
  if (view.head_.pieceCount > kRigidBodyMaxAtoms) {
    // The object keeps the pieces its atom slots hold; the rest are never spawned.
    Log("rigid-body object: %u pieces, only the first %u are kept", view.head_.pieceCount, kRigidBodyMaxAtoms);
    // Clamped before the range check, so with 40 pieces just 28 x 32 = 896 bytes have to fit.
    view.head_.pieceCount = kRigidBodyMaxAtoms;
  }
  // The pieces are read in place as records of words.
  if (view.head_.pieceCount != 0 && view.head_.pieceOffset % alignof(uint32_t) != 0)
    return RefuseFamilyData("the pieces are not word-aligned");
  if (!ArrayInside(bytes, view.head_.jointDefOffset, view.head_.jointDefCount, sizeof(RigidBodyObjectJointDef),
                   &view.joints_) ||
      !ArrayInside(bytes, view.head_.overrideOffset, view.head_.overrideCount, sizeof(RigidBodyJointOverride),
                   &view.overrides_) ||
      !ArrayInside(bytes, view.head_.engagementOffset, view.head_.engagementCount, sizeof(RigidBodyEngagement),
                   &view.engagements_) ||
      !ArrayInside(bytes, view.head_.pieceOffset, view.head_.pieceCount, kRigidBodyPieceRecordSize, &view.pieces_)) {
    return RefuseFamilyData("an array runs past the data");
  }
  for (uint32_t i = 0; i < view.JointCount(); ++i) {
    const RigidBodyObjectJointDef def = view.JointDef(i);
    // An empty definition skips the atom checks, so its atomA and atomB may hold any value and
    // readers must range-check them.
    if (def.type == RigidBodyObjectJointDef::kNothing) continue;
    if (def.type > RigidBodyObjectJointDef::kNothing) return RefuseFamilyData("a joint of an unknown type");
    const bool atomAValid = def.atomA == RigidBodyObjectJointDef::kWorld ||
                            (def.atomA >= 0 && static_cast<uint32_t>(def.atomA) < kRigidBodyMaxAtoms);
    // The limit is the slot count, not pieceCount, so an accepted joint can still name an atom the
    // object does not have.
    if (!atomAValid || def.atomB >= kRigidBodyMaxAtoms) return RefuseFamilyData("a joint names an atom past the 28 slots");
  }
  *out = view;
  return true;
}

}  // namespace zyn

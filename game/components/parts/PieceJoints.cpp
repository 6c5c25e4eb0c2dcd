/*
 * Fills, empties and queries a table of fixed joints between piece bodies. A definition is looked
 * up by slot index, its two piece numbers are turned into bodies, and the new joint keeps a
 * pointer back to its slot. That pointer lets a removal by the physics null the slot, so the table
 * must stay at one address while its joints live.
 */
#include "game/components/parts/PieceJoints.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

/// The removal callback's user word is the table slot itself.
void ClearJointSlot(void* user, PhysicsJoint*) { *static_cast<PhysicsJoint**>(user) = nullptr; }

}  // namespace

const PieceJointDefinition* FindPieceJointDefinition(std::span<const PieceJointDefinition> definitions, uint32_t index) {
  for (const PieceJointDefinition& definition : definitions) {
    if (definition.pieceId == index && (definition.flags & PieceJointDefinition::kSkip) == 0) return &definition;
  }
  return nullptr;
}

bool MakePieceJoint(PieceJointTable& table, uint32_t index, std::span<const PieceJointDefinition> definitions,
                    const PartList& parts, PhysicsWorld& world) {
  // The table has 32 slots: a larger index from the data names none of them.
  if (index >= PieceJointTable::kSlots) return false;
  // Cleared before the checks below, so every later refusal leaves null. A joint still in the slot
  // isn't freed here; empty it first.
  table.joints[index] = nullptr;
  const PieceJointDefinition* definition = FindPieceJointDefinition(definitions, index);
  if (definition == nullptr || definition->jointType != PieceJointDefinition::kMakeJoint) return false;
  const uint32_t size = parts.Size();
  PhysicsBody* a = definition->pieceA < size ? PieceBody(parts.pieces[definition->pieceA]) : nullptr;
  PhysicsBody* b = definition->pieceB < size ? PieceBody(parts.pieces[definition->pieceB]) : nullptr;
  // Two pieces can resolve to the same body, and a joint needs two different ones.
  if (a == nullptr || b == nullptr || a == b) return false;
  PhysicsJoint* joint = world.AllocJoint();
  if (joint == nullptr) return false;
  joint->SetupFixed(a, b, a->position);
  if ((definition->flags & PieceJointDefinition::kJointBit0) != 0) joint->flags |= 0x1;
  joint->user = &table.joints[index];
  joint->removalCallback = &ClearJointSlot;
  table.joints[index] = joint;
  return true;
}

void FreePieceJoints(PieceJointTable& table, PhysicsWorld& world) {
  for (PhysicsJoint*& joint : table.joints) {
    if (joint == nullptr) continue;
    PhysicsJoint* freed = joint;
    joint = nullptr;
    // The callback is detached before the free, so the slot, already nulled, isn't written again
    // through it.
    freed->removalCallback = nullptr;
    world.FreeJoint(freed);
  }
}

bool JointKeyIsIntact(const PieceJointTable& table, std::span<const PieceJointDefinition> definitions, uint8_t key) {
  if (key == PieceJointTable::kNoKey) return false;
  for (uint32_t i = 0; i < definitions.size(); ++i) {
    const PieceJointDefinition& definition = definitions[i];
    // The bound is tested before the shift, since shifting a 32-bit value by 32 or more is
    // undefined; definitions from 32 up count as unbroken.
    const bool broken = i < PieceJointTable::kSlots && (table.brokenMask & (1u << i)) != 0;
    if (!broken && (definition.keyA == key || definition.keyB == key)) return true;
  }
  return false;
}

}  // namespace zyn

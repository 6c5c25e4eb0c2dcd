#pragma once
// The bodies of a part object. Before release the object has one body built from the
// collision of its parts' model segments, which the parts share; on release each part gets a
// body of its own from its segment. Parts are born light, so the object gives each one the
// collision and rigid-body components those bodies need.
//
//   zyn::GivePartPhysics(owner, *part);                 // as each part is born
//   zyn::BuildCompoundBody(instance, state.parts, definitions);   // birth, and a rebuild
//   zyn::CreatePartBody(*part, definition.pieceId);     // release

#include <cstdint>
#include <span>

namespace zyn {

class Instance;
class PhysicsBody;
struct PartList;
struct PieceDefinition;

/// Gives the part the owner's collision models and a rigid-body component with the owner's
/// physical definition (no body yet).
void GivePartPhysics(const Instance& owner, Instance& part);
/// Gives `target` a rigid-body component with the owner's physical definition (no body yet),
/// unless it has one or the owner has no physical definition.
void GiveRigidbodyComponent(const Instance& owner, Instance& target);
/// Replaces the object's bodies with one body made of the collision of its parts' segments,
/// centred on their centre of mass, owned by the object and shared by every part; null (the
/// object left without a body) when it has no rigid-body component, no collision or no mass.
PhysicsBody* BuildCompoundBody(Instance& instance, PartList& parts, std::span<const PieceDefinition> definitions);
/// The definition's shared value (above 0) as a mass: before release the object's one body,
/// once released the parts' bodies together (keeping their ratios), weigh that much.
void DistributePartValue(Instance& instance, PartList& parts, float value, bool released);
/// The parts let go of the body they share (before the object's bodies are removed).
void UnsharePartBodies(PartList& parts);
/// A body of the part's own from its segment's collision, placed where the part stands and
/// kept by its rigid-body component; null when it has none or the segment has no collision.
PhysicsBody* CreatePartBody(Instance& part, uint8_t segment);

}  // namespace zyn

#pragma once
// What the physics node families share: the rigid body and the ragdoll an instance moves by,
// and how much of a rope's new length its drawn rope takes.
//
//   if (zyn::PhysicsBody* body = zyn::nodes::BodyOf(instance)) body->Wake();

namespace zyn {
class Instance;
class PhysicsBody;
class Ragdoll;
}  // namespace zyn

namespace zyn::nodes {

/// A rope given a new length draws this share of it, so the drawn rope hangs inside the joint.
inline constexpr float kRopeDrawnShare = 0.9f;

/// The body of the instance's rigid-body component, or null.
PhysicsBody* BodyOf(const Instance* instance);
/// The ragdoll the instance's ragdoll component holds, or null.
Ragdoll* RagdollOf(const Instance* instance);

}  // namespace zyn::nodes

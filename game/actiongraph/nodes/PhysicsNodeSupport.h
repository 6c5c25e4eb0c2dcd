#pragma once
// What the physics node families share: the rigid body and the ragdoll an instance moves by.
//
//   if (zyn::PhysicsBody* body = zyn::nodes::BodyOf(instance)) body->Wake();

namespace zyn {
class Instance;
class PhysicsBody;
class Ragdoll;
}  // namespace zyn

namespace zyn::nodes {

/// The body of the instance's rigid-body component, or null.
PhysicsBody* BodyOf(const Instance* instance);
/// The ragdoll the instance's ragdoll component holds, or null.
Ragdoll* RagdollOf(const Instance* instance);

}  // namespace zyn::nodes

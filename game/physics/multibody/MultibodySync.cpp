/*
 * Carries body motion back to the instances, and on to their matrices and child instances.
 * SyncAllInstancesToBodies walks the rigid body components and calls SyncInstanceToBody, which
 * places the instance from its body and turns the difference between the old and new pose into one
 * change matrix. MoveInstanceAndChildren then applies that change to the instance's matrices and,
 * recursively, to its children, and gives proxies among them a new anchor and target.
 */
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/NetBodyLinks.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

Matrix InstanceMatrixOf(const Instance& instance) {
  Matrix m;
  MatrixFromEulerZYX(&m, instance.rotation);
  m.SetTranslation(instance.position);
  return m;
}

// The inverse of a rotation-and-translation matrix.
Matrix RigidInverse(const Matrix& m) {
  Matrix inverse;
  MatrixTranspose(&inverse, m);
  // Transposing moves the translation into the fourth column, which must be zero in a rigid
  // matrix.
  inverse.m[0][3] = inverse.m[1][3] = inverse.m[2][3] = 0.0f;
  const Vector3 t{m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
  inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0.0f;
  inverse.m[3][3] = 1.0f;
  // The inverse translation is the old one turned by the inverse rotation and negated, so an
  // unrotated (2, 0, 0) gives (-2, 0, 0).
  const Vector3 back = TransformVector(t, inverse);
  inverse.m[3][0] = -back.x;
  inverse.m[3][1] = -back.y;
  inverse.m[3][2] = -back.z;
  return inverse;
}

// Position and order-21 angles from a matrix (the angles' fourth word 0).
void PlaceInstanceAt(Instance& instance, const Matrix& m) {
  instance.position = Vector3{m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  m.ToEulerXYZr(&x, &y, &z);
  instance.rotation = Euler{x, y, z, 0};
}

}  // namespace

void MultibodyClient::UpdateInstanceFromBody(Instance& instance, const PhysicsBody* body) {
  if ((instance.flags & Instance::kDestructiblePiece) != 0 || body == nullptr) return;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  const Vector3 c = rigid != nullptr ? rigid->centreOfMass : Vector3{};
  Matrix m;
  Vector3 extra{};
  // An attached body takes its pose from the body it is attached to, with its offset turned by
  // that body's rotation.
  if ((body->flags & PhysicsBody::kAttached) != 0 && body->attachedTo != nullptr) {
    m.FromQuaternionTranslation(body->attachedTo->orientation, body->attachedTo->position);
    extra = TransformVector(body->attachOffset, m);
  } else {
    m.FromQuaternionTranslation(body->orientation, body->position);
  }
  PlaceInstanceAt(instance, m);
  // The body's position is its centre of mass, so the instance's origin lies back from it by that
  // offset: unrotated, a body at (5, 0, 3) with centre (0, 0, 1) puts the instance at (5, 0, 2).
  instance.position = phys::Add(TransformPoint(phys::Neg(c), m), extra);
}

void MultibodyClient::MoveAttachments(Instance& instance, const Matrix& change) {
  MoveInstanceAndChildren(instance, change, false);
}

void MultibodyClient::MoveInstanceAndChildren(Instance& instance, const Matrix& change, bool alreadyPlaced) {
  uint32_t count = 0;
  Matrix* matrices = GetMultibodyInstanceLinks().MatricesToMove(instance, &count);
  if (count == 0) {
    // Without a transform component the instance's own matrix is what moves; one that
    // already follows its body stays where it is.
    if (!alreadyPlaced) {
      Matrix moved;
      MatrixMultiply(&moved, change, InstanceMatrixOf(instance));
      PlaceInstanceAt(instance, moved);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) MatrixMultiply(&matrices[i], change, matrices[i]);
    // The first matrix decides the instance's pose here, even when alreadyPlaced is true.
    PlaceInstanceAt(instance, matrices[0]);
  }
  const HierarchyComponent* links = HierarchyComponent::Of(&instance);
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  const PhysicsBody* carrier = rigid != nullptr ? rigid->body : nullptr;
  for (Instance* child = links != nullptr ? links->firstChild : nullptr; child != nullptr;) {
    MoveInstanceAndChildren(*child, change, false);
    if (ProxyComponent* proxy = FindProxyComponent(child)) {
      // A carried proxy moves by one frame of its carrier's motion at its place.
      Vector3 moved{change.m[3][0], change.m[3][1], change.m[3][2], 0.0f};
      if (carrier != nullptr) {
        const Vector3 arm = phys::Sub(child->position, carrier->position);
        // Spin adds to the carrier's own motion: velocity (1, 0, 0), spin (0, 0, 0.1) and arm (10,
        // 0, 0) give (1, 1, 0). Only the direct parent's body counts as the carrier.
        moved = phys::Add(carrier->linearVelocity, phys::Cross3(carrier->angularVelocity, arm));
      }
      proxy->anchor = phys::Add(proxy->GetBasePosition(), moved);
      proxy->RecomputeTarget();
      proxy->PushToBody();
    }
    const HierarchyComponent* childLinks = HierarchyComponent::Of(child);
    child = childLinks != nullptr ? childLinks->nextSibling : nullptr;
  }
}

void MultibodyClient::SyncInstanceToBody(Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  const Matrix before = InstanceMatrixOf(instance);
  UpdateInstanceFromBody(instance, rigid != nullptr ? rigid->body : nullptr);
  const Matrix after = InstanceMatrixOf(instance);
  Matrix change;
  // Undoes the old pose and applies the new one, so an unrotated move from x = 1 to x = 3 also
  // takes a child from x = 4 to x = 6.
  MatrixMultiply(&change, after, RigidInverse(before));
  // Passing true keeps an instance without matrices from being moved a second time.
  MoveInstanceAndChildren(instance, change, true);
}

void MultibodyClient::SyncAllInstancesToBodies() {
  RigidbodyComponentStore& array = RigidbodyComponentArray();
  NetBodyLinks& net = GetNetBodyLinks();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    RigidbodyComponent* rigid = array.FindUnchecked(slot);
    if (rigid->body == nullptr || rigid->owner == nullptr) continue;
    Instance& instance = *rigid->owner;
    // Replicated instances follow their bodies even asleep: the copies must agree.
    const bool replicated = net.HasNetObject(instance);
    if (rigid->body->IsAsleep() && !replicated) {
      // A body that has fallen asleep is synced once more, then skipped until it wakes.
      if (rigid->restingPoseSynced) continue;
      rigid->restingPoseSynced = true;
    } else {
      rigid->restingPoseSynced = false;
    }
    if (replicated && net.IsDuplica(instance)) {
      // For a duplica the network state goes in before the sync, while a master sends its state
      // only after the sync has placed the instance.
      net.SynchronizeToInstance(instance);
      net.ApplyFromDuplica(instance);
    }
    SyncInstanceToBody(instance);
    if (replicated && net.IsDuplicationMaster(instance)) {
      net.Update(instance);
      net.SendState(instance);
    }
  }
}

}  // namespace zyn

#pragma once
// The rigid-body object the family-34 fuzz targets run: atoms with bodies in the component
// world, a straight translation spline (so spline drives are made and stepped), and a
// release that frees what the object made and traps on anything left.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/families/ObjectSplineParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace fuzz {

class LineSpline final : public zyn::ObjectSplineParts {
 public:
  bool Has(zyn::Instance&, zyn::SplineChannel c) override { return c == zyn::SplineChannel::kTranslation; }
  float Position(zyn::Instance&, zyn::SplineChannel) override { return position; }
  float End(zyn::Instance&, zyn::SplineChannel) override { return 4.0f; }
  void SetPosition(zyn::Instance&, zyn::SplineChannel, float p) override {
    position = p < 0.0f ? 0.0f : p > 4.0f ? 4.0f : p;
  }
  zyn::Vector3 Point(zyn::Instance&) override { return zyn::Vector3{position, 0.0f, 0.0f, 0.0f}; }
  zyn::Vector3 Tangent(zyn::Instance&) override { return zyn::Vector3{1.0f, 0.0f, 0.0f, 0.0f}; }
  zyn::Vector3 NearestPoint(zyn::Instance&, const zyn::Vector3& to) override { return to; }
  zyn::Quaternion Rotation(zyn::Instance&) override { return zyn::Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
  void SetPlayMode(zyn::Instance&, int32_t) override {}
  float position = 0.0f;
};

struct RigidBodyFamilyWorld {
  RigidBodyFamilyWorld() { zyn::ObjectSplinePartsSlot().Install(spline); }

  /// The object with `atoms` atoms (bodies 10 units apart) over the checked family data.
  zyn::Instance* NewObject(const zyn::RigidBodyFamilyView& view, int32_t atoms) {
    spline.position = 0.0f;
    zyn::Instance* object = world.NewInstance(900, zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, false);
    auto* state = new zyn::RigidBodyObjectState(*object, view);
    zyn::GetOrCreateUserDataComponent(*object).Push(state);
    std::vector<zyn::Instance*> list;
    for (int32_t i = 0; i < atoms; ++i) {
      list.push_back(world.NewInstance(901 + static_cast<uint32_t>(i),
                                       zyn::Vector3{10.0f * static_cast<float>(i), 0.0f, 0.0f, 0.0f}, true));
    }
    if (!state->AdoptAtoms(list.data(), atoms)) __builtin_trap();
    return object;
  }

  /// Frees the object's joints, atoms and the object, then checks the world is empty.
  void Release(zyn::Instance* object) {
    zyn::RigidBodyObjectState* state = zyn::FindRigidBodyObjectState(object);
    for (zyn::PhysicsJoint*& joint : state->joints) {
      if (joint != nullptr) world.client.World()->FreeJoint(joint);
      if (joint != nullptr) __builtin_trap();  // the removal callback clears the slot
    }
    std::vector<zyn::Instance*> atoms(state->atoms, state->atoms + state->atomCount);
    // Atoms a restore took out are still allocated here (the least parts remove no instance).
    for (uint32_t i = 0; i < zyn::kRigidBodyMaxAtoms; ++i) {
      if (zyn::Instance* extra = made[i]; extra != nullptr) atoms.push_back(extra);
    }
    zyn::DestroyUserDataComponent(*object);
    world.Release(object);
    std::vector<zyn::Instance*> done;
    for (zyn::Instance* atom : atoms) {
      if (atom == nullptr || std::find(done.begin(), done.end(), atom) != done.end()) continue;
      done.push_back(atom);
      world.Release(atom);
    }
    world.Finish();
  }

  /// Remembers the atoms as made (a restore may clear their slots).
  void Remember(const zyn::RigidBodyObjectState& state) {
    for (uint32_t i = 0; i < zyn::kRigidBodyMaxAtoms; ++i) made[i] = state.atoms[i];
  }

  ComponentWorld world;
  LineSpline spline;
  zyn::Instance* made[zyn::kRigidBodyMaxAtoms] = {};
};

}  // namespace fuzz

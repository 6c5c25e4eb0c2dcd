#pragma once
// Portable fixtures: a crate with a portable component and a body in a holder's hands (the
// component side), and a crate whose family-50 state a player carries; both over the gear
// scene's shell, carry and difficulty doubles.
//
//   ::test::CrateScene s;
//   zyn::ReleasePortable(*s.portable, false);

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/portable/Portable.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/components/families/gear/GearFixtures.h"

namespace test {

using zyn::Instance;
using zyn::PhysicsBody;
using zyn::Portable;
using zyn::PortableComponent;
using zyn::PortableData;
using zyn::Vector3;

inline PortableData CrateData() {
  PortableData data = {};
  data.size = sizeof data;
  data.dropAllowed = 1;
  data.takeAllowed = 1;
  data.velocityInheritance = 1.0f;
  data.collisionWindow = 0.5f;
  data.throwSpinScale = 1.0f;
  return data;
}

// A holder and a crate with a portable component and a body, the crate in the holder's hands.
struct CrateScene {
  CrateScene() {
    zyn::ConstructRigidbodyComponentArray();
    holder.flags |= Instance::kPlayerFlag;
    portable = zyn::CreatePortableComponent(crate, nullptr);
    portable->hasData = true;
    portable->data = CrateData();
    portable->holder = holder.handle;
    portable->stateFlags = PortableComponent::kHeld;
    zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
    body.linearVelocity = {};
    body.mass = 1.0f;
  }
  ~CrateScene() {
    zyn::RemovePortableComponent(crate);
    zyn::RemoveNamedValueComponent(crate);  // as removal does: the next test's crate reuses the handle
    zyn::ConstructRigidbodyComponentArray();
  }

  ::test::GearScene scene;
  Instance& holder = scene.family.world.Add(1);
  Instance& crate = scene.family.world.Add(2);
  PortableComponent* portable = nullptr;
  PhysicsBody body = {};
};

// The family-50 state: a crate carried by the player.
struct CarriedCrate {
  CarriedCrate() {
    zyn::ConstructRigidbodyComponentArray();
    carrier.flags |= Instance::kPlayerFlag;
    carrier.rotation.z = 0.0f;  // facing (0, -1, 0)
    state = new Portable();
    zyn::GetOrCreateUserDataComponent(crate).Push(state);
    state->carrier = carrier.handle;
    state->carryState = Portable::kCarried;
    zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
    body.mass = 1.0f;
  }
  ~CarriedCrate() { zyn::ConstructRigidbodyComponentArray(); }
  uintptr_t Send(uint32_t id, uintptr_t argument = 0) { return zyn::PortableMessageHandler(&crate, {id, argument}); }

  ::test::GearScene scene;
  Instance& carrier = scene.family.world.Add(1);
  Instance& crate = scene.family.world.Add(2);
  Portable* state = nullptr;
  PhysicsBody body = {};
};

}  // namespace test

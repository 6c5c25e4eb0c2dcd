#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/vehicles/Bike.h"

namespace zyn {

namespace {

// The casts that find the wheels' ground: the static world and bodies.
constexpr uint32_t kWheelCastFlags = 0x0024108B;
// Faster than this (forward, per frame) a touching wheel asks its owner query 7.
constexpr float kGroundQuerySpeed = 3.0f;
constexpr uint32_t kGroundQuery = 7;

/// A wheel cast's filter and its argument; the chassis's own shapes never hold a wheel.
struct WheelPick {
  VehicleContactFilter filter;
  uintptr_t argument;
  const PhysicsBody* chassis;
};

const PhysicsShape* ShapeOf(const CollisionGeomEntry* entry) {
  return entry != nullptr ? static_cast<const PhysicsShape*>(entry->owner) : nullptr;
}

bool PickWheelGround(const CollisionGeomEntry& entry, void* word) {
  const auto* pick = static_cast<const WheelPick*>(word);
  const PhysicsShape* shape = ShapeOf(&entry);
  if (shape != nullptr && shape->body == pick->chassis) return false;
  return pick->filter == nullptr || pick->filter(shape, pick->argument);
}

PhysicsBody* BodyOf(const RayHit& hit) {
  const PhysicsShape* shape = ShapeOf(hit.entry);
  return shape != nullptr ? shape->body : nullptr;
}

/// The material the ground shows what touches it: a static triangle's material word, a
/// shape's user value.
uint32_t GroundMaterial(const RayHit& hit) {
  if (hit.kind == kRayHitStatic) return RayHitSurfacesSlot().Get().StaticFlags(hit);
  const ShapeUserRecord* record = GetShapeUserRecord(ShapeOf(hit.entry));
  return record != nullptr ? GetShapeUserValue(*record) : 0;
}

}  // namespace

Bike::WheelGround Bike::FindWheelGround(const VehicleWheel& wheel, const WheelDefinition& definition,
                                        const Vector3& attach, const Vector3& up, float reach) {
  const Vector3 end = phys::Sub(attach, phys::Scale(up, reach));
  WheelGround ground = {false, end, wheel.contactNormal, reach, nullptr};
  if (world == nullptr) return ground;
  CollisionWorld& collision = world->Collision();
  WheelPick first = {contactFilter, contactFilterArgument, chassis};
  RayHit ray = {};
  const bool rayHit = collision.RayCastPicking(kWheelCastFlags, attach, end, &ray, owner, nullptr,
                                               {&PickWheelGround, &first});
  WheelPick second = {secondContactFilter, secondFilterValue, chassis};
  RayHit swept = {};
  const GeomSphere sphere({}, wheel.radius);
  const bool sweepHit = wheel.radius > 0.0f && collision.RayCastPicking(kWheelCastFlags, attach, end, &swept, owner,
                                                                        &sphere, {&PickWheelGround, &second});
  ground.touches = rayHit || sweepHit;
  if (sweepHit) {
    // The wheel's centre stops where the sphere met the ground; the ground lies a radius below it.
    ground.point = swept.point;
    ground.normal = swept.normal;
    ground.height = swept.fraction * reach + wheel.radius;
    ground.body = BodyOf(swept);
    if (owner != nullptr && (definition.flags & WheelDefinition::kSteered) != 0) {
      if (CollideComponent* collide = FindCollideComponent(owner)) collide->lastMaterial = GroundMaterial(swept);
    }
    if (owner != nullptr && ((flags & kDonutAnchored) != 0 || forwardSpeed > kGroundQuerySpeed)) {
      Instance::Query(owner, kGroundQuery);
    }
  } else if (rayHit) {
    ground.point = ray.point;
    ground.normal = ray.normal;
    ground.height = ray.fraction * reach;
    ground.body = BodyOf(ray);
  }
  return ground;
}

}  // namespace zyn

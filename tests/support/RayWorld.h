#pragma once
// The game's collision world for ray tests: a static floor at z = 0 facing up and boxes owned
// by instances (optionally naming a primitive record), put in force for the casts of game code
// for the fixture's lifetime. The dynamic filter honours the casts' ignored instance. Tests and
// fuzz targets share it.
//
//   ::test::RayWorld rays;
//   rays.AddBox({10, 0, 1, 0}, {1, 1, 1, 0}, &crate, rays.BoxPrimitive({.group = 3, .surface = 7}));
//   rays.Settle();
//   zyn::RayCastGameWorld(mask, from, to, &hit, nullptr);

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/support/CollisionDoubles.h"
#include "tests/support/StaticItemFixture.h"

namespace test {

/// The fields a ray reads of a primitive record.
struct RayPrimitiveFields {
  uint8_t group = 0;
  uint8_t subGroup = 0;
  uint8_t surface = 0;
  uint32_t userValue = 0;
};

class RayWorld {
 public:
  explicit RayWorld(float floorHalfSize = 200.0f) : world_({64, 8, 16}), doubles_(world_) {
    packer::StaticMeshSource mesh;
    const float s = floorHalfSize;
    mesh.vertices = {{-s, -s, 0.0f}, {s, -s, 0.0f}, {s, s, 0.0f}, {-s, s, 0.0f}};
    mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
    floor_ = std::make_unique<BasicStaticItemFixture<LowPlacedLayout>>(mesh);
    // The floor is built here and always valid; a refusal means the fixture itself is broken.
    if (!world_.AddStaticItem(floor_->item)) std::abort();
    world_.SetDynamicFilter(&RejectMarkedShapes);
    zyn::UseGameCollisionWorld(&world_);
  }
  ~RayWorld() {
    zyn::UseGameCollisionWorld(nullptr);
    for (uint8_t* record : records_) zyn::GameHeap().Free(record);
  }
  RayWorld(const RayWorld&) = delete;
  RayWorld& operator=(const RayWorld&) = delete;

  /// A primitive reference of `kind` (1, 5 or 10) over a record in a low block.
  const zyn::CollisionPrimRef* Primitive(uint8_t kind, const RayPrimitiveFields& fields) {
    struct At {
      uint32_t size, surface, group, subGroup, user;
    };
    const At at = kind == zyn::kPrimSphere  ? At{zyn::kSphereRecordSize, 2, 3, 4, 28}
                  : kind == zyn::kPrimBox   ? At{zyn::kBoxRecordSize, 50, 51, 52, 60}
                                            : At{zyn::kCapsuleRecordSize, 34, 35, 36, 48};
    auto* record = static_cast<uint8_t*>(zyn::GameHeap().Alloc(at.size, zyn::kMemMisc));
    std::memset(record, 0, at.size);
    record[at.surface] = fields.surface;
    record[at.group] = fields.group;
    record[at.subGroup] = fields.subGroup;
    std::memcpy(record + at.user, &fields.userValue, sizeof fields.userValue);
    records_.push_back(record);
    auto ref = std::make_unique<zyn::CollisionPrimRef>();
    *ref = {};
    ref->tag0 = zyn::CollisionPrimRef::kEnabledBit;
    ref->kindAndOwned = kind;
    ref->data = record;
    refs_.push_back(std::move(ref));
    return refs_.back().get();
  }

  /// A box shape of `owner` (null: a shape without user record) naming `primitive`.
  zyn::CollisionGeomEntry* AddBox(const zyn::Vector3& centre, const zyn::Vector3& halfExtents, zyn::Instance* owner,
                                  const zyn::CollisionPrimRef* primitive = nullptr) {
    zyn::CollisionGeomEntry* entry = doubles_.AddBox(centre, halfExtents, {0, 0, 0, 1}, owner);
    doubles_.SetPrimitive(entry, primitive);
    return entry;
  }
  zyn::CollisionGeomEntry* AddSphere(const zyn::Vector3& centre, float radius, zyn::Instance* owner,
                                     const zyn::CollisionPrimRef* primitive = nullptr) {
    zyn::CollisionGeomEntry* entry = doubles_.AddSphere(centre, radius, owner);
    doubles_.SetPrimitive(entry, primitive);
    return entry;
  }
  /// A capsule shape of `owner`; a short one stands in for a ball of its radius.
  zyn::CollisionGeomEntry* AddCapsule(const zyn::Vector3& centre, float radius, zyn::Instance* owner,
                                      const zyn::CollisionPrimRef* primitive = nullptr) {
    zyn::CollisionGeomEntry* entry = doubles_.AddCapsule(centre, radius, 0.1f, owner);
    doubles_.SetPrimitive(entry, primitive);
    return entry;
  }
  /// Files the shapes added since the last call with the broad phase.
  void Settle() { world_.GetBroadPhase().Update(); }

  zyn::CollisionWorld& world() { return world_; }
  const zyn::StaticCollisionItem& floor() const { return floor_->item; }

 private:
  zyn::CollisionWorld world_;
  InstanceDoubles doubles_;
  std::unique_ptr<BasicStaticItemFixture<LowPlacedLayout>> floor_;
  std::vector<uint8_t*> records_;
  std::vector<std::unique_ptr<zyn::CollisionPrimRef>> refs_;
};

}  // namespace test

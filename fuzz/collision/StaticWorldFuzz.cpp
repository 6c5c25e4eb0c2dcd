// Fuzzed static collision models (FuzzedCollisionModel.h) in a collision world: accepted
// models are added as a plain and a placed static item, the static tree is built, segments
// and swept spheres and boxes are cast through it, and spheres, capsules and boxes at the
// casts' end points are tested against both items' triangles. The bytes after the model give
// the end points (six floats each); a fixed set is used as well.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/collision/geometry/BoxTriangleTest.h"
#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/Geom.h"
#include "fuzz/collision/FuzzedCollisionModel.h"

namespace {

/// Casts the input may add.
constexpr size_t kMaxInputCasts = 16;
constexpr uint32_t kStaticCast = 0x3;
constexpr float kItemReach = 1e6f;

/// Contacts one mesh test may write.
constexpr uint32_t kContacts = 64;

void TouchMeshes(const zyn::StaticCollisionItem (&items)[2], const zyn::Vector3& start, const zyn::Vector3& end) {
  zyn::ContactHead contacts[kContacts];
  const zyn::Quaternion turn{0.0f, 0.38268343f, 0.0f, 0.92387953f};
  const zyn::Vector3 half{1.0f, 0.5f, 2.0f, 0.0f};
  const zyn::Aabb bounds{{start.x - 2.5f, start.y - 2.5f, start.z - 2.5f, 0.0f},
                         {start.x + 2.5f, start.y + 2.5f, start.z + 2.5f, 0.0f}};
  for (const zyn::StaticCollisionItem& item : items) {
    zyn::CollideSphereMesh(contacts, kContacts, start, 1.5f, item, 0xff);
    zyn::CollideCapsuleMesh(contacts, kContacts, start, end, 0.75f, item, 0xff);
    zyn::CollideBoxMesh(contacts, kContacts, start, turn, half, bounds, item, 0xff);
  }
}

void CastAll(zyn::CollisionWorld& world, const zyn::Vector3& start, const zyn::Vector3& end) {
  zyn::RayHit hit;
  world.RayCast(kStaticCast, start, end, &hit, nullptr, nullptr);
  zyn::GeomSphere ball({}, 0.5f);
  ball.position = start;
  world.RayCast(kStaticCast, start, end, &hit, nullptr, &ball);
  zyn::GeomBox box({0.5f, 0.25f, 1.0f, 0.0f});
  box.position = start;
  box.orientation = {0.0f, 0.38268343f, 0.0f, 0.92387953f};
  world.RayCast(kStaticCast, start, end, &hit, nullptr, &box);
}

bool Finite(const float* v, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzedCollisionModel fuzzed;
  if (!fuzzed.Read(data, size)) return 0;
  zyn::CollisionModel& model = fuzzed.model;
  zyn::CollisionWorld world({4, 4, 8});
  zyn::StaticCollisionItem items[2] = {};
  for (zyn::StaticCollisionItem& item : items) {
    item.placement.SetIdentity();
    item.boundsMinimum = {-kItemReach, -kItemReach, -kItemReach, 0.0f};
    item.boundsMaximum = {kItemReach, kItemReach, kItemReach, 0.0f};
    item.model = &model;
  }
  items[1].placement.FromQuaternionTranslation({0.0f, 0.0f, 0.38268343f, 0.92387953f}, {1.0f, 2.0f, 3.0f, 0.0f});
  items[1].flags = zyn::StaticCollisionItem::kTransformed | zyn::StaticCollisionItem::kMirrored;
  items[1].offset = {5.0f, 0.0f, -2.0f, 0.0f};
  // A refused model is never added, so nothing below reads it.
  if (!world.AddStaticItem(items[0])) return 0;
  world.AddStaticItem(items[1]);
  world.GetBroadPhase().Update();

  const zyn::Vector3 fixed[][2] = {
      {{0.0f, 0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, -100.0f, 0.0f}},
      {{-100.0f, 1.0f, 0.5f, 0.0f}, {100.0f, -1.0f, 0.25f, 0.0f}},
      {{3.0f, 3.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 3.0f, 0.0f}},
  };
  for (const auto& cast : fixed) {
    CastAll(world, cast[0], cast[1]);
    TouchMeshes(items, cast[0], cast[1]);
  }
  const uint8_t* at = data + fuzzed.consumed;
  size_t left = size - fuzzed.consumed;
  for (size_t n = 0; n < kMaxInputCasts && left >= 6 * sizeof(float); ++n, at += 6 * sizeof(float), left -= 6 * sizeof(float)) {
    float v[6];
    std::memcpy(v, at, sizeof v);
    if (!Finite(v, 6)) continue;
    CastAll(world, {v[0], v[1], v[2], 0.0f}, {v[3], v[4], v[5], 0.0f});
    TouchMeshes(items, {v[0], v[1], v[2], 0.0f}, {v[3], v[4], v[5], 0.0f});
  }
  world.RemoveStaticItem(items[1]);
  world.RemoveStaticItem(items[0]);
  return 0;
}

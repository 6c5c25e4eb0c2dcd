/*
 * Hands out numbered fire spheres from a fixed pool and answers overlap and segment queries on
 * them. The pool number is also the sphere's id in the spatial index, so creating, moving and
 * destroying a sphere update both sides. Queries take coarse box candidates from the index, then
 * run exact sphere tests on the pool's data. FirePool::Create has to run before spheres can be
 * made.
 */
#include "engine/instance/damage/FirePool.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/instance/damage/FireSphereIndex.h"
#include "engine/instance/damage/FlammableState.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// count equals the number of true entries in used; Create and Destroy change both together.
struct PoolStorage {
  std::array<FireSphere, FireSphere::kPoolCapacity> spheres{};
  std::array<bool, FireSphere::kPoolCapacity> used{};
  uint32_t count = 0;
};

std::unique_ptr<PoolStorage> g_firePool;

FireSphereIndex& FireIndex() { return FireSphereIndexSlot().Get(); }

void FileSphere(const FireSphere& sphere) { FireIndex().Insert(sphere.number, sphere.position, sphere.radius); }

// The fraction along start + t (end - start), t in [0, 1], where the segment enters the
// sphere; a start inside the sphere enters at 0. False when it never does.
bool SegmentEntersSphere(const Vector3& start, const Vector3& end, const FireSphere& sphere, float& t) {
  const Vector3 d = {end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
  const Vector3 f = {start.x - sphere.position.x, start.y - sphere.position.y, start.z - sphere.position.z, 0.0f};
  // Squared distance from start to centre less the squared radius: zero or below means the start
  // is in or on the sphere. It also serves as the constant term of the quadratic below.
  const float outside = Dot3(f, f) - sphere.radius * sphere.radius;
  if (outside <= 0.0f) {
    t = 0.0f;
    return true;
  }
  const float a = Dot3(d, d);
  // A segment of no length that starts outside cannot enter, and would divide by zero below.
  if (a == 0.0f) return false;
  const float b = 2.0f * Dot3(f, d);
  const float discriminant = b * b - 4.0f * a * outside;
  if (discriminant < 0.0f) return false;
  // The smaller root is the entry point. From x = 0 to 10 with a sphere of radius 1 at x = 5:
  // outside = 24, a = 100, b = -100, the discriminant is 400, and t = (100 - 20) / 200 = 0.4, so
  // entry is at x = 4. A sphere behind the start gives a negative t and is refused.
  t = (-b - std::sqrt(discriminant)) / (2.0f * a);
  return t >= 0.0f && t <= 1.0f;
}

}  // namespace

FireSphere* FireSphere::Create(Instance* instance, float radius, FlammableState* state) {
  if (g_firePool == nullptr || g_firePool->count == kPoolCapacity) return nullptr;
  // Takes the lowest free number. The search needs no bound because count below capacity
  // guarantees a free entry.
  uint32_t number = 0;
  while (g_firePool->used[number]) ++number;
  g_firePool->used[number] = true;
  ++g_firePool->count;
  FireSphere& sphere = g_firePool->spheres[number];
  // Clears what the previous user of this place left, such as flags; the fields set below must
  // therefore come after it.
  sphere = FireSphere{};
  sphere.number = number;
  sphere.radius = radius;
  sphere.owner = instance;
  sphere.enabled = true;
  if (instance != nullptr) sphere.position = instance->position;
  // The sphere owns the cell and Destroy frees it; the state it points to is only borrowed.
  sphere.userCell = new FireUserCell{state};
  FileSphere(sphere);
  return &sphere;
}

void FireSphere::Destroy(FireSphere* sphere) {
  // The used test makes a repeated Destroy harmless while the number is still free. After Create
  // reuses the number, an old pointer refers to the new sphere.
  if (sphere == nullptr || g_firePool == nullptr || !g_firePool->used[sphere->number]) return;
  delete sphere->userCell;
  sphere->userCell = nullptr;
  sphere->enabled = false;
  FireIndex().Remove(sphere->number);
  g_firePool->used[sphere->number] = false;
  --g_firePool->count;
}

void FireSphere::SetFlag4(FireSphere* sphere, bool on) {
  if (sphere == nullptr) return;
  sphere->flags = on ? static_cast<uint8_t>(sphere->flags | kFlag4) : static_cast<uint8_t>(sphere->flags & ~kFlag4);
}

// Move spheres through here: writing position directly would leave the old box in the index, and
// queries would look in the wrong place.
void FireSphere::SetPosition(FireSphere* sphere, const Vector3& position) {
  if (sphere == nullptr) return;
  sphere->position = position;
  FileSphere(*sphere);
}

uint32_t FireSphere::FindTouching(const FireSphere* sphere, int32_t n, FireSphere** out) {
  if (n <= 0 || sphere == nullptr || sphere->userCell == nullptr || g_firePool == nullptr) return 0;
  const Vector3& c = sphere->position;
  const float r = sphere->radius;
  // The queried sphere is filed too, so it can take one of these places itself.
  uint32_t candidates[kTouchingCandidates];
  const uint32_t found = FireIndex().QueryBox({c.x - r, c.y - r, c.z - r, 0.0f}, {c.x + r, c.y + r, c.z + r, 0.0f},
                                          candidates, kTouchingCandidates);
  uint32_t accepted = 0;
  for (uint32_t i = 0; i < found && accepted < static_cast<uint32_t>(n); ++i) {
    FireSphere& other = g_firePool->spheres[candidates[i]];
    // Spheres with the same state pointer do not count as touching, which keeps a fire from
    // finding its own spheres.
    if (&other == sphere || other.userCell == nullptr || other.userCell->state == sphere->userCell->state) continue;
    const Vector3 between = {other.position.x - c.x, other.position.y - c.y, other.position.z - c.z, 0.0f};
    const float reach = r + other.radius;
    // Compares squares to avoid a root, and exact contact counts: radii 1.5 and 2 reach 3.5, so a
    // squared distance of 12.25 is accepted.
    if (Dot3(between, between) <= reach * reach) out[accepted++] = &other;
  }
  return accepted;
}

// Spheres without a state pass whatever the flags. For the others, flags of 0 let none through,
// and both bits together let all through.
bool FireSpreadFilter(const FireSphere* sphere, const FireSweepContext* context) {
  if (sphere == nullptr || context == nullptr || sphere->userCell == nullptr || sphere->userCell->state == nullptr) {
    return true;
  }
  const bool burning = FlammableState::IsActive(sphere->userCell->state);
  const uint32_t wanted = burning ? kFireSweepBurning : kFireSweepNotBurning;
  return (context->flags & wanted) != 0;
}

void FirePool::Create() {
  g_firePool = std::make_unique<PoolStorage>();
  FireIndex().Clear();
}

void FirePool::Destroy() {
  if (g_firePool == nullptr) return;
  for (FireSphere& sphere : g_firePool->spheres) {
    // Places not yet handed out still carry number 0. They test used[0], which is already false
    // because sphere 0 is visited first.
    if (g_firePool->used[sphere.number]) FireSphere::Destroy(&sphere);
  }
  g_firePool.reset();
  FireIndex().Clear();
}

uint32_t FirePool::Count() { return g_firePool != nullptr ? g_firePool->count : 0; }

bool FirePool::Sweep(uint32_t flags, const Vector3& start, const Vector3& end, FireHitRecord& hit) {
  hit.kind = kFireNoHit;
  if (g_firePool == nullptr) return false;
  // Sorts the ends per axis, since a segment may run towards lower coordinates while the query
  // needs low <= high.
  const Vector3 low = {std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fmin(start.z, end.z), 0.0f};
  const Vector3 high = {std::fmax(start.x, end.x), std::fmax(start.y, end.y), std::fmax(start.z, end.z), 0.0f};
  uint32_t candidates[FireSphere::kPoolCapacity];
  const uint32_t found = FireIndex().QueryBox(low, high, candidates, FireSphere::kPoolCapacity);
  const FireSweepContext context{flags};
  FireSphere* first = nullptr;
  // Above the largest possible fraction of 1, so the first hit is accepted. On equal fractions the
  // earlier candidate stays.
  float firstT = 2.0f;
  for (uint32_t i = 0; i < found; ++i) {
    FireSphere& sphere = g_firePool->spheres[candidates[i]];
    float t = 0.0f;
    if (!sphere.enabled || !FireSpreadFilter(&sphere, &context)) continue;
    if (SegmentEntersSphere(start, end, sphere, t) && t < firstT) {
      first = &sphere;
      firstT = t;
    }
  }
  if (first == nullptr) return false;
  hit.position = {start.x + (end.x - start.x) * firstT, start.y + (end.y - start.y) * firstT,
                  start.z + (end.z - start.z) * firstT, 0.0f};
  hit.normal = {};
  // A sphere of zero radius keeps the zero normal instead of dividing by zero. When the segment
  // starts inside, the hit is the start itself and the normal is shorter than 1: at distance 1
  // from the centre of a radius 2 sphere its length is 0.5.
  if (first->radius > 0.0f) {
    const float inverse = 1.0f / first->radius;
    hit.normal = {(hit.position.x - first->position.x) * inverse, (hit.position.y - first->position.y) * inverse,
                  (hit.position.z - first->position.z) * inverse, 0.0f};
  }
  hit.geometryWords[0] = 0;
  hit.geometryWords[1] = 0;
  hit.kind = kFireHit;
  hit.zero[0] = 0;
  hit.zero[1] = 0;
  hit.sphere = first;
  return true;
}

void FirePool::Probe(uint32_t flags, FireProbe& probe) {
  FireHitRecord hit{};
  if (Sweep(flags, probe.start, probe.end, hit)) {
    probe.sphere = hit.sphere;
    if (hit.sphere->userCell == nullptr) return;
    probe.result = 1;
    probe.ownerSlot = hit.sphere->userCell->state != nullptr ? hit.sphere->userCell->state->OwnerSlot() : 0;
    // Overwrites the caller's end point with the hit, so set end again before reusing the probe. A
    // miss leaves end and hitMarker as they were.
    probe.end = hit.position;
    probe.direction = hit.normal;
    probe.hitMarker = -1;
    probe.clearedWord = 0;
    return;
  }
  probe.result = 0;
  probe.ownerSlot = 0;
  probe.sphere = nullptr;
  probe.direction = {};
  probe.clearedWord = 0;
}

}  // namespace zyn

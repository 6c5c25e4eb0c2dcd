#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"

namespace zyn {

namespace {

/// Air pressure on a face: 0.1 x |relative wind|^2 x area x cos^2.
constexpr float kFacePressure = 0.1f;
/// Sound parameters the wind sets on an owner's sound component.
constexpr uint32_t kSoundBodySpeed = 3;
constexpr uint32_t kSoundBodySpin = 4;
constexpr uint32_t kSoundWindForce = 10;
constexpr uint32_t kSoundWindSpeed = 11;
/// Owners with bit 0x40 of the high flag byte take no wind.
constexpr uint16_t kNoWindFlag = Instance::kCorpse;

// The wind as one body meets it: its direction and its pressure per unit of area.
struct BodyWind {
  Vector3 wind;
  Vector3 direction;  ///< unit, or zero when the wind has no direction
  float pressure;     ///< 0.1 x |wind - body velocity|^2
};

// One face's push: nothing when the wind blows against it.
Vector3 FaceForce(const BodyWind& w, const Vector3& normal, float area) {
  if (Dot3(w.wind, normal) < 0.0f) return Vector3{};
  const Vector3 n = phys::FastNormal(normal);
  const float c = w.direction.IsZero() ? -1.0f : -Dot3(w.direction, n);
  return phys::Scale(n, w.pressure * area * c * c);
}

// Returns the sum of the face forces.
Vector3 PushBox(PhysicsBody& body, const PhysicsShape& shape, const BodyWind& wind) {
  Vector3 at;
  Quaternion turn;
  shape.GetWorldPose(&at, &turn);
  const Vector3 h = phys::Scale(shape.collisionEntry->size, 0.5f);
  const float length = h.Length();
  Vector3 total{};
  if (!(length > 0.0f)) return total;
  const Vector3 u = phys::Scale(h, 1.0f / length);
  static constexpr int kAxisOrder[3] = {1, 2, 0};
  for (int axis : kAxisOrder) {
    Vector3 local{};
    float area = 0.0f;
    if (axis == 0) local.x = h.x, area = u.y * u.z;
    if (axis == 1) local.y = h.y, area = u.z * u.x;
    if (axis == 2) local.z = h.z, area = u.x * u.y;
    const Vector3 normal = QuaternionRotate(turn, local);
    for (const Vector3& face : {normal, phys::Neg(normal)}) {
      const Vector3 force = FaceForce(wind, face, area);
      if (force.IsZero()) continue;
      body.AddForceAtPoint(force, phys::Add(at, face));
      total = phys::Add(total, force);
    }
  }
  return total;
}

void PushCapsule(PhysicsBody& body, const PhysicsShape& shape, const Vector3& force) {
  Vector3 at;
  Quaternion turn;
  shape.GetWorldPose(&at, &turn);
  const Vector3 half = QuaternionRotate(turn, Vector3{0.0f, 0.0f, 0.5f * shape.collisionEntry->length, 0.0f});
  const Vector3 share = phys::Scale(force, 0.5f);
  body.AddForceAtPoint(share, phys::Add(at, half));
  body.AddForceAtPoint(share, phys::Sub(at, half));
}

// The wind's forces on every shape of the body; their sum (nothing for an owner that takes no
// wind, a body without a wind factor, or a wind too weak or not finite).
Vector3 PushWind(PhysicsBody& body, const Instance& owner, const Vector3& wind) {
  const float k = body.windFactor;
  Vector3 total{};
  if ((owner.flags & kNoWindFlag) != 0 || k == 0.0f || wind.IsNearZero() || !wind.IsFinite()) return total;
  if (body.IsAsleep()) body.Wake();
  const Vector3 force = phys::Scale(wind, k);
  const BodyWind faces{wind, wind.IsNormalizable() ? phys::FastNormal(wind) : Vector3{},
                       kFacePressure * phys::Sub(wind, body.linearVelocity).LengthSquared()};
  for (PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) {
    if (shape->collisionEntry == nullptr) continue;
    switch (shape->collisionEntry->type) {
      case kEntrySphere:
        body.AddForce(force);
        total = phys::Add(total, force);
        break;
      case kEntryCapsule:
        PushCapsule(body, *shape, force);
        total = phys::Add(total, force);
        break;
      case kEntryBox:
        total = phys::Add(total, PushBox(body, *shape, faces));
        break;
      default:
        break;
    }
  }
  return total;
}

}  // namespace

void MultibodyClient::ApplyWind() {
  if (!world_.IsInitialised()) return;
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  for (PhysicsBody* body = world_.ActiveBodies(); body != nullptr; body = body->next) {
    Instance* owner = static_cast<Instance*>(body->owner);
    if (owner == nullptr) continue;
    const Vector3 wind = links.WindAt(*owner, body->position);
    const bool sounds = links.SetSoundParameter(*owner, kSoundWindSpeed, wind.Length());
    if (sounds) {
      links.SetSoundParameter(*owner, kSoundBodySpeed, body->linearVelocity.Length());
      links.SetSoundParameter(*owner, kSoundBodySpin, body->angularVelocity.Length());
    }
    const Vector3 total = PushWind(*body, *owner, wind);
    if (sounds) links.SetSoundParameter(*owner, kSoundWindForce, total.Length());
  }
}

}  // namespace zyn

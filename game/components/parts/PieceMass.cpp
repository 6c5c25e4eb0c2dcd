/*
 * Sums and rescales the masses of a part list's bodies, and pushes a single piece's body. Setting
 * a total goes through one common factor, so the pieces keep their mass ratios. Pushes of one kind
 * are first weakened or strengthened by a factor read from the collision primitives behind the
 * body's shapes.
 */
#include "game/components/parts/PartList.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/parts/BodyMass.h"
#include "game/physics/collision/CollisionSet.h"

namespace zyn {

namespace {

constexpr uint32_t kMaterialScaledKind = 7;
constexpr float kPercentToFactor = 0.01f;

}  // namespace

float TotalPieceMass(const PartList& list) {
  float total = 0.0f;
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (const PhysicsBody* body = PieceBody(list.pieces[i])) total += body->mass;
  }
  return total;
}

void ScalePieceMasses(PartList& list, float factor) {
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (PhysicsBody* body = PieceBody(list.pieces[i])) ScaleBodyMass(*body, factor);
  }
}

void SetTotalPieceMass(PartList& list, float mass) {
  const float total = TotalPieceMass(list);
  // Pieces without mass have no ratios to keep.
  if (!(total > 0.0f)) return;
  ScalePieceMasses(list, mass / total);
}

float PieceMaterialFactor(const Instance& piece) {
  const PhysicsBody* body = PieceBody(&piece);
  float factor = 1.0f;
  bool found = false;
  for (const PhysicsShape* shape = body != nullptr ? body->shapes : nullptr; shape != nullptr;
       shape = shape->nextOnBody) {
    const ShapeUserRecord* record = GetShapeUserRecord(shape);
    int8_t strength = 0;
    uint8_t surface = 0;
    if (record == nullptr || record->primitive == nullptr ||
        !PrimitiveExplosionBytes(*record->primitive, &strength, &surface)) {
      continue;
    }
    const float value = static_cast<float>(strength) * kPercentToFactor;
    // The first value replaces the default 1 instead of being compared with it, so a lone strength
    // of 120 gives 1.2. Strengths 70 and 40 give 0.4, the smallest.
    factor = found ? std::min(factor, value) : value;
    found = true;
  }
  return factor;
}

void ApplyPieceImpulse(Instance& piece, const PieceImpulse& push) {
  PhysicsBody* body = PieceBody(&piece);
  if (body == nullptr) return;
  float scale = 1.0f;
  if (push.kind == kMaterialScaledKind) {
    scale = PieceMaterialFactor(piece);
    // Leaving before Wake lets a sleeping body sleep on when the material takes nothing of the
    // push.
    if (scale == 0.0f) return;
  }
  const auto scaled = [scale](const Vector3& v) { return Vector3{v.x * scale, v.y * scale, v.z * scale, 0.0f}; };
  const Vector3 impulse = scaled(push.impulse);
  const Vector3 force = scaled(push.force);
  const Vector3 torque = scaled(push.torque);
  if (impulse.IsNearZero() && force.IsNearZero() && torque.IsNearZero()) return;
  // A near-zero point stands for none given, and the push then acts at the body's position; a real
  // point that close to the world origin is treated the same way.
  const Vector3 point = push.point.IsNearZero() ? body->position : push.point;
  body->Wake();
  if (!impulse.IsNearZero()) body->ApplyImpulseAtPoint(impulse, point);
  if (!force.IsNearZero()) body->AddForceAtPoint(force, point);
  if (!torque.IsNearZero()) body->AddTorque(torque);
}

}  // namespace zyn

/*
 * Turns accessory descriptions into rigid bodies and swings each one about its bone with a single
 * velocity-constraint solve per step. Checking and set-up come first; from then on each update
 * reads a bone's matrix as the body's anchor, steps the body and writes its orientation back into
 * that matrix. The body carries the anchor of its last step, because the anchor's velocities are
 * differences between two steps.
 */
#include "engine/anim/layered/bones/HardAccessoryBody.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/log/Log.h"

namespace zyn {

namespace {

constexpr float kSolidSphere = 0.4f;   // inertia of a solid sphere: 0.4 m r^2
constexpr float kBandSlope = 2.0f;
constexpr float kBandFloor = 0.1f;
constexpr Quaternion kNoTurnQ = {0.0f, 0.0f, 0.0f, 1.0f};

Vector3 V(const float* f) { return {f[0], f[1], f[2], 0.0f}; }
Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 Scale(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }
float Lane(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetLane(Vector3* v, int i, float f) { (i == 0 ? v->x : (i == 1 ? v->y : v->z)) = f; }

Matrix Diagonal(float d) {
  Matrix m;
  m.SetIdentity();
  m.m[0][0] = m.m[1][1] = m.m[2][2] = d;
  return m;
}

bool Finite3(const float* f) { return std::isfinite(f[0]) && std::isfinite(f[1]) && std::isfinite(f[2]); }

}  // namespace

const char* AccessoryCheckName(AccessoryCheck check) {
  switch (check) {
    case AccessoryCheck::kGood: return "good";
    case AccessoryCheck::kOutside: return "the descriptions lie outside the data";
    case AccessoryCheck::kBadBone: return "a bone outside the skeleton";
    case AccessoryCheck::kNoMass: return "a mass or radius of 0";
    case AccessoryCheck::kBadNumber: return "a value that is no number";
  }
  return "unknown";
}

AccessoryCheck CheckHardAccessories(const HardAccessoryDescription* d, uint32_t count, const AnimDataExtent& data,
                                    uint32_t boneCount) {
  // The 64-bit product is compared first, so the size handed to Holds cannot have wrapped where
  // size_t has 32 bits; three descriptions need 216 bytes. A count of 0 passes without d being
  // read.
  if (count != 0 && (uint64_t{count} * sizeof(HardAccessoryDescription) > data.end - data.begin ||
                     !data.Holds(d, count * sizeof(HardAccessoryDescription)))) {
    return AccessoryCheck::kOutside;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const HardAccessoryDescription& a = d[i];
    if (a.bone < 0 || static_cast<uint32_t>(a.bone) >= boneCount) return AccessoryCheck::kBadBone;
    // Finiteness comes before the mass test, because an infinite mass would pass as above 0 and
    // give an inverse mass of 0.
    const float scalars[] = {a.correction, a.kept, a.mass, a.radius, a.linearDamping, a.angularDamping,
                             a.verticalAcceleration};
    for (float f : scalars) {
      if (!std::isfinite(f)) return AccessoryCheck::kBadNumber;
    }
    if (!Finite3(a.minimumRotation) || !Finite3(a.maximumRotation) || !Finite3(a.attachOffset)) {
      return AccessoryCheck::kBadNumber;
    }
    if (!(a.mass > 0.0f) || !(a.radius > 0.0f)) return AccessoryCheck::kNoMass;
  }
  return AccessoryCheck::kGood;
}

Matrix Skew(const Vector3& v) {
  Matrix m;
  m.SetRows({0.0f, v.z, -v.y, 0.0f}, {-v.z, 0.0f, v.x, 0.0f}, {v.y, -v.x, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
  return m;
}

void SetUpHardAccessories(const HardAccessoryDescription* descriptions, uint32_t count, const Matrix* matrices,
                          uint32_t boneCount, std::vector<HardAccessoryBody>* bodies) {
  bodies->clear();
  for (uint32_t i = 0; i < count; ++i) {
    const HardAccessoryDescription& d = descriptions[i];
    // Skips only this description, so a body's index can differ from its description's. Written as
    // !(x > 0), the tests also catch NaN, and the divisions below need both values above 0.
    if (d.bone < 0 || static_cast<uint32_t>(d.bone) >= boneCount || !(d.mass > 0.0f) || !(d.radius > 0.0f)) {
      Log("HardAccessory: body %u (bone %d, mass %g, radius %g) refused", i, d.bone, d.mass, d.radius);
      continue;
    }
    HardAccessoryBody b = {};
    b.anchorOrientation = b.previousAnchorOrientation = b.orientation = kNoTurnQ;
    b.anchorPosition = b.previousAnchorPosition = matrices[d.bone].GetTranslation();
    b.anchorPosition.w = b.previousAnchorPosition.w = 0.0f;
    b.attachOffset = V(d.attachOffset);
    b.position = Add(b.anchorPosition, b.attachOffset);
    b.mass = d.mass;
    b.inverseMass = 1.0f / d.mass;
    // Mass 2 and radius 0.5 give 0.4 * 2 * 0.25 = 0.2, and an inverse of 5. A sphere's inertia is
    // equal about all axes, so neither matrix has to turn with the body.
    const float inertia = kSolidSphere * d.mass * d.radius * d.radius;
    b.inertia = Diagonal(inertia);
    b.inverseInertia = Diagonal(1.0f / inertia);
    b.acceleration = {0.0f, 0.0f, d.verticalAcceleration, 0.0f};
    b.minimumRotation = V(d.minimumRotation);
    b.maximumRotation = V(d.maximumRotation);
    b.correction = d.correction;
    b.kept = d.kept;
    b.linearDamping = d.linearDamping;
    b.angularDamping = d.angularDamping;
    b.bone = d.bone;
    bodies->push_back(b);
  }
}

void StepHardAccessory(HardAccessoryBody* b, float dt) {
  if (!(dt > 0.0f)) return;   // no time, no step (the velocities divide by it)
  // Damping multiplies once per call whatever dt is, so the step rate changes how strongly it
  // acts; the acceleration does scale with dt.
  b->velocity = Scale(Add(b->velocity, Scale(b->acceleration, dt)), b->linearDamping);
  b->angularVelocity = Scale(b->angularVelocity, b->angularDamping);
  const Vector3 r = QuaternionRotate(b->orientation, b->attachOffset);

  b->anchorVelocity = Scale(Sub(b->anchorPosition, b->previousAnchorPosition), 1.0f / dt);
  b->previousAnchorPosition = b->anchorPosition;
  // Both names refer into the body, so the previous orientation may be overwritten only after the
  // rate is taken. The spin is 2 * dq/dt * conjugate(q), with the 2 folded into s.
  const Quaternion& qa = b->anchorOrientation;
  const Quaternion& qp = b->previousAnchorOrientation;
  const float s = 2.0f / dt;
  const Quaternion rate = {(qa.x - qp.x) * s, (qa.y - qp.y) * s, (qa.z - qp.z) * s, (qa.w - qp.w) * s};
  Quaternion conjugate, spin;
  QuaternionConjugate(&conjugate, qa);
  QuaternionMultiply(&spin, rate, conjugate);
  b->anchorAngularVelocity = {spin.x, spin.y, spin.z, 0.0f};
  b->previousAnchorOrientation = qa;

  const Vector3 relativeVelocity = Sub(Add(Cross(b->angularVelocity, r), b->velocity), b->anchorVelocity);
  const Vector3 relativeSpin = Sub(b->anchorAngularVelocity, b->angularVelocity);
  Quaternion relative;
  QuaternionMultiply(&relative, b->orientation, conjugate);
  const Vector3 theta = QuaternionToRotationVector(relative);

  // About x the turning impulse is held within a band that grows with the relative spin: 0.2 gives
  // 2 * 0.2 + 0.1 = 0.5. About y and z both bounds start at 0, so the body swings freely there
  // inside its limits.
  const float band = kBandSlope * std::fabs(relativeSpin.x) + kBandFloor;
  Vector3 lower = {-band, 0.0f, 0.0f, 0.0f};
  Vector3 upper = {band, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    // Past a limit, the bound towards the allowed range opens fully, so a correction of any size
    // can turn the body back; the opposite bound stays as it was.
    if (Lane(theta, i) > Lane(b->maximumRotation, i)) SetLane(&lower, i, -FLT_MAX);
    else if (Lane(theta, i) < Lane(b->minimumRotation, i)) SetLane(&upper, i, FLT_MAX);
  }

  const Vector3 error = Sub(Add(b->position, r), b->anchorPosition);
  const Vector3 impulse = Scale(Add(relativeVelocity, Scale(error, b->correction)), -b->mass);
  b->velocity = Add(b->velocity, Scale(impulse, b->inverseMass));
  const Vector3 moment = TransformVector(impulse, Skew(r));
  // The clamp acts on what remains beside the linear impulse's moment, which is added back
  // afterwards. Unclamped, the body takes on the anchor's spin; with both bounds 0, only the
  // moment turns it.
  const Vector3 wanted = Sub(TransformVector(relativeSpin, b->inertia), moment);
  Vector3 angular;
  for (int i = 0; i < 3; ++i) {
    SetLane(&angular, i, std::clamp(Lane(wanted, i), Lane(lower, i), Lane(upper, i)) + Lane(moment, i));
  }
  angular.w = 0.0f;
  b->angularVelocity = Add(b->angularVelocity, TransformVector(angular, b->inverseInertia));

  b->position = Add(b->position, Scale(b->velocity, dt));
  const Quaternion half = {0.5f * b->angularVelocity.x, 0.5f * b->angularVelocity.y, 0.5f * b->angularVelocity.z, 0.0f};
  Quaternion turn;
  QuaternionMultiply(&turn, half, b->orientation);
  Quaternion q = {b->orientation.x + dt * turn.x, b->orientation.y + dt * turn.y, b->orientation.z + dt * turn.z,
                  b->orientation.w + dt * turn.w};
  // Adding dt times the rate leaves the quaternion slightly off unit length, which would build up
  // over the steps.
  q.Normalize();
  b->orientation = q;
  // r still belongs to the orientation before this turn, so the next step's error holds both the
  // anchor's move and the offset's turn since.
  b->position = Sub(b->anchorPosition, r);
}

// Bodies run in list order on the same matrices, so a second body on a bone takes its anchor from
// what the first one wrote.
void UpdateHardAccessories(std::vector<HardAccessoryBody>* bodies, Matrix* matrices, uint32_t boneCount, float dt) {
  for (HardAccessoryBody& b : *bodies) {
    if (b.bone < 0 || static_cast<uint32_t>(b.bone) >= boneCount) continue;
    Matrix& bone = matrices[b.bone];
    b.anchorPosition = bone.GetTranslation();
    b.anchorPosition.w = 0.0f;
    b.anchorOrientation.FromMatrix(bone);
    // The first update makes the previous anchor equal to the current one. Without this, the
    // change since set-up would count as one frame's motion: 1 unit at dt 0.02 is a speed of 50.
    if (!(b.flags & kAccessoryPlaced)) {
      b.previousAnchorPosition = b.anchorPosition;
      b.previousAnchorOrientation = b.anchorOrientation;
      b.flags |= kAccessoryPlaced;
    }
    StepHardAccessory(&b, dt);
    // The bone keeps its place and takes only the body's rotation, even when dt was 0 and the step
    // did nothing.
    bone.FromQuaternionTranslation(b.orientation, b.anchorPosition);
  }
}

}  // namespace zyn

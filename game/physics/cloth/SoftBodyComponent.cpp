/*
 * Turns pairs of skeleton bones as damped springs about their rest orientation.
 * ValidateSoftBodyDef checks a definition by itself; Build checks it against the owner's skeleton
 * and makes a state for each link, and until that succeeds Step and SnapToPose do nothing. Step
 * reads the skeleton's world matrices and writes bones A and B back in place, so later links see
 * what earlier ones wrote. The states point into the definition, which must outlive the
 * component's use of it.
 */
#include "game/physics/cloth/SoftBodyComponent.h"

#include <cmath>

#include "engine/core/math/MatrixInverse.h"
#include "platform/processor/PortableMath.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"

// MatrixMultiply(out, a, b) applies b first, then a.

namespace zyn {
namespace {

/// Seconds per frame unit.
constexpr float kSoftSecondsPerFrame = FrameTimeScale::kSecondsPerFrame;
constexpr Quaternion kSoftIdentity{0.0f, 0.0f, 0.0f, 1.0f};

// Borrowed pointers into the owner's skeleton, `count` bones long. Only the world matrices are
// writable, and Step changes the pose through them.
struct SkeletonView {
  const Matrix* rest = nullptr;
  const int32_t* parents = nullptr;
  Matrix* world = nullptr;
  uint32_t count = 0;
};

bool GetSkeleton(Instance& owner, SkeletonView* view) {
  return SoftBodyPartsSlot().Get().Skeleton(owner, &view->rest, &view->parents, &view->world, &view->count);
}

// The translation is in row 3 of the matrix.
Vector3 Position(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// The 3 x 3 rotation of a matrix only (translation cleared).
Matrix RotationOf(const Matrix& m) {
  Matrix r = m;
  r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
  r.m[3][3] = 1.0f;
  r.m[0][3] = r.m[1][3] = r.m[2][3] = 0.0f;
  return r;
}

// The rotation of q limited to maxAngle about the same axis.
Quaternion LimitAngle(const Quaternion& q, float maxAngle) {
  // q and -q are the same rotation; the one with w >= 0 turns by at most 180 degrees. A w of -0.5
  // would read as 240 degrees, and negated it reads as 120.
  const Quaternion p = q.w < 0.0f ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
  // Rounding can lift w just above 1, where acos would give NaN.
  const float w = p.w > 1.0f ? 1.0f : p.w;
  const float angle = 2.0f * std::acos(w);
  if (!(angle > maxAngle)) return p;
  const float s = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  if (!(s > 0.0f)) return kSoftIdentity;
  const float half = 0.5f * maxAngle;
  // Rescales the axis part so that the result has unit length again. A 90 degree turn about z
  // limited to 60 becomes (0, 0, 0.5, 0.866).
  const float k = zyn::Sin(half) / s;
  return {p.x * k, p.y * k, p.z * k, zyn::Cos(half)};
}

bool FiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

ServiceSlot<SoftBodyParts>& SoftBodyPartsSlot() {
  static LeastSoftBodyParts least;
  static ServiceSlot<SoftBodyParts> slot(least);
  return slot;
}

// Counts and null tables are tested before the loops that read through them. `why` is written only
// on failure.
bool ValidateSoftBodyDef(const SoftBodyDef& def, const char** why) {
  const auto fail = [why](const char* text) {
    *why = text;
    return false;
  };
  if (def.groupCount < 0 || def.groupCount > kMaxSoftBodyGroups || def.setCount < 0 ||
      def.setCount > kMaxSoftBodyGroups || def.scratchSize < 0 || def.scratchSize > kMaxSoftBodyScratch) {
    return fail("soft body: bad counts");
  }
  if ((def.groupCount > 0 && def.groups.Get() == nullptr) || (def.setCount > 0 && def.sets.Get() == nullptr)) {
    return fail("soft body: tables missing");
  }
  // A negative default set passes and means that no set is active, which Step and SnapToPose treat
  // as nothing to do. With no sets at all, only a negative value passes.
  if (def.defaultActiveSet >= def.setCount) return fail("soft body: default set outside the table");
  for (int32_t s = 0; s < def.setCount; ++s) {
    const SoftBodySetDef& set = def.sets.Get()[s];
    if (set.groupCount < 0 || set.groupCount > kMaxSoftBodyGroups || (set.groupCount > 0 && set.groups.Get() == nullptr)) {
      return fail("soft body: bad set");
    }
    for (int32_t g = 0; g < set.groupCount; ++g) {
      if (set.groups.Get()[g] < 0 || set.groups.Get()[g] >= def.groupCount) return fail("soft body: group index outside");
    }
  }
  for (int32_t g = 0; g < def.groupCount; ++g) {
    const SoftBodyGroupDef& group = def.groups.Get()[g];
    if (group.linkCount < 0 || group.linkCount > kMaxSoftBodyLinks || (group.linkCount > 0 && group.links.Get() == nullptr)) {
      return fail("soft body: bad group");
    }
    for (int32_t l = 0; l < group.linkCount; ++l) {
      const SoftBodyLinkDef& link = group.links.Get()[l];
      const float values[] = {link.inertiaFactor, link.omega, link.zeta, link.droop, link.baseCoupling,
                              link.maxAngularSpeed, link.maxAngle};
      for (float v : values) {
        if (!std::isfinite(v)) return fail("soft body: link value not finite");
      }
      // Only the sign can be judged here; the upper bound needs the skeleton and is tested in
      // Build.
      if (link.boneA < 0 || link.boneB < 0) return fail("soft body: negative bone");
    }
  }
  return true;
}

SoftBodyComponent::~SoftBodyComponent() {
  for (int32_t g = 0; g < groupCount; ++g) delete[] groups[g].links;
  delete[] groups;
  delete[] scratch;
}

// Everything that can be refused is tested before a field changes or memory is allocated, so a
// refused call leaves the component as it was. A second call after success is refused as well.
bool SoftBodyComponent::Build(const SoftBodyDef* def) {
  SkeletonView skeleton;
  if (def == nullptr || built || !GetSkeleton(*owner, &skeleton)) return false;
  for (int32_t g = 0; g < def->groupCount; ++g) {
    const SoftBodyGroupDef& group = def->groups.Get()[g];
    for (int32_t l = 0; l < group.linkCount; ++l) {
      const SoftBodyLinkDef& link = group.links.Get()[l];
      const auto a = static_cast<uint32_t>(link.boneA);
      // Bone A must have a parent, because Step builds its new matrix from the parent's. The casts
      // turn a negative index into a huge one, so one comparison covers both ends.
      if (a >= skeleton.count || static_cast<uint32_t>(link.boneB) >= skeleton.count || skeleton.parents[a] < 0 ||
          static_cast<uint32_t>(skeleton.parents[a]) >= skeleton.count) {
        return false;
      }
    }
  }
  def_ = def;
  built = 1;
  Quaternion q0 = owner->GetRotationQuaternion();
  Quaternion undo;
  QuaternionConjugate(&undo, q0);
  Matrix undoRotation;
  QuaternionToMatrix(&undoRotation, undo);
  activeSet = def->defaultActiveSet;
  groupCount = def->groupCount;
  groups = new SoftBodyGroupState[groupCount > 0 ? groupCount : 1];
  for (int32_t g = 0; g < groupCount; ++g) {
    const SoftBodyGroupDef& group = def->groups.Get()[g];
    groups[g].linkCount = group.linkCount;
    // The trailing parentheses zero the plain fields of the states, and at least one element is
    // allocated even for an empty group.
    groups[g].links = new SoftBodyLinkState[group.linkCount > 0 ? group.linkCount : 1]();
    for (int32_t l = 0; l < group.linkCount; ++l) {
      const SoftBodyLinkDef& link = group.links.Get()[l];
      SoftBodyLinkState& state = groups[g].links[l];
      state.def = &link;
      const Matrix& restA = skeleton.rest[link.boneA];
      const Matrix& restB = skeleton.rest[link.boneB];
      Matrix parentInverse;
      MatrixInverse(&parentInverse, skeleton.rest[skeleton.parents[link.boneA]]);
      Matrix relative;
      MatrixMultiply(&relative, parentInverse, restA);  // rest A, then out of the parent
      state.restOrientation.FromMatrix(relative);
      state.orientation = state.previousOrientation = state.restOrientation;
      state.angularVelocity = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
      // Bone B's world position now, as SnapToPose takes it: the first step sees no jump.
      state.lastEndPosition = Position(skeleton.world[link.boneB]);
      Matrix inverseA;
      MatrixInverse(&inverseA, restA);
      Matrix local;
      MatrixMultiply(&local, inverseA, restB);
      MatrixMultiply(&state.localB, undoRotation, local);
      // The link's length is measured in the current world pose, not in the rest matrices.
      const Vector3 span = Minus(Position(skeleton.world[link.boneB]), Position(skeleton.world[link.boneA]));
      const float restLength = std::sqrt(span.LengthSquared());
      // The inertia is the factor times the length squared: length 2 and factor 3 give 12, so 1/12
      // is stored. A zero length gives infinity, which Step looks for.
      state.inverseInertia = 1.0f / (restLength * (link.inertiaFactor * restLength));
    }
  }
  scratchSize = def->scratchSize;
  if (scratchSize > 0) scratch = new uint8_t[scratchSize]();
  return true;
}

// Makes the present pose the new starting point, so that the next Step sees neither end movement
// nor deflection left from before. It changes the link states only, not the skeleton.
void SoftBodyComponent::SnapToPose() {
  SkeletonView skeleton;
  if (!built || activeSet < 0 || !GetSkeleton(*owner, &skeleton)) return;
  const SoftBodySetDef& set = def_->sets.Get()[activeSet];
  for (int32_t i = 0; i < set.groupCount; ++i) {
    SoftBodyGroupState& group = groups[set.groups.Get()[i]];
    for (int32_t l = 0; l < group.linkCount; ++l) {
      SoftBodyLinkState& state = group.links[l];
      state.lastEndPosition = Position(skeleton.world[state.def->boneB]);
      state.angularVelocity = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
      state.previousOrientation = state.restOrientation;
    }
  }
}

void SoftBodyComponent::Step(float frameTime) {
  SkeletonView skeleton;
  if (!built || activeSet < 0 || !GetSkeleton(*owner, &skeleton)) return;
  // frameTime counts frames; the spring works in seconds.
  const float h = frameTime * kSoftSecondsPerFrame;
  const SoftBodySetDef& set = def_->sets.Get()[activeSet];
  for (int32_t i = 0; i < set.groupCount; ++i) {
    SoftBodyGroupState& group = groups[set.groups.Get()[i]];
    for (int32_t l = 0; l < group.linkCount; ++l) {
      SoftBodyLinkState& state = group.links[l];
      const SoftBodyLinkDef& link = *state.def;
      SoftBodyPartsSlot().Get().MarkDrawableRefresh(*owner);
      const Matrix parent = skeleton.world[skeleton.parents[link.boneA]];
      Matrix& boneA = skeleton.world[link.boneA];
      Matrix& boneB = skeleton.world[link.boneB];
      const Vector3 e = Minus(Position(boneB), Position(boneA));
      Quaternion undoRest;
      QuaternionConjugate(&undoRest, state.restOrientation);
      Quaternion r;
      // How far the link was turned away from rest after its last step; theta is the same turn as
      // a rotation vector, which the spring works against.
      QuaternionMultiply(&r, undoRest, state.previousOrientation);
      const float lengthSquared = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
      if (lengthSquared != 1.0f) r.Normalize();
      const Vector3 theta = QuaternionToRotationVector(r);
      // The torque of a vertical force at bone B with the span from A to B as its lever. A span of
      // (2, 0, 0) and a droop of -3 give (0, 6, 0).
      const Vector3 droopTorque = Cross(e, Vector3{0.0f, 0.0f, link.droop, 0.0f});
      const Vector3 motion = Minus(Position(boneB), state.lastEndPosition);
      // The torque from B's movement since the last step, directed so that the link lags behind
      // that movement.
      Vector3 baseTorque = Cross(motion, e);
      baseTorque = Vector3{baseTorque.x * link.baseCoupling, baseTorque.y * link.baseCoupling,
                           baseTorque.z * link.baseCoupling, 0.0f};
      // Stored before this step turns B and before the skip below, so even a skipped link keeps
      // its reference position current.
      state.lastEndPosition = Position(boneB);
      if (!std::isfinite(state.inverseInertia)) continue;  // a link of no length
      // The usual damped spring, with zeta 1 as critical damping. Omega 10 and zeta 0.5 give a
      // damping of -10 and a stiffness of 100.
      const float damping = -(2.0f * link.zeta * link.omega);
      const float stiffness = link.omega * link.omega;
      const float inertia = 1.0f / state.inverseInertia;
      const Vector3& w = state.angularVelocity;
      // The spring terms are multiplied by the inertia here and divided by it again through
      // `gain`, so only droop and base torque respond to the link's length and inertia factor.
      const Vector3 alpha{(damping * w.x - stiffness * theta.x) * inertia + droopTorque.x + baseTorque.x,
                          (damping * w.y - stiffness * theta.y) * inertia + droopTorque.y + baseTorque.y,
                          (damping * w.z - stiffness * theta.z) * inertia + droopTorque.z + baseTorque.z, 0.0f};
      const float gain = state.inverseInertia * h;
      // `w` refers to this same field, but the right side is worked out in full before the
      // assignment. The turn below uses the new velocity, which keeps the spring steadier than the
      // old one would.
      state.angularVelocity = Vector3{w.x + alpha.x * gain, w.y + alpha.y * gain, w.z + alpha.z * gain, 0.0f};
      const Quaternion spin{state.angularVelocity.x, state.angularVelocity.y, state.angularVelocity.z, 0.0f};
      Quaternion turn;
      QuaternionMultiply(&turn, r, spin);
      // Adds half the product of rotation and spin times h, the first-order step of a quaternion.
      // That changes its length, hence the Normalize.
      Quaternion p{r.x + turn.x * h * 0.5f, r.y + turn.y * h * 0.5f, r.z + turn.z * h * 0.5f, r.w + turn.w * h * 0.5f};
      p.Normalize();
      // The limit applies to the deviation from rest, before the rest orientation is put back in
      // front of it.
      p = LimitAngle(p, link.maxAngle);
      QuaternionMultiply(&state.orientation, state.restOrientation, p);
      Matrix turned;
      QuaternionToMatrix(&turned, state.orientation);
      Matrix rotated;
      // Only the parent's rotation is used. Bone A then gets its own position back, so the link
      // turns about A without moving it.
      MatrixMultiply(&rotated, RotationOf(parent), turned);
      rotated.SetTranslation(Position(boneA));
      rotated.m[3][3] = boneA.m[3][3];
      boneA = rotated;
      // B is carried rigidly by A's new matrix through the offset that Build stored.
      MatrixMultiply(&boneB, boneA, state.localB);
      state.previousOrientation = state.orientation;
      Vector3& v = state.angularVelocity;
      const float limit = link.maxAngularSpeed;
      // Each component is limited separately, after this step's turn, so the limit takes effect
      // from the next step on. NaN passes through these comparisons unchanged, which is why the
      // finite test follows.
      v.x = v.x < -limit ? -limit : (v.x > limit ? limit : v.x);
      v.y = v.y < -limit ? -limit : (v.y > limit ? limit : v.y);
      v.z = v.z < -limit ? -limit : (v.z > limit ? limit : v.z);
      if (!FiniteVector(v)) v = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    }
  }
}

}  // namespace zyn

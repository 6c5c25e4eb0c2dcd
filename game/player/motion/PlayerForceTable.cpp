/*
 * Holds the forces on the player and the arithmetic that turns them into movement. Setters fill
 * the slots; Integrate writes their sum into the motion record as acceleration and then calls
 * BallisticStep, which moves a position and updates the velocity. The velocity is read and written
 * in the frame named by bodyFrame_, so the accessors convert whenever the caller's frame differs.
 * Conversions use the instance's rotation at the moment of the call, so the same player-frame
 * force points elsewhere once she has turned.
 */
#include "game/player/motion/PlayerForceTable.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"

namespace zyn {

namespace {
// A forward or backward velocity of the player's frame is one beyond this.
constexpr float kDirectionEpsilon = 1.1920929e-7f;

bool WithinNearZero(float v) { return v > -kNearZeroLane && v < kNearZeroLane; }

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w}; }

// v by the transpose of the 3x3 part: a world vector into the frame's axes.
Vector3 ByTranspose(const Vector3& v, const Matrix& m) {
  // The transpose undoes the matrix because a pure rotation has perpendicular unit rows; a scaled
  // matrix would not be undone this way.
  return {v.x * m.m[0][0] + v.y * m.m[0][1] + v.z * m.m[0][2], v.x * m.m[1][0] + v.y * m.m[1][1] + v.z * m.m[1][2],
          v.x * m.m[2][0] + v.y * m.m[2][1] + v.z * m.m[2][2], 0.0f};
}
}  // namespace

// The limits have no default initializer, so they must be set here before a step reads them.
PlayerForceTable::PlayerForceTable(Instance* owner) : instance_(owner) {
  for (float& limit : speedLimits) limit = kNoLimit;
  ClearAll("Player Constructor");
}

BallisticComponent* PlayerForceTable::Record() const {
  return instance_ != nullptr ? static_cast<BallisticComponent*>(instance_->ballistic) : nullptr;
}

// Without an instance the identity makes both conversions leave x, y and z as they are.
void PlayerForceTable::PlayerFrame(Matrix* out) const {
  if (instance_ == nullptr) {
    out->SetIdentity();
    return;
  }
  MatrixFromEulerZYX(out, instance_->rotation);
}

// The vector and scale are stored even when the slot goes off: (0, 0, 0.00005) is kept, but its
// frame word becomes 0 and SumForces passes over it.
void PlayerForceTable::SetForce(uint32_t slot, uint32_t frame, float x, float y, float z, const char*, float scale) {
  if (slot >= kSlotCount) return;
  PlayerForceSlot& s = slots_[slot];
  s.vector.x = x;
  s.vector.y = y;
  s.vector.z = z;
  s.scale = scale;
  s.frame = WithinNearZero(x) && WithinNearZero(y) && WithinNearZero(z) ? kFrameOff : frame;
}

void PlayerForceTable::SetGravity(float z, const char* reason) {
  SetForce(kGravitySlot, kFrameWorld, 0.0f, 0.0f, z, reason, 1.0f);
}

void PlayerForceTable::ClearSlot(uint32_t slot, const char*) {
  if (slot >= kSlotCount) return;
  slots_[slot] = PlayerForceSlot{};
  bodyFrame_ = kFrameWorld;
}

void PlayerForceTable::ClearAll(const char* reason) {
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) ClearSlot(slot, reason);
}

Vector3 PlayerForceTable::ToWorld(const Vector3& v) const {
  Matrix frame;
  PlayerFrame(&frame);
  Vector3 out = TransformVector({v.x, v.y, v.z, 0.0f}, frame);
  out.w = 0.0f;
  return out;
}

Vector3 PlayerForceTable::ToPlayerFrame(const Vector3& v) const {
  Matrix frame;
  PlayerFrame(&frame);
  return ByTranspose(v, frame);
}

Vector3 PlayerForceTable::GetForce(uint32_t slot, uint32_t frame) const {
  if (slot >= kSlotCount) return {};
  const PlayerForceSlot& s = slots_[slot];
  if (s.frame == frame) return s.vector;
  if (frame == kFrameWorld) return ToWorld(s.vector);
  if (frame == kFramePlayer) return ToPlayerFrame(s.vector);
  return {};
}

// Off slots match neither test. With an unrotated player, world (0, 0, -1.79) and player-frame (0,
// -3, 0) add up to (0, -3, -1.79).
Vector3 PlayerForceTable::SumForces() const {
  Vector3 sum = {};
  for (const PlayerForceSlot& s : slots_) {
    if (s.frame == kFrameWorld) sum = Plus(sum, s.vector);
    if (s.frame == kFramePlayer) sum = Plus(sum, ToWorld(s.vector));
  }
  sum.w = 0.0f;
  return sum;
}

// The pointer returned leads into the motion record itself, so later steps change what it shows.
const Vector3* PlayerForceTable::SetBodyVelocity(const Vector3& velocity, uint32_t frame, const char*) {
  BallisticComponent* record = Record();
  if (record == nullptr) return nullptr;
  Vector3 v = velocity;
  if (frame != bodyFrame_) v = bodyFrame_ == kFramePlayer ? ToPlayerFrame(velocity) : ToWorld(velocity);
  record->velocity = {v.x, v.y, v.z, 0.0f};
  return &record->velocity;
}

void PlayerForceTable::SetBodyVelocityXYZ(uint32_t frame, float x, float y, float z, const char* reason) {
  SetBodyVelocity({x, y, z, 0.0f}, frame, reason);
}

void PlayerForceTable::SetGravityAndBodyVelocity(uint32_t frame, float gravityZ, float x, float y, float z,
                                                 const char* reason) {
  if (gravityZ != 0.0f) {
    SetGravity(gravityZ, reason);
  } else {
    slots_[kGravitySlot] = PlayerForceSlot{};
    bodyFrame_ = kFrameWorld;
  }
  // Comes last because the velocity is converted to the body frame, which the zero-gravity branch
  // has just set to world.
  SetBodyVelocity({x, y, z, 0.0f}, frame, reason);
}

Vector3 PlayerForceTable::GetBodyVelocity(uint32_t frame) const {
  const BallisticComponent* record = Record();
  if (record == nullptr || (frame != kFrameWorld && frame != kFramePlayer)) return {};
  if (frame == bodyFrame_) return record->velocity;
  return frame == kFrameWorld ? ToWorld(record->velocity) : ToPlayerFrame(record->velocity);
}

void PlayerForceTable::ConvertBodyFrame(uint32_t frame) {
  BallisticComponent* record = Record();
  if (record == nullptr || frame == bodyFrame_ || (frame != kFrameWorld && frame != kFramePlayer)) return;
  // All three vectors turn together so that the record never mixes frames.
  for (Vector3* v : {&record->velocity, &record->acceleration, &record->third})
    *v = frame == kFrameWorld ? ToWorld(*v) : ToPlayerFrame(*v);
}

// The order matters: the horizontal and vertical limits cut the starting velocity, the position
// moves, and only then do the backward, forward and sideways limits cut the velocity left for the
// next step.
void PlayerForceTable::BallisticStep(Vector3& position, float dt) {
  BallisticComponent* record = Record();
  if (record == nullptr) return;
  Vector3 v = record->velocity;
  const Vector3 dv = {dt * record->acceleration.x, dt * record->acceleration.y, dt * record->acceleration.z, 0.0f};
  const float h = speedLimits[kHorizontal];
  if (h >= 0.0f) {
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // A speed above a limit of zero or more is positive, so the division is sound. Scaling both
    // axes keeps the direction: (3, 4) under a limit of 2.5 becomes (1.5, 2).
    if (speed > h) {
      v.x *= h / speed;
      v.y *= h / speed;
    }
  }
  const float vertical = speedLimits[kVertical];
  if (vertical >= 0.0f && std::fabs(v.z) > vertical) v.z = v.z < 0.0f ? -vertical : vertical;

  // Constant acceleration over the step: with dt 2, v.z 10 and acceleration -1.79, dv.z is -3.58,
  // the move is 20 - 3.58 = 16.42 and the velocity left is 6.42.
  Vector3 d = {dt * v.x + 0.5f * dt * dv.x, dt * v.y + 0.5f * dt * dv.y, dt * v.z + 0.5f * dt * dv.z, 0.0f};
  if (bodyFrame_ == kFramePlayer) d = ToWorld(d);
  position = {position.x + d.x, position.y + d.y, position.z + d.z, position.w};

  Vector3 w = {v.x + dv.x, v.y + dv.y, v.z + dv.z, 0.0f};
  // The remaining limits are relative to where she faces, so a world velocity is turned into her
  // frame here and back after the clamps.
  if (bodyFrame_ == kFrameWorld) w = ToPlayerFrame(w);
  // In the player's frame y runs forward and x sideways.
  const float backward = speedLimits[kBackward];
  const float forward = speedLimits[kForward];
  const float sideways = speedLimits[kSideways];
  // Each clamp acts on its own sign of y, so backward and forward can have different limits: with
  // backward 0.5, a y of -2 becomes -0.5 while a y of 2 is untouched.
  if (backward >= 0.0f && w.y < kDirectionEpsilon && w.y < -backward) w.y = -backward;
  if (forward >= 0.0f && w.y > kDirectionEpsilon && w.y > forward) w.y = forward;
  if (sideways >= 0.0f) w.x = w.x < -sideways ? -sideways : (w.x > sideways ? sideways : w.x);
  if (bodyFrame_ == kFrameWorld) w = ToWorld(w);

  // Records the limits this step used, with -1 where there was none.
  record->third = {h, h, vertical, 0.0f};
  record->velocity = {w.x, w.y, w.z, 0.0f};
}

}  // namespace zyn

/*
 * Simulates a prop whose bones bend under wind, pushes and its own movement, each bone acting as a
 * damped spring in two axes. Init makes the touch sphere and the per-bone state. Push and
 * ApplyWind add to a bone's force, StepBone integrates and clears it, and WriteOutput turns the
 * bend into shader parameters. Update runs these in order, then handles sounds and events, and
 * puts the prop to sleep when it is undrawn or too far away. A failed Init sets broken, which
 * stops Update.
 */
#include "game/physics/components/BendieComponent.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/core/math/Matrix.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/random/Random.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/collision/ShapeGroupMasks.h"
#include "game/physics/collision/ShapeUserRecords.h"

namespace zyn {

namespace {

/// The touch sphere's collision group words, class and flags (0 while the prop sleeps).
constexpr uint32_t kTouchGroupWords[3] = {0x0040001Eu, 16u, 0u};
constexpr uint8_t kTouchClass = 7;
constexpr uint8_t kTouchAwake = 2;
constexpr uint8_t kTouchAsleep = 0;
/// Wind below this on every axis is none.
constexpr float kNoWind = 1.0f / 16384.0f;
// The gust phase wraps after two full turns, so the plain sine of the phase carries on smoothly
// across the wrap.
constexpr float kGustLimit = 12.566371f;  // 4 pi
constexpr float kTwoPi = 6.2831855f;
// Turns a time step counted in frames into seconds for the spring integration.
constexpr float kStepPerFrame = FrameTimeScale::kSecondsPerFrame;
/// A push direction needs more than this squared length across the prop.
constexpr float kLeastPushSquared = 1.1754944e-38f;
/// Parameters of the sway sound and of the owner's sound component.
constexpr float kSwayPerVelocity = 0.25f;
constexpr uint32_t kWindSoundParameter = 10;

Vector3 Rotate(const Quaternion& q, float x, float y, float z) { return QuaternionRotate(q, Vector3{x, y, z, 0.0f}); }

float PairLength(const BendPair& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Translation sits in the matrix's fourth row.
Vector3 BoneTranslation(const Matrix& m) { return Vector3{m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

void Fold(Vector3* low, Vector3* high, const Vector3& p) {
  *low = Vector3{std::min(low->x, p.x), std::min(low->y, p.y), std::min(low->z, p.z), 0.0f};
  *high = Vector3{std::max(high->x, p.x), std::max(high->y, p.y), std::max(high->z, p.z), 0.0f};
}

// Negating the vector part inverts the rotation for a unit quaternion only.
Quaternion TurnedBack(const Quaternion& q) { return Quaternion{-q.x, -q.y, -q.z, q.w}; }

}  // namespace

BendieComponent::~BendieComponent() {
  if (touchShape_ != nullptr) {
    // The owner record is reached through the shape, so it must be freed while the shape still
    // exists.
    FreeShapeUserRecord(touchShape_);
    if (PhysicsWorld* world = GetMultibodyClient().World()) world->FreeShape(touchShape_);
  }
  if (owner != nullptr) BendiePartsSlot().Get().StopSway(*owner);
  delete[] bones_;
  delete[] shaderParams_;
}

// The definition holds the centre in the prop's own space, so the result has to be recomputed
// whenever the owner moves; Update does so when the transform has changed.
Vector3 BendieComponent::TouchCentre() const {
  const Vector3 local{static_cast<float>(definition->touchCentre[0]), static_cast<float>(definition->touchCentre[1]),
                      static_cast<float>(definition->touchCentre[2]), 0.0f};
  Matrix world;
  world.SetIdentity();
  owner->GetWorldMatrix(world);
  return TransformPoint(local, world);
}

void BendieComponent::SetCollisionFlags(uint8_t flags) {
  if (touchShape_ != nullptr && touchShape_->collisionEntry != nullptr) touchShape_->collisionEntry->SetFlags(flags);
}

void BendieComponent::Init(Instance* ownerInstance, const BendieDef* def) {
  owner = ownerInstance;
  definition = def;
  BendieParts& parts = BendiePartsSlot().Get();
  // At least one element is allocated even for no bones, while the loops still run on the true
  // count.
  bones_ = new BendieBoneState[BoneCount() > 0 ? BoneCount() : 1];
  shaderParamCount_ = parts.ShaderParameterCount(*owner);
  shaderParams_ = new Vector3[shaderParamCount_ > 0 ? shaderParamCount_ : 1]();
  parts.StopSway(*owner);

  PhysicsWorld* world = GetMultibodyClient().World();
  touchShape_ = world != nullptr ? world->AllocShape() : nullptr;
  if (touchShape_ == nullptr) {
    // Update relies on this: past its broken test it uses touchShape_ without a null check.
    broken = 1;
    return;
  }
  touchShape_->SetSphere(static_cast<float>(def->touchRadius), TouchCentre());
  touchShape_->SetOwner(new ShapeUserRecord{owner, nullptr, nullptr, nullptr});
  // Both the masks and the flags are ignored on a shape without a collision entry, so they are set
  // after SetSphere has given the shape its geometry.
  SetShapeGroupMasks(touchShape_, kTouchGroupWords);
  touchShape_->collisionClass = kTouchClass;
  SetCollisionFlags(kTouchAwake);

  for (uint32_t i = 0; i < BoneCount(); ++i) {
    BendieBoneState& state = bones_[i];
    state.bone = def->bones.Get()[i].bone;
    // Random start values keep bones, and props placed side by side, from swaying in unison.
    state.gustScale = RandomFloatInRange(0.0f, 2.0f);
    state.gustPhase = RandomFloatInRange(0.0f, kTwoPi);
    if (!parts.BonePrimitive(*owner, state.bone, &state.primitive)) {
      // One bone without a primitive stops updates for the whole prop; the loop goes on so that
      // the remaining bones still get their state.
      broken = 1;
      continue;
    }
    const BendieBox& box = state.primitive;
    const Vector3 half{box.size.x * 0.5f, box.size.y * 0.5f, box.size.z * 0.5f, 0.0f};
    Fold(&state.boundsMin, &state.boundsMax,
         Rotate(box.orientation, box.centre.x - half.x, box.centre.y - half.y, box.centre.z - half.z));
    Fold(&state.boundsMin, &state.boundsMax,
         Rotate(box.orientation, box.centre.x + half.x, box.centre.y + half.y, box.centre.z + half.z));
    // Half the reciprocal of the size: a side of 0.5 gives 1, a side of 2 gives 0.25. The box
    // needs non-zero x and y sides.
    state.inverseSize = BendPair{1.0f / (2.0f * box.size.x), 1.0f / (2.0f * box.size.y)};
    Matrix bone;
    if (parts.BoneMatrix(*owner, state.bone, false, &bone)) state.rootPoint = TransformPoint(box.centre, bone);
  }
  parts.SetShaderParams(*owner, shaderParams_, shaderParamCount_);
}

void BendieComponent::ApplyWind(float dt) {
  wind = MultibodyInstanceLinksSlot().Get().WindAt(*owner, owner->position);
  // The weak wind is still stored, because UpdateSounds reads it afterwards; gust phases stand
  // still meanwhile.
  if (std::fabs(wind.x) < kNoWind && std::fabs(wind.y) < kNoWind && std::fabs(wind.z) < kNoWind) return;
  for (uint32_t i = 0; i < BoneCount(); ++i) {
    BendieBoneState& state = bones_[i];
    const BendieBoneDef& def = definition->bones.Get()[i];
    // This runs before StepBone, so the frame is the one stored by the bone's previous step.
    const Vector3 w = QuaternionRotate(state.frame, wind);
    float s = 1.0f;
    if (def.gustRate > 0.0f) {
      state.gustPhase += def.gustRate * dt;
      if (state.gustPhase > kGustLimit) {
        // Subtracting the limit, rather than resetting to 0, keeps the part of the step that went
        // past it.
        state.gustPhase -= kGustLimit;
        state.gustScale = RandomFloatInRange(0.0f, 2.0f);
      }
      // Both sines are shifted to 0..2, so the sum times 0.25 lies in 0..1. Scale 2 at phase pi/2
      // gives (1 + 2) * 0.25 = 0.75.
      s = ((zyn::Sin(state.gustScale * state.gustPhase) + 1.0f) + (zyn::Sin(state.gustPhase) + 1.0f)) * 0.25f;
    }
    // Wind loses its hold as the bone bends: a bend of (0.6, 0) leaves 0.64 of the strength, and a
    // full bend of length 1 leaves none.
    const float k = def.windStrength * s * (1.0f - (state.bend.x * state.bend.x + state.bend.y * state.bend.y));
    state.force.x += w.x * k;
    state.force.y += w.y * k;
  }
}

void BendieComponent::Update(const Vector3* player, float dt) {
  if (broken != 0 || owner == nullptr) return;
  BendieParts& parts = BendiePartsSlot().Get();
  // Without a player the distance stays 0, so the distance test cannot put the prop to sleep.
  float distance = 0.0f;
  if (player != nullptr) {
    const Vector3 d{owner->position.x - player->x, owner->position.y - player->y, owner->position.z - player->z, 0.0f};
    distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  if (!parts.IsDrawn(*owner) || (definition->activeDistance > 0.0f && distance > definition->activeDistance)) {
    // Flags are written just on the change between awake and asleep, not in each frame spent in
    // one state.
    if (sleeping == 0) {
      sleeping = 1;
      SetCollisionFlags(kTouchAsleep);
    }
    return;
  }
  if (sleeping != 0) {
    sleeping = 0;
    SetCollisionFlags(kTouchAwake);
  }
  // Wind must be added before the bones are stepped, since StepBone uses up the force and clears
  // it.
  ApplyWind(dt);
  if (parts.TransformChanged(*owner)) touchShape_->SetLocalPosition(TouchCentre());

  const float h = kStepPerFrame * dt;
  for (uint32_t i = 0; i < BoneCount(); ++i) StepBone(bones_[i], definition->bones.Get()[i], h);

  // Sounds come before touched is reset at the end, because UpdateSounds holds back the sway sound
  // after a push.
  if (definition->swaySound != 0 || definition->secondSound != 0) UpdateSounds();

  bool shaken = false;
  bool touchedPast = false;
  for (uint32_t i = 0; i < BoneCount(); ++i) {
    const float bent = PairLength(bones_[i].bend);
    shaken = shaken || bent > definition->bones.Get()[i].shakeThreshold;
    touchedPast = touchedPast || (touched != 0 && bent > definition->bones.Get()[i].touchThreshold);
  }
  // Results are gathered over the bones first, so an event runs at most once per update however
  // many bones pass their threshold.
  if (shaken) parts.RunFragmentEvent(*owner, kBendieShakeEvent);
  if (touchedPast) parts.RunFragmentEvent(*owner, kBendieTouchEvent);
  parts.SetShaderParams(*owner, shaderParams_, shaderParamCount_);
  touched = 0;  // a push counts until the frame that read it
}

void BendieComponent::StepBone(BendieBoneState& state, const BendieBoneDef& def, float h) {
  BendieParts& parts = BendiePartsSlot().Get();
  // The inverse of the owner's rotation takes world vectors into the prop's frame, where the bend
  // is measured.
  state.frame = TurnedBack(owner->GetRotationQuaternion());
  Matrix current, previous;
  BendPair m;
  if (parts.BoneMatrix(*owner, state.bone, false, &current)) {
    state.rootPoint = TransformPoint(state.primitive.centre, current);
    if (parts.BoneMatrix(*owner, state.bone, true, &previous)) {
      const Vector3 a = BoneTranslation(current);
      const Vector3 b = BoneTranslation(previous);
      // The bone's movement since its previous matrix, turned into the prop's frame; the z part is
      // dropped because bending has two axes.
      const Vector3 moved = QuaternionRotate(state.frame, Vector3{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f});
      m = BendPair{moved.x, moved.y};
    }
  }
  const BendPair u{state.inverseSize.x * m.x, state.inverseSize.y * m.y};
  const float c = def.baseCoupling;
  // Drags the bone along with its base: the force grows with the gap between the base's movement
  // and the bone's velocity, scaled by baseCoupling. A coupling of 0 switches this and the direct
  // corrections below off.
  state.force.x += (m.x - state.velocity.x) * def.mass * c;
  state.force.y += (m.y - state.velocity.y) * def.mass * c;
  state.velocity.x -= c * u.x;
  state.velocity.y -= c * u.y;
  state.bend.x += c * u.x * h;
  state.bend.y += c * u.y * h;

  const float omega = def.frequency;
  const float zeta = def.damping;
  // Damping opposes the velocity and the spring pulls the bend back to 0. With bend 0.5, no
  // velocity, frequency 4, mass 1 and h 0.1, the force is -8, the velocity becomes -0.8 and the
  // bend 0.5 - 0.08 - 0.04 = 0.38.
  state.force.x -= 2.0f * zeta * omega * state.velocity.x + omega * omega * state.bend.x;
  state.force.y -= 2.0f * zeta * omega * state.velocity.y + omega * omega * state.bend.y;
  state.acceleration = BendPair{state.force.x / def.mass, state.force.y / def.mass};
  // Velocity is updated first, and the bend then uses the new value.
  state.velocity.x += state.acceleration.x * h;
  state.velocity.y += state.acceleration.y * h;
  state.bend.x += state.velocity.x * h + 0.5f * state.acceleration.x * h * h;
  state.bend.y += state.velocity.y * h + 0.5f * state.acceleration.y * h * h;

  // Held at the edge, a bone loses only the velocity that would take it further out.
  for (auto [bend, velocity] : {std::pair{&state.bend.x, &state.velocity.x}, std::pair{&state.bend.y, &state.velocity.y}}) {
    if (*bend > 1.0f) {
      *bend = 1.0f;
      if (*velocity > 0.0f) *velocity = 0.0f;
    } else if (*bend < -1.0f) {
      *bend = -1.0f;
      if (*velocity < 0.0f) *velocity = 0.0f;
    }
  }
  const float squared = state.bend.x * state.bend.x + state.bend.y * state.bend.y;
  // The limits per axis still allow corners such as (1, 1); this brings them back to the unit
  // circle, here about (0.71, 0.71). ApplyWind depends on it, as a longer bend would turn its
  // factor negative.
  if (squared > 1.0f) {
    const float inverse = 1.0f / std::sqrt(squared);
    state.bend = BendPair{state.bend.x * inverse, state.bend.y * inverse};
  }
  // Wind and pushes add up between steps, so leaving the force in place would apply them again
  // next time.
  state.force = BendPair{};
  WriteOutput(state, def);
}

void BendieComponent::WriteOutput(BendieBoneState& state, const BendieBoneDef& def) {
  const float length = PairLength(state.bend);
  // Multiplying by the length makes this grow with the square of the bend while keeping its sign:
  // bend (0.5, 0) with gain 2 gives 0.5, and bend (-0.5, 0) gives -0.5.
  const BendPair q{length * state.bend.x * def.shearGain, length * state.bend.y * def.shearGain};
  // The extent's sign is opposite to the bend's, so a positive gain gives a shear of zero or below
  // for either direction. With bounds -1..1 and q.x 0.5, the shear is 0.5 / -2 = -0.25. The bounds
  // need a width on both axes.
  const float extentX = state.bend.x >= 0.0f ? state.boundsMin.x - state.boundsMax.x : state.boundsMax.x - state.boundsMin.x;
  const float extentY = state.bend.y >= 0.0f ? state.boundsMin.y - state.boundsMax.y : state.boundsMax.y - state.boundsMin.y;
  state.shear = BendPair{q.x / extentX, q.y / extentY};
  state.offset = BendPair{
      def.offsetGain * state.bend.x - 0.5f * q.x - 0.5f * (state.boundsMin.x + state.boundsMax.x) * state.shear.x,
      def.offsetGain * state.bend.y - 0.5f * q.y - 0.5f * (state.boundsMin.y + state.boundsMax.y) * state.shear.y};
  const Vector3 out{state.shear.x, state.shear.y, state.offset.x, state.offset.y};
  // The parameters are sized by the mesh, the index comes from the skeleton: check it.
  if (state.bone >= 0 && static_cast<uint32_t>(state.bone) < shaderParamCount_) shaderParams_[state.bone] = out;
  // Slot 0 is written on each bone's step, so after the loop in Update it holds the output of the
  // last bone.
  if (shaderParamCount_ > 0) shaderParams_[0] = out;
}

void BendieComponent::UpdateSounds() {
  float fastest = 0.0f;
  for (uint32_t i = 0; i < BoneCount(); ++i) {
    fastest = std::max({fastest, std::fabs(bones_[i].velocity.x), std::fabs(bones_[i].velocity.y)});
  }
  // The level reaches its ceiling of 1 at a velocity of 4 on one axis.
  const float r = std::min(kSwayPerVelocity * fastest, 1.0f);
  BendieParts& parts = BendiePartsSlot().Get();
  if (r > definition->swayThreshold && touched == 0) {
    parts.PlaySway(*owner, definition->swaySound, r);
    swayPlaying_ = true;
  } else if (swayPlaying_) {
    parts.StopSway(*owner);
    // The flag makes the stop call happen once, when the level drops or a push arrives, rather
    // than in each quiet frame.
    swayPlaying_ = false;
  }
  const float windSpeed = std::sqrt(wind.x * wind.x + wind.y * wind.y + wind.z * wind.z);
  MultibodyInstanceLinksSlot().Get().SetSoundParameter(*owner, kWindSoundParameter, windSpeed);
}

// Adds force without moving the bones; the next StepBone applies it. Several pushes before that
// add up, but touched keeps just the last value given.
void BendieComponent::Push(const Vector3& toucher, const Vector3& velocity, float scale, uint8_t touchedValue) {
  if (definition == nullptr || owner == nullptr) return;
  const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
  const Vector3 centre = TouchCentre();
  const float radius = static_cast<float>(definition->touchRadius);
  for (uint32_t i = 0; i < BoneCount(); ++i) {
    BendieBoneState& state = bones_[i];
    const BendieBoneDef& def = definition->bones.Get()[i];
    const Vector3 u{centre.x - toucher.x, centre.y - toucher.y, centre.z - toucher.z, 0.0f};
    // Height is left out, so a toucher directly above or below the centre counts as being at
    // distance 0.
    const float across = u.x * u.x + u.y * u.y;
    const float d = std::sqrt(across);
    const float t = 1.0f - static_cast<float>(def.pushFalloffPercent) * 0.01f;
    const float a = 1.0f - d / radius;
    // pushFalloffPercent is the share of force lost at the sphere's rim. With 40, the factor is 1
    // at the centre, 0.8 at half the radius and 0.6 at the rim, and it keeps falling beyond.
    const float factor = t + a * (1.0f - t);
    const bool aimed = std::isfinite(across) && across > kLeastPushSquared;
    // Points from the toucher to the centre, so the prop bends away. A toucher on the axis has no
    // direction and adds no force, which also avoids dividing by zero.
    const BendPair dir = aimed ? BendPair{u.x / d, u.y / d} : BendPair{};
    // Force is a quadratic in speed: base 1, factor 0.5 and squared factor 0.25 at speed 2 give 1
    // + 1 + 1 = 3 before scale and falloff.
    const float f = (def.pushSpeedFactor * speed + def.pushBase + def.pushSpeedSquaredFactor * speed * speed) * scale * factor;
    const Vector3 pushed = QuaternionRotate(state.frame, Vector3{state.inverseSize.x * dir.x * f,
                                                                 state.inverseSize.y * dir.y * f, 0.0f, 0.0f});
    state.force.x += pushed.x;
    state.force.y += pushed.y;
  }
  touched = touchedValue;
}

}  // namespace zyn

#include "game/components/projectiles/ProjectileRope.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RopeSim.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/components/RopeScene.h"

namespace zyn {

namespace {

// The flying line: 8 points per 100 units of length, the wiggle's size at no length and its
// twist from one point to the next.
constexpr float kRopeLinePointsPer = 8.0f;
constexpr float kRopeLinePointsLength = 100.0f;
constexpr float kRopeLineWiggle = 15.0f;
constexpr float kRopeLineTwist = kPi / 6.0f;
// The fall added to a rope's free holder end each frame.
constexpr Vector3 kRopeHeadFall = {0.0f, 0.0f, -10.0f, 0.0f};
constexpr float kFractionPerPercent = 0.01f;

// Main thread only, shared by every rope line.
float g_ropeLinePhase = 0.0f;

Instance* ResolveRopeHandle(const InstanceHandle& handle) { return handle.IsSet() ? GetInstance(handle) : nullptr; }

// The holder of the projectile's weapon, when the weapon resolves to an instance with a
// WeaponComponent and its holder resolves.
Instance* RopeWeaponHolder(const ProjectileComponent& projectile, bool* hasWeapon) {
  const WeaponComponent* weapon = FindWeaponComponent(ResolveRopeHandle(projectile.weapon));
  if (hasWeapon != nullptr) *hasWeapon = weapon != nullptr;
  return weapon != nullptr ? ResolveRopeHandle(weapon->holder) : nullptr;
}

bool IsPlayerInstance(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

// The world position of the holder's model segment the rope starts at; false when unreadable.
bool RopeStartPoint(Instance& holder, const ProjectileData& data, Vector3* out) {
  if (data.ropeSegment < INT16_MIN || data.ropeSegment > INT16_MAX) return false;
  Matrix segment;
  if (!FindInstanceSegmentMatrix(&holder, kSegmentModel, static_cast<int16_t>(data.ropeSegment), segment)) return false;
  *out = {segment.m[3][0], segment.m[3][1], segment.m[3][2], 0.0f};
  return true;
}

// A pinned particle's velocity from its move over one frame; a paused frame (no time) gives
// none instead of a division by zero.
Vector3 PinVelocity(const Vector3& now, const Vector3& before, float frameTime) {
  if (!(frameTime > 0.0f)) return {};
  const float perFrame = 1.0f / frameTime;
  return {(now.x - before.x) * perFrame, (now.y - before.y) * perFrame, (now.z - before.z) * perFrame, 0.0f};
}

// The shared last step of making the line or the simulation: the holder's variable is set and
// the projectile becomes the player's one active rope arrow. The older arrow lets go first: its
// release clears the same holder's variable, which must end true while this rope is out.
void ClaimRope(ProjectileComponent& projectile) {
  ProjectileNeighbours& neighbours = ProjectileNeighboursSlot().Get();
  Instance* shooter = ResolveRopeHandle(projectile.shooter);
  const bool player = shooter != nullptr && IsPlayerInstance(*shooter);
  if (player) {
    Instance* older = neighbours.ActiveRopeArrow(*shooter);
    if (older != nullptr && older != projectile.owner) {
      if (ProjectileComponent* arrow = FindProjectileComponent(older)) ReleaseProjectileRope(*arrow);
    }
  }
  if (Instance* holder = RopeWeaponHolder(projectile, nullptr))
    VariableRef::MakeInstanceVariable(*holder, kRopeArrowActiveVariable).SetBool(1);
  if (player && projectile.owner != nullptr) neighbours.SetActiveRopeArrow(*shooter, projectile.owner);
}

void ShowRopeLine(RopeSceneEntity& line) {
  RopeScene& scene = RopeSceneSlot().Get();
  scene.SetVisible(&line, true);
  scene.Refresh(&line);
}

// The line flies with the arrow: a straight run from the holder with a twisting wiggle that
// dies away toward the arrow.
void DrawFlyingRopeLine(ProjectileComponent& projectile, const Vector3& start) {
  static std::vector<Vector3> points(kMaxRopeLinePoints);  // main thread only; reused
  g_ropeLinePhase += kPi;
  if (g_ropeLinePhase > kTwoPi) g_ropeLinePhase -= kTwoPi;
  if (projectile.ropeLine == nullptr) return;
  Vector3 end = projectile.owner->position;
  if (const PhysicsBody* body = projectile.Body()) body->GetPosition(&end);
  const uint32_t count =
      BuildRopeLinePoints(start, end, projectile.data->maxDistance, g_ropeLinePhase, points.data(), kMaxRopeLinePoints);
  if (count == 0) return;
  ProjectileNeighboursSlot().Get().DrawRopePoints(*projectile.ropeLine, projectile.data->ropeParams, points.data(), count);
  ShowRopeLine(*projectile.ropeLine);
}

// The stuck arrow's rope: its ends follow the arrow and the holder's pins, the free particles
// fall and may be straightened toward the arrow, then one step.
void DriveRopeSim(ProjectileComponent& projectile, Instance& holder, float frameTime) {
  RopeSim& rope = *projectile.ropeSim;
  const Instance& owner = *projectile.owner;
  const int32_t count = rope.ParticleCount();
  rope.ClearDriven();
  if ((projectile.extraFlags & ProjectileComponent::kExtraRopeEndFollows) != 0 && count > 0)
    rope.DriveParticle(count - 1, owner.position, PinVelocity(owner.position, owner.previousPosition, frameTime));
  int32_t lastPinned = 0;
  for (RopePin& pin : projectile.ropePins) {
    Vector3 point = pin.lastPoint;
    ProjectileNeighboursSlot().Get().PlayerRopePinPoint(holder, pin.pinNumber, &point);
    const Vector3 velocity = PinVelocity(point, pin.lastPoint, frameTime);
    pin.lastPoint = point;
    rope.DriveParticle(pin.particle, point, velocity);
    if (pin.particle > lastPinned) lastPinned = pin.particle;
  }
  if (count > 0 && rope.Particle(0).driven == 0) rope.Particle(0).velocity += kRopeHeadFall;
  if ((projectile.extraFlags & ProjectileComponent::kExtraRopeStraighten) != 0 && lastPinned < count) {
    const Vector3 from = rope.Particle(lastPinned).position;
    const Vector3 span = {owner.position.x - from.x, owner.position.y - from.y, owner.position.z - from.z, 0.0f};
    const float length = rope.CurrentLength();
    const float strength = projectile.data->ropeStraighten;
    float along = 0.0f;
    // A rope folded onto one point has no length to share out along the line.
    for (int32_t j = lastPinned + 1; length > 0.0f && j <= count - 2; ++j) {
      RopeParticle& particle = rope.Particle(j);
      const Vector3& next = rope.Particle(j + 1).position;
      const Vector3 segment = {next.x - particle.position.x, next.y - particle.position.y,
                               next.z - particle.position.z, 0.0f};
      along += segment.Length() / length;
      particle.velocity.x += (from.x + along * span.x - particle.position.x) * strength;
      particle.velocity.y += (from.y + along * span.y - particle.position.y) * strength;
      particle.velocity.z += (from.z + along * span.z - particle.position.z) * strength;
    }
  }
  rope.Step(frameTime);
  if (projectile.ropeLine != nullptr) {
    ProjectileNeighboursSlot().Get().DrawRopeParticles(*projectile.ropeLine, projectile.data->ropeParams, rope);
    ShowRopeLine(*projectile.ropeLine);
  }
}

}  // namespace

void CreateProjectileRopeLine(ProjectileComponent& projectile, bool claim) {
  if (projectile.ropeLine != nullptr) return;
  projectile.ropeLine = RopeObject::CreateRopeRenderable(projectile.owner);
  if (projectile.ropeLine != nullptr) RopeSceneSlot().Get().SetVisible(projectile.ropeLine, false);
  bool hasWeapon = false;
  RopeWeaponHolder(projectile, &hasWeapon);
  if (claim && hasWeapon) ClaimRope(projectile);
}

bool CreateProjectileRope(ProjectileComponent& projectile, bool claim) {
  if (projectile.ropeSim != nullptr) return true;
  bool hasWeapon = false;
  Instance* holder = RopeWeaponHolder(projectile, &hasWeapon);
  if (!hasWeapon || projectile.owner == nullptr || projectile.data == nullptr) return false;
  const ProjectileData& data = *projectile.data;
  Vector3 velocity;
  projectile.owner->GetVelocity(velocity);
  const Vector3 endVelocity = {velocity.x * data.ropeVelocityPercent[0] * kFractionPerPercent,
                       velocity.y * data.ropeVelocityPercent[2] * kFractionPerPercent,
                       velocity.z * data.ropeVelocityPercent[1] * kFractionPerPercent, 0.0f};
  if (holder == nullptr) return false;
  if (IsPlayerInstance(*holder)) ProjectileNeighboursSlot().Get().RestartPlayerRope(*holder);
  Vector3 start;
  if (!RopeStartPoint(*holder, data, &start)) return false;
  constexpr uint8_t kDriven = 1;
  projectile.ropeSim = RopeSim::CreateFromDesc(data.ropeParams, kProjectileRopeParamBytes, start, Vector3{}, kDriven,
                                               projectile.owner->position, endVelocity, kDriven);
  if (projectile.ropeSim == nullptr) return false;
  projectile.ropePins.clear();
  projectile.extraFlags = static_cast<uint8_t>(
      (projectile.extraFlags & ~ProjectileComponent::kExtraRopeStraighten) | ProjectileComponent::kExtraRopeEndFollows);
  if (claim) ClaimRope(projectile);
  return true;
}

void ReleaseProjectileRope(ProjectileComponent& projectile) {
  if (projectile.ropeSim != nullptr) {
    projectile.ropeSim->Unlink();
    delete projectile.ropeSim;
    projectile.ropeSim = nullptr;
    Instance* holder = RopeWeaponHolder(projectile, nullptr);
    if (holder != nullptr && IsPlayerInstance(*holder)) ProjectileNeighboursSlot().Get().ClearPlayerRope(*holder);
  }
  if (projectile.ropeLine != nullptr) {
    RopeSceneSlot().Get().ReleaseEntity(projectile.ropeLine);
    projectile.ropeLine = nullptr;
  }
  // A player whose rope is now another arrow's keeps it out: a superseded arrow, or a plain
  // one, going away says nothing about that rope.
  Instance* shooter = ResolveRopeHandle(projectile.shooter);
  if (shooter == nullptr) return;
  Instance* active = IsPlayerInstance(*shooter) ? ProjectileNeighboursSlot().Get().ActiveRopeArrow(*shooter) : nullptr;
  if (active != nullptr && active != projectile.owner) return;
  VariableRef::MakeInstanceVariable(*shooter, kRopeArrowActiveVariable).SetBool(0);
}

void UpdateProjectileRopeLine(ProjectileComponent& projectile, float frameTime) {
  if (projectile.ropeLine == nullptr && projectile.ropeSim == nullptr) return;
  Instance* holder = RopeWeaponHolder(projectile, nullptr);
  if (holder == nullptr || projectile.owner == nullptr || projectile.data == nullptr) {
    ReleaseProjectileRope(projectile);
    return;
  }
  // A holder without the rope's segment keeps the rope at its own position.
  Vector3 start = holder->position;
  RopeStartPoint(*holder, *projectile.data, &start);
  if (projectile.state == ProjectileState::kFlying || projectile.state == ProjectileState::kReleased) {
    DrawFlyingRopeLine(projectile, start);
  } else if (projectile.ropeSim != nullptr) {
    DriveRopeSim(projectile, *holder, frameTime);
  }
  projectile.ropeAnchor = start;
}

void SetProjectileRopeFollow(ProjectileComponent& projectile, bool follows) {
  if (projectile.ropeSim == nullptr) return;
  if (follows)
    projectile.extraFlags |= ProjectileComponent::kExtraRopeEndFollows;
  else
    projectile.extraFlags &= static_cast<uint8_t>(~ProjectileComponent::kExtraRopeEndFollows);
}

void AddProjectileRopePin(ProjectileComponent& projectile, int32_t pinNumber, bool add) {
  Instance* holder = RopeWeaponHolder(projectile, nullptr);
  if (projectile.ropeSim == nullptr || holder == nullptr) return;
  std::vector<RopePin>& pins = projectile.ropePins;
  pins.erase(std::remove_if(pins.begin(), pins.end(), [&](const RopePin& pin) { return pin.pinNumber == pinNumber; }),
             pins.end());
  Vector3 point;
  if (!add || !ProjectileNeighboursSlot().Get().PlayerRopePinPoint(*holder, pinNumber, &point)) return;
  const RopeSim& rope = *projectile.ropeSim;
  int32_t nearest = -1;
  float best = 0.0f;
  for (int32_t i = 0; i < rope.ParticleCount(); ++i) {
    const Vector3& at = rope.Particle(i).position;
    const float d = Vector3{at.x - point.x, at.y - point.y, at.z - point.z, 0.0f}.LengthSquared();
    if (nearest < 0 || d < best) {
      nearest = i;
      best = d;
    }
  }
  if (nearest >= 0) pins.push_back({point, pinNumber, nearest});
}

uint32_t BuildRopeLinePoints(const Vector3& start, const Vector3& end, float maxDistance, float phase,
                             Vector3* points, uint32_t capacity) {
  if (!start.IsFinite() || !end.IsFinite() || capacity < 2) return 0;
  const Vector3 d = {end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
  const float length = d.Length();
  const float wanted = std::trunc(length * kRopeLinePointsPer / kRopeLinePointsLength + 2.0f);
  const uint32_t most = capacity < kMaxRopeLinePoints ? capacity : kMaxRopeLinePoints;
  const uint32_t n = wanted < static_cast<float>(most) ? static_cast<uint32_t>(wanted) : most;
  points[0] = start;
  points[n - 1] = end;
  if (n == 2) return n;
  const float inverse = 1.0f / std::sqrt(d.LengthSquared());
  const Vector3 u = {d.x * inverse, d.y * inverse, d.z * inverse, 0.0f};
  const Vector3 xAxis = {1.0f, 0.0f, 0.0f, 0.0f};
  const Vector3 zAxis = {0.0f, 0.0f, 1.0f, 0.0f};
  const Vector3 side =
      std::fabs(Dot3(u, xAxis)) <= std::fabs(Dot3(u, zAxis)) ? Cross(Cross(u, xAxis), u) : Cross(zAxis, u);
  const float step = length / static_cast<float>(n);
  // A line with no maximum distance is drawn straight.
  const float amplitude = maxDistance > 0.0f ? (1.0f - length / maxDistance) * kRopeLineWiggle : 0.0f;
  for (uint32_t i = 1; i + 1 < n; ++i) {
    Quaternion twist;
    twist.SetAxisAngle(u, static_cast<float>(i) * kRopeLineTwist + phase);
    const Vector3 wiggle = QuaternionRotate(twist, side);
    const float size = amplitude * static_cast<float>(n - i) / static_cast<float>(n - 1);
    const float along = static_cast<float>(i) * step;
    points[i] = {start.x + u.x * along + wiggle.x * size, start.y + u.y * along + wiggle.y * size,
                 start.z + u.z * along + wiggle.z * size, 0.0f};
  }
  return n;
}

float RopeLinePhase() { return g_ropeLinePhase; }

}  // namespace zyn

#include "game/player/melee/MeleeSweep.h"

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/events/FragmentCommands.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {
constexpr float kSweepRadiansPerDegree = 0.017453292f;
/// Entries of a candidate that keep it out of every sweep.
constexpr int16_t kEntryUnsweepable[] = {548, 550};
/// A player candidate of an NPC attacker: entry 475 (hers) refuses unless 476 (the attacker's)
/// allows; entry 502 (hers) refuses when 503 (the attacker's) is set.
constexpr int16_t kEntryGuarded = 475;
constexpr int16_t kEntryGuardBroken = 476;
constexpr int16_t kEntryShielded = 502;
constexpr int16_t kEntryShieldRespected = 503;
/// Data of the hit event a swept victim gets.
constexpr uintptr_t kHitEventData = 1;

/// The six values of a shape as the record lists them.
enum ShapeValue { kMinimum, kMaximum, kLowest, kHighest, kMinimumAngle, kMaximumAngle };

Vector3 ForwardOf(Instance& instance) {
  Matrix world;
  instance.GetWorldMatrix(world);
  return {-world.m[1][0], -world.m[1][1], -world.m[1][2], 0.0f};
}

/// The sweep direction of the kind; false for no direction.
bool SweepDirection(Instance& attacker, const MeleeAttack& attack, Instance* target, Vector3* out) {
  switch (attack.sweepDirectionKind) {
    case MeleeAttack::kSweepForward:
      *out = ForwardOf(attacker);
      return true;
    case MeleeAttack::kSweepStick: {
      if (MeleePlayerOf(&attacker) == nullptr) return false;
      const PlayerControlRecord magnitude = ReadControl(attacker, kControlStickMagnitude);
      if (NearlyEqual(magnitude.value, 0.0f)) {
        *out = ForwardOf(attacker);
      } else {
        *out = ReadControl(attacker, kControlMoveDirection).direction;
        out->z = 0.0f;
      }
      return true;
    }
    case MeleeAttack::kSweepTowardTarget:
      if (target == nullptr) {
        *out = ForwardOf(attacker);
        return true;
      }
      *out = target->position;
      out->SubAssign(attacker.position);
      out->z = 0.0f;
      out->w = 0.0f;
      // A target straight above or below has no ground direction: the sweep faces nowhere.
      if (out->IsNormalizable()) out->Normalize();
      return true;
    default:
      return false;
  }
}

float ShapeLerp(float first, float last, float s) { return first + s * (last - first); }

/// The shape's values from one of the attack's two shapes (the last when `last`).
void TakeShape(const MeleeAttack& attack, bool last, MeleeSweepShape* out) {
  const float* v = last ? attack.lastShape : attack.firstShape;
  const float* players = last ? attack.lastPlayerDistances : attack.firstPlayerDistances;
  out->npcMinimum = v[kMinimum];
  out->npcMaximum = v[kMaximum];
  out->lowest = v[kLowest];
  out->highest = v[kHighest];
  out->minimumAngle = v[kMinimumAngle] * kSweepRadiansPerDegree;
  out->maximumAngle = v[kMaximumAngle] * kSweepRadiansPerDegree;
  out->playerMinimum = attack.separatePlayerDistances != 0 ? players[0] : out->npcMinimum;
  out->playerMaximum = attack.separatePlayerDistances != 0 ? players[1] : out->npcMaximum;
}

/// The angle window at a frame of the interpolation, in radians.
void AnglesAt(const MeleeAttack& attack, float s, float* minimum, float* maximum) {
  *minimum = ShapeLerp(attack.firstShape[kMinimumAngle], attack.lastShape[kMinimumAngle], s) * kSweepRadiansPerDegree;
  *maximum = ShapeLerp(attack.firstShape[kMaximumAngle], attack.lastShape[kMaximumAngle], s) * kSweepRadiansPerDegree;
}

bool InsideAngleWindow(const MeleeAttack& attack, const MeleeSweepShape& shape, float a) {
  if (attack.outsideAngleWindow == 0) return shape.minimumAngle <= a && a <= shape.maximumAngle;
  return (-kPi <= a && a <= shape.minimumAngle) || (shape.maximumAngle <= a && a <= kPi);
}

/// The height range and the distance band taken wide enough for both kinds, compared squared
/// so that most candidates, outside it, cost no root. Made once a sweep.
struct SweepBand {
  Vector3 from;
  float lowest;
  float highest;
  bool reaches;           ///< the widest distance is not below 0
  float widestSquared;
  float nearestSquared;   ///< 0 when the band has no inner edge
};

SweepBand BandOf(const Vector3& from, const MeleeSweepShape& shape) {
  const float widest = shape.npcMaximum > shape.playerMaximum ? shape.npcMaximum : shape.playerMaximum;
  const float nearest = shape.npcMinimum < shape.playerMinimum ? shape.npcMinimum : shape.playerMinimum;
  return {from, from.z + shape.lowest, from.z + shape.highest, !(widest < 0.0f), widest * widest,
          nearest > 0.0f ? nearest * nearest : 0.0f};
}

inline bool InsideSweepBand(const SweepBand& band, const Vector3& at, float* distanceSquared) {
  if (at.z < band.lowest || at.z > band.highest) return false;
  const float dx = at.x - band.from.x;
  const float dy = at.y - band.from.y;
  const float dz = at.z - band.from.z;
  *distanceSquared = dx * dx + dy * dy + dz * dz;
  if (!band.reaches || *distanceSquared > band.widestSquared) return false;
  return !(*distanceSquared < band.nearestSquared);
}

/// GetInstance, inlined into the walk over every candidate.
inline Instance* ResolveCandidate(InstanceHandle handle) {
  return GetInstancePool().Get(MakeHandle(handle.slotIndex, handle.uniqueId));
}

bool ReadsTrue(Instance* character, int16_t entry) {
  uint8_t value = 0;
  ReadCharacterStateBool(character, entry, &value, false);
  return value != 0;
}

/// Step 9: the attacker's hit memory (and an NPC's rules on a player victim).
bool AdmittedByHitMemory(StateControl& control, Instance& attacker, Instance& victim, const MeleeAttack& attack) {
  const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
  const bool noDamage = attack.sweepWithoutDamage != 0;
  if (Player* player = MeleePlayerOf(&attacker)) {
    return player->melee.hitMemory.TryRegisterHit(&victim, attack.rehitMode, true, noDamage, attack.rehitDelay, now);
  }
  NpcMeleeState* npc = MeleeNpcOf(&attacker);
  if (npc == nullptr) return true;
  if (!npc->hitMemory.TryRegisterHit(&victim, attack.rehitMode, true, noDamage, attack.rehitDelay, now)) return false;
  if (MeleePlayerOf(&victim) != nullptr) {
    uint8_t allows = 0;
    if (ReadsTrue(&victim, kEntryGuarded) && !(control.GetPropertyBool(kEntryGuardBroken, &allows) && allows != 0)) {
      return false;
    }
    uint8_t respects = 0;
    if (ReadsTrue(&victim, kEntryShielded) && control.GetPropertyBool(kEntryShieldRespected, &respects) &&
        respects != 0) {
      return false;
    }
    RunFragmentCommands(attacker, attacker.objectData, attack.fragmentEventType, 0, nullptr, nullptr);
  }
  return true;
}
}  // namespace

void ComputeMeleeSweepShape(Instance* attacker, const MeleeAttack* attack, Instance* target, float previous,
                            float previousHeading, float progress, MeleeSweepShape* out) {
  *out = {};
  if (attacker == nullptr || attack == nullptr) return;
  if (!SweepDirection(*attacker, *attack, target, &out->direction)) out->direction = {};
  const int32_t first = attack->firstInterpolationFrame;
  const int32_t last = attack->lastInterpolationFrame;
  const float f = static_cast<float>(first);
  const float l = static_cast<float>(last);
  out->separatePlayers = attack->separatePlayerDistances != 0;
  const bool interpolate = attack->interpolateShape != 0;
  if (!interpolate || progress < f || progress > l || first == last) {
    // Equal frames leave nothing to interpolate over: their frame takes the last shape.
    TakeShape(*attack, interpolate && (progress > l || (first == last && progress == l)), out);
    return;
  }
  const float s = (progress - f) / static_cast<float>(last - first);
  MeleeSweepShape firstShape;
  MeleeSweepShape lastShape;
  TakeShape(*attack, false, &firstShape);
  TakeShape(*attack, true, &lastShape);
  out->npcMinimum = ShapeLerp(firstShape.npcMinimum, lastShape.npcMinimum, s);
  out->npcMaximum = ShapeLerp(firstShape.npcMaximum, lastShape.npcMaximum, s);
  out->lowest = ShapeLerp(firstShape.lowest, lastShape.lowest, s);
  out->highest = ShapeLerp(firstShape.highest, lastShape.highest, s);
  AnglesAt(*attack, s, &out->minimumAngle, &out->maximumAngle);
  out->playerMinimum = ShapeLerp(firstShape.playerMinimum, lastShape.playerMinimum, s);
  out->playerMaximum = ShapeLerp(firstShape.playerMaximum, lastShape.playerMaximum, s);
  if (!(previous > 0.0f)) return;
  // The window reaches back to the nearer edge of the previous frame's window when the attack
  // swung past the gap between them.
  const float p = previous > f ? previous : f;
  float previousMinimum = 0.0f;
  float previousMaximum = 0.0f;
  AnglesAt(*attack, (p - f) / static_cast<float>(last - first), &previousMinimum, &previousMaximum);
  const float turned = HeadingOf(out->direction) - previousHeading;
  const float seenMinimum = previousMinimum - turned;
  const float seenMaximum = previousMaximum - turned;
  if (seenMinimum < out->minimumAngle && seenMaximum < out->maximumAngle && seenMaximum < out->minimumAngle) {
    out->minimumAngle = seenMaximum;
  }
  if (out->minimumAngle < seenMinimum && out->maximumAngle < seenMaximum && out->maximumAngle < seenMinimum) {
    out->maximumAngle = seenMinimum;
  }
}

bool SweepHitCandidate(StateControl* control, Instance* candidate, const MeleeAttack* attack, Instance* target,
                       const MeleeSweepShape& shape) {
  Instance* attacker = control != nullptr ? control->owner : nullptr;
  if (attacker == nullptr || candidate == nullptr || attack == nullptr || attack->sweepEnabled == 0) return false;
  if (candidate == attacker) return false;
  // Every test before the hit memory only reads: the cheap geometric ones go first, which
  // changes no answer.
  float distanceSquared = 0.0f;
  if (!InsideSweepBand(BandOf(attacker->position, shape), candidate->position, &distanceSquared)) return false;
  const float distance = std::sqrt(distanceSquared);
  if (!InsideAngleWindow(*attack, shape, YawDifferenceToPoint(attacker->position, shape.direction, candidate->position))) {
    return false;
  }
  if (attack->skipCloseTarget != 0 && candidate == target && !(distance > attack->closeTargetDistance)) return false;
  const bool player = MeleePlayerOf(candidate) != nullptr;
  if (distance < (player ? shape.playerMinimum : shape.npcMinimum) ||
      distance > (player ? shape.playerMaximum : shape.npcMaximum)) {
    return false;
  }
  if (FindHealthComponent(candidate) == nullptr) return false;
  for (int16_t entry : kEntryUnsweepable) {
    if (ReadsTrue(candidate, entry)) return false;
  }
  if (!AdmittedByHitMemory(*control, *attacker, *candidate, *attack)) return false;
  SetMeleeMoveActiveId(attack, candidate, nullptr);
  if (attack->sweepWithoutDamage == 0) ApplyMeleeAttackHit(control, attacker, candidate, attack);
  if (attack->hitEvent != 0) GetEventManager()->SendMessage(candidate, attack->hitEvent, kHitEventData);
  return true;
}

uint32_t SweepMeleeAttack(StateControl* control, const MeleeAttack* attack, float progress) {
  Instance* attacker = control != nullptr ? control->owner : nullptr;
  if (attacker == nullptr || attack == nullptr || attack->sweepEnabled == 0) return 0;
  MeleeWorkArea& melee = control->work.melee;
  Instance* target = GetMeleeTarget(attacker);
  MeleeSweepShape shape;
  ComputeMeleeSweepShape(attacker, attack, target, melee.lastSweepProgress, melee.lastSweepHeading, progress, &shape);
  melee.lastSweepProgress = progress;
  melee.lastSweepHeading = HeadingOf(shape.direction);
  // A snapshot of the handles: a hit may remove a character while the walk goes on.
  InstanceHandle candidates[kMaxSweepCandidates];
  uint32_t count = GetMeleeNpcs().CollectNpcs(candidates, kMaxSweepCandidates);
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count() && count < kMaxSweepCandidates; ++i) {
    candidates[count++] = HandleOf(players.At(i).instance);
  }
  uint32_t hits = 0;
  float distanceSquared = 0.0f;
  const SweepBand band = BandOf(attacker->position, shape);
  for (uint32_t i = 0; i < count; ++i) {
    Instance* candidate = ResolveCandidate(candidates[i]);
    // Most candidates are outside the band: they are turned away here, without the call.
    if (candidate == nullptr || !InsideSweepBand(band, candidate->position, &distanceSquared)) {
      continue;
    }
    hits += SweepHitCandidate(control, candidate, attack, target, shape) ? 1 : 0;
  }
  return hits;
}

}  // namespace zyn

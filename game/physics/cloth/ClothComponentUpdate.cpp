// The cloth component's frame: pending switches, posing, rigid carrying of unscheduled cloth,
// wind, pose targets, blending out, settling, pinned particles, colliders and the piece jobs.

#include <cstring>

#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothJob.h"
#include "game/physics/cloth/ClothMath.h"
#include "game/physics/cloth/ClothParts.h"

namespace zyn {
namespace {

// The stored offset is the negated bone-space point, so a stored (-2, 0, 0) means the point (2, 0,
// 0).
Vector3 SkinPoint(const ClothBoneWeight& weight, const Matrix& bone) {
  return TransformPoint(Vector3{-weight.offset[0], -weight.offset[1], -weight.offset[2], 1.0f}, bone);
}

}  // namespace

// Places the particles without inverse mass where their weighted bones are now and derives their
// velocity from the bones' previous matrices. The carried and the simulated path both use it; in
// the latter it must run before SubmitPieceJob hands the piece to a job. Without current matrices
// the particles keep their last state.
void ClothComponent::UpdatePinnedParticles(uint32_t p, float dt) {
  ClothParts& parts = ClothPartsSlot().Get();
  uint32_t count = 0;
  uint32_t previousCount = 0;
  const Matrix* current = parts.SkeletonMatrices(*owner, false, &count);
  const Matrix* previous = parts.SkeletonMatrices(*owner, true, &previousCount);
  if (current == nullptr) return;
  const ClothPieceDef& def = PieceDef(p);
  ClothPiece& piece = pieces_[p].piece;
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    const ClothParticleDef& source = def.particles.Get()[i];
    ClothParticle& particle = piece.particles[i];
    // Free particles are moved by the simulation, and a particle without weights would be blended
    // to the origin.
    if (particle.inverseMass > 0.0f || source.weightCount == 0) continue;
    Vector3 rows[3] = {};
    Vector3 position{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    for (uint32_t w = 0; w < source.weightCount; ++w) {
      const ClothBoneWeight& weight = source.weights.Get()[w];
      if (weight.bone >= count) continue;
      const Matrix& bone = current[weight.bone];
      for (int r = 0; r < 3; ++r) {
        rows[r] = cloth::AddScaled(rows[r], Vector3{bone.m[r][0], bone.m[r][1], bone.m[r][2], bone.m[r][3]}, weight.weight);
      }
      const Vector3 now = SkinPoint(weight, bone);
      position = cloth::AddScaled(position, now, weight.weight);
      // Each bone adds its weighted displacement over dt: weight 0.5 on a point that moved 4 units
      // in a dt of 2 adds 0.5 / 2 x 4 = 1. Without a previous matrix, or with dt at 0, it adds
      // nothing, which also avoids dividing by zero.
      if (previous != nullptr && weight.bone < previousCount && dt > 0.0f) {
        const Vector3 before = SkinPoint(weight, previous[weight.bone]);
        velocity = cloth::AddScaled(velocity, cloth::Sub(now, before), weight.weight / dt);
      }
    }
    std::memcpy(particle.rows, rows, sizeof rows);
    particle.position = Vector3{position.x, position.y, position.z, particle.position.w};
    // The jump of a teleport would otherwise read as a huge velocity. Update clears the flag once
    // the step has used it.
    particle.velocity = (flags & kClothTeleported) ? Vector3{0.0f, 0.0f, 0.0f, 0.0f} : velocity;
  }
}

void ClothComponent::UpdateColliders(uint32_t p, float dt) {
  ClothParts& parts = ClothPartsSlot().Get();
  ClothPiece& piece = pieces_[p].piece;
  const float inverseDt = dt > 0.0f ? 1.0f / dt : 0.0f;
  const auto resolve = [&](ClothMarkerRef marker, Vector3* point, Vector3* velocity, Vector3* normal) {
    Matrix before;
    Matrix now;
    // An unresolved marker leaves the collider's earlier point, velocity and normal in place.
    if (!parts.MarkerMatrix(*owner, marker, false, &now)) return;
    // With no previous matrix the marker counts as standing still, so its velocity comes out as
    // zero.
    if (!parts.MarkerMatrix(*owner, marker, true, &before)) before = now;
    *point = now.GetTranslation();
    *velocity = cloth::Scale(cloth::Sub(now.GetTranslation(), before.GetTranslation()), inverseDt);
    if (normal != nullptr) *normal = Vector3{now.m[2][0], now.m[2][1], now.m[2][2], 0.0f};
  };
  for (uint32_t c = 0; c < piece.colliderCount; ++c) {
    ClothCollider& collider = piece.colliders[c];
    const bool planes = collider.type == kClothPlane || collider.type == kClothTwoPlanes;
    resolve(collider.markerA, &collider.a, &collider.va, planes ? &collider.na : nullptr);
    // Keeps only the plane's motion along its normal: velocity (3, 0, 2) with normal (0, 0, 1)
    // gives 2, and the sideways 3 drops out.
    if (planes) collider.speedA = Dot3(collider.va, collider.na);
    if (collider.type == kClothCapsule || collider.type == kClothTwoPlanes) {
      resolve(collider.markerB, &collider.b, &collider.vb, planes ? &collider.nb : nullptr);
      if (planes) collider.speedB = Dot3(collider.vb, collider.nb);
    }
  }
}

void ClothComponent::SubmitPieceJob(uint32_t p, float dt) {
  // While this is set, Update holds back a pending configuration, so the pieces are not switched
  // under a running job. WaitForClothJobs clears it.
  jobInFlight = 1;
  ClothPiece& piece = pieces_[p].piece;
  piece.stepTime = piece.timeScale * dt;
  piece.softness = 0.1f;
  // Worked out once and then kept, with 0 meaning not yet known. The size is right only while the
  // last piece's edges end the definition's memory block.
  if (modelBytes == 0) {
    // From the definition's start to the end of the last piece's edge definitions.
    const ClothPieceDef& last = PieceDef(pieceCount_ - 1);
    const auto start = reinterpret_cast<uintptr_t>(model);
    const auto end = reinterpret_cast<uintptr_t>(last.edges.Get() + last.edgeCount);
    modelBytes = end > start ? static_cast<uint32_t>(end - start) : 0;
  }
  SubmitClothPieceJob(&ClothJobChain(), &piece, &PieceDef(p), pieces_[p].cache);
}

// Keeps unsimulated cloth attached to its owner: pinned particles are skinned again, and free ones
// get the owner's rigid motion since the previous frame. No job is submitted.
void ClothComponent::CarryWithInstance(float dt) {
  Quaternion before;
  QuaternionFromEuler(&before, owner->previousRotation);
  const Quaternion now = owner->GetRotationQuaternion();
  const bool moved = cloth::Sub(owner->position, owner->previousPosition).LengthSquared() != 0.0f ||
                     before.x != now.x || before.y != now.y || before.z != now.z || before.w != now.w;
  Quaternion undo;
  QuaternionConjugate(&undo, before);
  Quaternion change;
  // The turn from the old rotation to the new one: undo the old, then apply the new.
  QuaternionMultiply(&change, now, undo);
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    ClothPiece& piece = pieces_[p].piece;
    if ((piece.flags & kClothPieceActive) == 0) continue;
    // Runs even when the owner has not moved, because its skeleton may still be animating.
    UpdatePinnedParticles(p, dt);
    if (!moved) continue;
    // The pinned particles sit on the skin already; the free ones follow rigidly.
    for (uint32_t i = 0; i < piece.particleCount; ++i) {
      ClothParticle& particle = piece.particles[i];
      if (!(particle.inverseMass > 0.0f)) continue;
      // Turns about the owner's previous position, then adds the current one. With no turn, a
      // particle at (10, 0, -5) whose owner went from (10, 0, 0) to (12, 0, 0) ends at (12, 0,
      // -5).
      const Vector3 turned = QuaternionRotate(change, cloth::Sub(particle.position, owner->previousPosition));
      particle.position = Vector3{turned.x + owner->position.x, turned.y + owner->position.y,
                                  turned.z + owner->position.z, particle.position.w};
      for (Vector3& row : particle.rows) {
        // The rotation concerns only x, y and z, so the row's w is saved and put back.
        const float w = row.w;
        row = QuaternionRotate(change, row);
        row.w = w;
      }
      particle.velocity = QuaternionRotate(change, particle.velocity);
    }
  }
}

void ClothComponent::PrepareListedPieces(float frameTime) {
  ClothParts& parts = ClothPartsSlot().Get();
  uint32_t count = 0;
  const Matrix* bones = parts.SkeletonMatrices(*owner, false, &count);
  const ClothConfiguration* config = CurrentConfiguration();
  // Two lookups lead to the pieces: the configuration lists parameter sets, and each set lists
  // piece indices. Without a current configuration only the fading below runs.
  for (uint32_t s = 0; config != nullptr && s < config->count; ++s) {
    const ClothParams& params = data->paramSets.Get()[config->paramSets.Get()[s]];
    for (uint32_t i = 0; i < params.pieceCount; ++i) {
      const uint32_t p = params.pieces.Get()[i];
      const ClothPieceDef& def = PieceDef(p);
      ClothPiece& piece = pieces_[p].piece;
      piece.reference = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
      // The sign is tested first because -1, no root bone, would become a huge unsigned index.
      // Such a piece keeps the identity reference.
      if (def.rootBone >= 0 && static_cast<uint32_t>(def.rootBone) < count) piece.reference.FromMatrix(bones[def.rootBone]);
      if (!(piece.posePull > 0.0f)) continue;
      for (uint32_t k = 0; k < piece.particleCount; ++k) {
        Vector3 bind;
        uint32_t driver = 0;
        if (parts.BindPosition(*owner, def.particles.Get()[k].bone, &bind, &driver) && driver < count) {
          piece.particles[k].poseTarget = TransformPoint(Vector3{bind.x, bind.y, bind.z, 1.0f}, bones[driver]);
        }
      }
    }
  }
  // Pieces of the previous configuration fade out over 30 frame units, then stop.
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    ClothPiece& piece = pieces_[p].piece;
    if (!piece.blend) continue;
    // Takes the frame time before Update shortens it, so a long frame does not stretch the fade.
    piece.blendWeight -= frameTime * kClothSecondsPerFrame;
    if (piece.blendWeight <= 0.0f) {
      piece.blend = 0;
      piece.flags &= ~kClothPieceActive;
    }
  }
}

void ClothComponent::StepActivePieces(float dt) {
  const bool forced = (flags & kClothForcedStep) != 0;
  const Vector3 wind = control > 0 ? windOverride : ClothPartsSlot().Get().WindAt(owner->position);
  // Burnt pieces are counted before the active test, so inactive ones count too. A component
  // without pieces never qualifies as all burnt.
  bool allBurnt = pieceCount_ > 0;
  for (uint32_t p = 0; p < pieceCount_; ++p) {
    ClothPiece& piece = pieces_[p].piece;
    allBurnt = allBurnt && (piece.flags & kClothPieceBurnt) != 0;
    if ((piece.flags & kClothPieceActive) == 0) continue;
    piece.substepCount = forced ? kClothForcedSubsteps : ((flags & kClothSettling) ? 2 : 1);
    piece.wind = cloth::Scale(wind, piece.windScale);
    // Time grows by the same factor as the forced substep count, so each of those substeps still
    // covers dt. Settling instead splits an unchanged dt in two.
    const float step = forced ? dt * kClothForcedSubsteps : dt;
    UpdatePinnedParticles(p, step);
    UpdateColliders(p, step);
    SubmitPieceJob(p, step);
  }
  // From the next Update on, the cloth is carried rather than simulated, unless something forces a
  // step.
  if (allBurnt) flags &= static_cast<uint8_t>(~kClothNeedsSimulation);
}

// Picks one path per frame: skip, first pose, carry or simulate. The order of the early returns
// matters, since each one leaves the later flags and timers untouched.
void ClothComponent::Update(float dt) {
  if (model == nullptr) return;
  if (hasPending && !jobInFlight) SetConfiguration(pendingConfiguration);
  if (configuration < 0) return;
  if (flags & kClothSkipUpdate) {
    flags &= static_cast<uint8_t>(~kClothSkipUpdate);
    return;
  }
  ClothParts& parts = ClothPartsSlot().Get();
  if (!parts.TransformReady(*owner)) return;
  if ((flags & kClothPosed) == 0) {
    // The posed flag must be set before the nested Update below, or that call would enter this
    // branch again without end. The forced flag takes the nested call past the dormant and
    // schedule tests.
    flags = static_cast<uint8_t>((flags | kClothPosed) & ~kClothTeleported);
    ResetToPose();
    flags |= kClothForcedStep;
    Update(1.0f);
    flags = static_cast<uint8_t>((flags & ~kClothForcedStep) | kClothScheduled);
    return;
  }
  const uint32_t instanceFlags = parts.InstanceFlags(*owner);
  const bool forcedOrBurning = (flags & (kClothForcedStep | kClothBurnChanged)) != 0;
  // A dormant instance's cloth is not even carried, unless the instance, a forced step or a burn
  // change demands an update.
  if ((instanceFlags & kClothInstanceDormant) && !(instanceFlags & kClothInstanceForced) && !forcedOrBurning) return;
  const bool wanted = (flags & kClothScheduled) && (flags & kClothNeedsSimulation);
  if (!wanted && !forcedOrBurning && !(instanceFlags & kClothInstanceForced)) {
    CarryWithInstance(dt);
    flags &= static_cast<uint8_t>(~kClothTeleported);
    return;
  }
  // Forced cloth may not have been chosen by the schedule; marking it here lets WriteBackAllCloth
  // include it.
  flags |= kClothScheduled;
  // Called before the wind is read, so a change it makes to the wind override counts in this
  // frame.
  if (preUpdate != nullptr && (control & 2) == 0) preUpdate(owner);
  const Vector3 wind = control > 0 ? windOverride : parts.WindAt(owner->position);
  parts.SetSoundWind(*owner, cloth::Length(wind));
  PrepareListedPieces(dt);
  // Tests the unshortened dt. A hitch restarts the settling period, during which pieces run two
  // substeps; the timer then climbs to its limit and ends it.
  if (dt > kClothHitchFrame) {
    flags |= kClothSettling;
    settleTimer = 0.0f;
  } else {
    settleTimer = settleTimer + dt < kClothSettleTime ? settleTimer + dt : kClothSettleTime;
    if (settleTimer >= kClothSettleTime) flags &= static_cast<uint8_t>(~kClothSettling);
  }
  const float step = dt < kClothLongestStep ? dt : kClothLongestStep;
  StepActivePieces(step);
  flags &= static_cast<uint8_t>(~kClothTeleported);
  UpdateBurn(step * kClothSecondsPerFrame);
}

}  // namespace zyn

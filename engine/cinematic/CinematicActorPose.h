#pragma once
// The actor rules: which cinematic bone group drives each model bone, whether a state control
// drives an instance, and how strongly the feet snap to the ground over the last second.
//
//   zyn::BindActorBones(actor, table->BoneIds(actorIndex), skeletonBoneIds, boneCount);
//   float w = zyn::GroundSnapWeight(scene.headerWord, currentFrame);   // 0 before the last 30 frames

#include <cstdint>
#include <vector>

#include "engine/cinematic/CinematicScene.h"

namespace zyn {

class Instance;
class ProxyComponent;

/// Frames before the last one over which the ground snap grows, and its overshoot.
inline constexpr int32_t kGroundSnapFrames = 30;
inline constexpr float kGroundSnapGain = 1.15f;

/// Fills the actor's bone map, one entry per skeleton bone: with no actor ids (or a negative
/// first one) bone i is group i; otherwise the position of the bone's id among the actor's ids
/// (low 16 bits compared), or -1 for a bone without an id, an id of -1 or one not listed.
/// Only the actor's own bone groups are named: a bone or list position past them maps to -1.
void BindActorBones(CinematicActor& actor, const std::vector<uint32_t>& actorBoneIds, const int32_t* skeletonBoneIds,
                    uint32_t boneCount);

/// A state control drives the instance (its query 1 answers one of bits 0x1000201).
bool IsStateControlled(Instance& instance);

/// The instance is a character (its object data's character flag).
bool IsCinematicCharacter(const Instance& instance);

/// Puts the proxy's anchor back where its instance now anchors it and moves its shape there.
void ResetProxyToAnchor(ProxyComponent& proxy);

/// The weight of the ground under bone 0 against its own height: 0 until the last 30 frames,
/// then (1 - frames left / 30) x 1.15, at most 1.
float GroundSnapWeight(int32_t lastFrame, int32_t currentFrame);

}  // namespace zyn

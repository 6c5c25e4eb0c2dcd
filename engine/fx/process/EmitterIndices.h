#pragma once
// The definition options and parameters the emitter update, spawning and passes read, by the
// index they have in EmitterDefinition, and the small tests they share.

#include <cstdint>

#include "engine/world/emitters/EmitterInstance.h"

namespace zyn::emitter {

inline constexpr int kOptionEnabled = 0;
inline constexpr int kOptionWorldPlaced = 1;
inline constexpr int kOptionQuads = 3;  ///< 2: writes no quads
inline constexpr int kOptionCollisions = 4;
inline constexpr int kOptionBurst = 5;
inline constexpr int kOptionOwnedTrail = 6;
inline constexpr int kOptionRandomExtra = 7;
inline constexpr int kOptionMode = 8;  ///< 0 rate, 1 once, 2 recycle
inline constexpr int kOptionTintMode = 9;
inline constexpr int kOptionLooping = 10;
inline constexpr int kOptionRotateByFrame = 11;
inline constexpr int kOptionRadial = 12;
inline constexpr int kOptionRandomStart = 19;
inline constexpr int kOptionFacing = 20;
inline constexpr int kOptionShape = 22;  ///< 1 box, 2 ring, else capsule
inline constexpr int kOptionFollowInstance = 25;
inline constexpr int kOptionProbes = 27;
inline constexpr int kOptionSingleTrail = 28;
inline constexpr int kOptionGroundDrop = 29;
inline constexpr int kOptionFrozen = 30;
inline constexpr int kOptionAgeless = 31;
inline constexpr int kOptionLocalFrame = 32;
inline constexpr int kOptionFramePlaced = 34;
inline constexpr int kOptionTint = 35;

inline constexpr int kParamRange = 2;
inline constexpr int kParamParticleLife = 3;
inline constexpr int kParamParticleLifeSpread = 4;
inline constexpr int kParamStartDelay = 5;
inline constexpr int kParamFadeIn = 6;
inline constexpr int kParamScrollU = 9;
inline constexpr int kParamScrollV = 10;
inline constexpr int kParamStartScale = 15;
inline constexpr int kParamSpin = 17;
inline constexpr int kParamSize = 18;
inline constexpr int kParamSizeSpread = 19;
inline constexpr int kParamFollow = 26;
inline constexpr int kParamProbeHitSpeed = 30;  ///< a probe hit's speed along its ray, for the hook
inline constexpr int kParamOwnerDistance = 31;
inline constexpr int kParamWanderTop = 38;
inline constexpr int kParamWanderSpeed = 40;
inline constexpr int kParamSortStep = 42;

inline constexpr int kVectorInner = 1;
inline constexpr int kVectorOuter = 2;
inline constexpr int kVectorAcceleration = 3;

inline constexpr int kTrackStartScale = 3;
inline constexpr int kTrackSpin = 5;

/// A vector is near zero when x, y and z all lie within 2^-14 of 0.
inline constexpr float kNearZero = 1.0f / 16384.0f;

/// Path emitters keep their random start frame in flags bits 1..7.
inline constexpr uint32_t kStartFrameShift = 1;
inline constexpr uint32_t kStartFrameMask = 0x7F;

/// The emitter field of its command words.
inline uint32_t CommandIndex(const EmitterInstance& e) { return static_cast<uint32_t>(e.poolIndex); }
inline bool IsBeamKind(uint8_t kind) { return kind == 6 || kind == 7; }
/// Emitter kind of path emitters, whose particles are the joints of one trail.
inline constexpr uint8_t kKindPath = 1;

}  // namespace zyn::emitter

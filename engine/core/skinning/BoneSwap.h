#pragma once
// Bone swap tables: pairs of bone ranges that exchange places when an animation is
// mirrored. A table is byte triples {start A, start B, length}, ended by length 0.
//
//   uint8_t bone = zyn::GetMirroredBone(instance, leftHand);   // the right hand

#include <cstdint>

namespace zyn {

class Instance;

/// The bone swap table of an instance's model, or null; registered by the instance layer.
using BoneSwapTableLookup = const uint8_t* (*)(const Instance& instance);

/// Installs the lookup GetMirroredBone uses (null removes it).
void SetBoneSwapTableLookup(BoneSwapTableLookup lookup);

/// index mapped through the table: A + k <-> B + k for k below length; others unchanged.
uint32_t SwapBoneIndex(const uint8_t* table, uint32_t index);
/// index mapped through the swap table of the instance's model (unchanged without one).
uint32_t GetMirroredBone(const Instance& instance, uint32_t index);

}  // namespace zyn

#pragma once
// The bone controllers the player keeps on the base layer of her layered animation: which
// record bone (by the byte offset of its 32-bit index in her object data) carries which
// controller kind. Her animation set-up makes them, in this order; her release lets them go.

#include <cstdint>

namespace zyn::player_bone_set {

struct BoneKind {
  uint32_t boneOffset;
  uint8_t kind;
};

/// Her head bone (the second of the set) and her first bone.
inline constexpr uint32_t kFirstBone = 940;
inline constexpr uint32_t kHeadBone = 944;

/// The nine bones with their controller kinds, in order.
inline constexpr BoneKind kControllers[] = {
    {940, 38},  {940, 100}, {940, 32}, {940, 34}, {940, 8},  {940, 14}, {944, 38}, {944, 14}, {944, 10},
    {1008, 14}, {1008, 8},  {1000, 14}, {996, 14}, {996, 8}, {992, 14}, {992, 8},  {1040, 8}, {1040, 76},
    {1076, 8},  {1076, 76}, {1016, 10}};

/// The kind her callback bones carry.
inline constexpr uint8_t kCallbackKind = 128;
/// The bones with a callback controller. Her object data names six; only these three have a
/// place in her record.
inline constexpr uint32_t kCallbackBones[] = {1084, 980, 960};

}  // namespace zyn::player_bone_set

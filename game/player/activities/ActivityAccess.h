#pragma once
// What every locomotion activity reads the same way: the player behind a state control (none
// when the owner carries no player), the controller's entry values with their defaults, the
// character tuning by byte offset (0 past the record's end), the owner's variables, her frame
// axes, the clocks and the named events sent to her.
//
//   zyn::Player* player = zyn::activity::PlayerOf(ctx);
//   if (player == nullptr) return;
//   const float rate = zyn::activity::ReadFloat(ctx, 325, 0.0f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class StateControl;
struct Markup;

namespace activity {

/// Degrees per radian as the activities convert (radians per degree: zyn::kRadiansPerDegree).
inline constexpr float kDegreesPerRadian = 57.2957763671875f;
/// A layer's animation length is kept in hundredths of its frames.
inline constexpr float kLayerLengthToFrames = 0.01f;

/// The player of the state control's owner; null without one.
Player* PlayerOf(const StateControl* ctx);

/// Sets or clears bits of her combat object's activity flag byte (nothing without one).
void SetCombatActivityFlags(Player& player, uint8_t bits, bool on);

/// Her current target's markup while its owner is live; null without one.
Markup* TargetMarkup(const Player& player);

/// Entry `id` of the controller as a float, integer or truth value; `fallback` without a value.
float ReadFloat(const StateControl* ctx, int16_t id, float fallback);
int32_t ReadInt(const StateControl* ctx, int16_t id, int32_t fallback);
bool ReadBool(const StateControl* ctx, int16_t id, bool fallback);
/// True when the entry holds a value.
bool HasValue(const StateControl* ctx, int16_t id);
/// The value type that names one of her animation or combat timer channels.
inline constexpr uint16_t kChannelValueType = 74;
/// The channel entry `id` names: false (out unchanged) without a channel value or for -1, none.
bool ReadChannel(const StateControl* ctx, int16_t id, int32_t* channel);

/// Character tuning by byte offset: 0 past the record's end or without a record.
float TuningFloat(const Player& player, uint32_t offset);
int32_t TuningInt(const Player& player, uint32_t offset);
int16_t TuningI16(const Player& player, uint32_t offset);

/// The owner's named variables (a missing one reads 0 / false).
float OwnerFloat(const Instance& owner, const char* name);
bool OwnerBool(const Instance& owner, const char* name);
void SetOwnerFloat(const Instance& owner, const char* name, float value);
void SetOwnerBool(const Instance& owner, const char* name, bool value);
/// Sets the named float input of the owner's animated component; nothing without one.
void SetAnimFloat(Instance& owner, const char* name, float value);

/// The rows of the owner's world matrix: right (row 0), forward (row 1 negated), up (row 2).
Vector3 RightOf(const Instance& owner);
Vector3 ForwardOf(const Instance& owner);
Vector3 UpOf(const Instance& owner);

/// The translation of bone `bone` of the owner's skeleton; its position without such a bone.
Vector3 BonePoint(const Instance& owner, int32_t bone);

/// The play clock (ms) and the frame step (30 Hz frames).
uint32_t NowMs();
float FrameStep();

/// Sends the named event to the owner.
void SendToOwner(Instance& owner, const char* name);

/// a + b * s, and a - b.
inline Vector3 AddScaled(const Vector3& a, const Vector3& b, float s) {
  return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w};
}
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w}; }
inline Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w}; }
inline Vector3 Negate(const Vector3& v) { return {-v.x, -v.y, -v.z, v.w}; }
/// The vector normalised, zero staying zero.
inline Vector3 NormalOrZero(Vector3 v) {
  v.NormalizeOrZero();
  return v;
}

}  // namespace activity
}  // namespace zyn

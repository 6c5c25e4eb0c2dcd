#pragma once
// The player module's small operations that other player code, the state-control activities
// and the action-graph nodes call: direction codes, ramps, mirrored limb commands, markup
// parameter clamping, special inventory slots, the module's global flags, response curves,
// the carry record's side, cinematic actors and the position filter.
//
//   uint32_t code = zyn::GetAngleDirectionCode(heading, reference);   // 0x1000001 ahead
//   if (zyn::TestGlobalFlag(12)) ...
//   const zyn::StickResponseCurve& curve = zyn::GetResponseCurve(3);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/player/stick/StickResponseCurve.h"

namespace zyn {

class InventoryComponent;
class Instance;

/// The direction class of a heading against a reference: 0x1000001 ahead (within pi/4),
/// 0x1000003 to one side [pi/4, 3pi/4), 0x1000004 to the other (-3pi/4, -pi/4], else 0x1000002.
uint32_t GetAngleDirectionCode(float heading, float reference);
/// g when a >= d; h x (f when a >= c, else e) when a >= c or a >= b; else 0.
float RampDown(float a, float b, float c, float d, float e, float f, float g, float h);
/// e when a > d; the rising halves between b, c and d scaled by f; else 0.
float RampUp(float a, float b, float c, float d, float e, float f);
/// The limb command op of a mirrored layer: the left and right ops swap.
uint32_t MirrorLimbOp(uint32_t op);
/// The parameter of `point` on the segment a-b with the closest point in `closest`: 0 and a
/// below the start, 0.999999 and b at or past the end.
float ClampMarkupParameter(Vector3* closest, const Vector3& a, const Vector3& b, const Vector3& point);

/// True for the special slot ids -107 to -101.
bool IsSpecialSlotId(int32_t id);
/// The inventory item of a special slot id (slots 17, 3, 8, 1, 0, 2, 14 for -107 .. -101);
/// null for another id or without inventory.
Instance* GetSpecialSlotItem(const InventoryComponent* inventory, int32_t id);

/// Remembers n as the last flag number and sets bit (n mod 32) of the flag word.
void SetGlobalFlag(uint32_t n);
/// The flag word and the last flag number set.
uint32_t GetGlobalFlagWord();
uint32_t GetLastGlobalFlag();
/// Sets or clears flag n (1 to 64) of the separate flag set; nothing outside.
void SetFlagOfSet(uint32_t n, bool on);
/// Bit n - 1 of the separate 64-bit flag set; false for 0 and above 64.
bool TestGlobalFlag(uint32_t n);
/// Clears the word, the last number and the set (a new game).
void ResetGlobalFlags();
/// The frame's reset: the word keeps only the bit of the last flag number set, and the set
/// holds its standing flags (1, 10, 13, 16-19, 21, 26, 29, 31-34 and 36).
void ResetGlobalFlagsForFrame();

inline constexpr uint32_t kResponseCurveCount = 8;
/// Sets the eight curves (the module's start).
void InitResponseCurves();
/// Curve i (0 to 7); the empty curve for another index.
const StickResponseCurve& GetResponseCurve(uint32_t index);

/// The side of a two-sided carry: 1 when only the first is set, 2 when only the second, else 0.
uint8_t CarrySide(bool first, bool second);

/// A cinematic actor assignment.
struct CineActor {
  int32_t actorId;
  int32_t slot;
};
/// Writes the velocity of the instance the handle names; leaves `out` as it is when the
/// handle names no live instance.
void GetVelocityOfHandle(Vector3* out, InstanceHandle handle);

/// The actor of a character variant (0 or 1) for a key (0 or 1); false when no row matches.
bool AssignCineActor(uint8_t variant, int32_t key, CineActor* out);

/// Two slots of points; a point more than 75 units from the other slot's is stored.
struct PositionFilter {
  Vector3 slots[2] = {};
  uint32_t current = 0;
  bool changed = false;
  /// Stores the point in the current slot when it is far enough from the other one, sets
  /// `changed` and swaps the slot index.
  void Offer(const Vector3& point);
};

}  // namespace zyn

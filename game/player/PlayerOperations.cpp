/*
 * Groups stateless helpers with a little file-wide state: a flag word with its last flag number, a
 * separate 64-bit flag set, and a table of response curves. SetGlobalFlag touches only the word
 * and last number, while SetFlagOfSet and TestGlobalFlag work on the set alone, so a flag raised
 * in one does not show in the other. InitResponseCurves must run before GetResponseCurve can
 * return filled curves. PositionFilter keeps its state in its own object.
 */
#include "game/player/PlayerOperations.h"

#include <initializer_list>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryComponent.h"

namespace zyn {

namespace {
// This is pi/4, or 45 degrees: half the width of the ahead sector, not a quarter of a full circle.
constexpr float kQuarterTurn = kPi / 4.0f;
constexpr float kThreeQuarterTurn = 3.0f * kPi / 4.0f;
constexpr uint32_t kDirectionAhead = 0x1000001;
constexpr uint32_t kDirectionBehind = 0x1000002;
constexpr uint32_t kDirectionPositive = 0x1000003;
constexpr uint32_t kDirectionNegative = 0x1000004;
constexpr float kLastParameter = 0.999999f;
constexpr float kFilterDistanceSquared = 75.0f * 75.0f;

struct OpPair {
  uint32_t a;
  uint32_t b;
};
constexpr OpPair kMirroredOps[] = {{42, 43}, {44, 45}, {49, 50}, {59, 60}, {61, 62}, {63, 64},
                                   {65, 66}, {116, 117}, {118, 119}, {46, 48}};

constexpr int32_t kFirstSpecialSlotId = -107;
// Indexed by id + 107, so -105 reads entry 2, slot 8. The 7 in IsSpecialSlotId must match this
// table's length.
constexpr uint32_t kSpecialSlots[] = {17, 3, 8, 1, 0, 2, 14};  // for -107 .. -101

constexpr uint32_t kFlagSetSize = 64;
uint32_t g_flagWord = 0;  // main thread only
uint32_t g_lastFlag = 0;
uint64_t g_flagSet = 0;
// The flags the set holds again at every frame: low word 0xD2179201, high word 0xB.
constexpr uint64_t kStandingFlags = 0x0000000BD2179201ull;

StickResponseCurve g_curves[kResponseCurveCount];

StickResponseCurve Curve(std::initializer_list<float> points) {
  StickResponseCurve curve;
  for (const float p : points) curve.points[curve.count++] = p;
  return curve;
}
}  // namespace

uint32_t GetAngleDirectionCode(float heading, float reference) {
  // A difference already in (-pi, pi] is used as it is: wrapping it would move the quarter
  // turns off their exact values.
  float d = heading - reference;
  // Heading 3.0 against reference -3.0 gives 6.0, which is past pi; wrapped, its size is about
  // 0.28 and it counts as ahead.
  if (d <= -kPi || d > kPi) d = AngleDifference(reference, heading);
  if (d > -kQuarterTurn && d < kQuarterTurn) return kDirectionAhead;
  if (d >= kQuarterTurn && d < kThreeQuarterTurn) return kDirectionPositive;
  if (d > -kThreeQuarterTurn && d <= -kQuarterTurn) return kDirectionNegative;
  return kDirectionBehind;
}

float RampDown(float a, float b, float c, float d, float e, float f, float g, float h) {
  if (a >= d) return g;
  if (a >= c || a >= b) return h * (a >= c ? f : e);
  return 0.0f;
}

float RampUp(float a, float b, float c, float d, float e, float f) {
  const float half = e * 0.5f;
  if (a > d) return e;
  // With b, c, d = 0, 1, 2, e = 10 and f = 0.5, a = 1.5 gives 0.5 * (5 + 2.5) = 3.75. Past d the
  // result is e without f, so it steps from 5 to 10. The tests around this line keep d - c above
  // zero.
  if (a > c) return f * (half + (a - c) * half / (d - c));
  if (a > b) return f * (half * (a - b) / (c - b));
  return 0.0f;
}

uint32_t MirrorLimbOp(uint32_t op) {
  // No op appears in two pairs, so mirroring twice gives the original back; 47 has no partner and
  // comes back unchanged.
  for (const OpPair& pair : kMirroredOps) {
    if (op == pair.a) return pair.b;
    if (op == pair.b) return pair.a;
  }
  return op;
}

float ClampMarkupParameter(Vector3* closest, const Vector3& a, const Vector3& b, const Vector3& point) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float dz = b.z - a.z;
  const float lengthSquared = dx * dx + dy * dy + dz * dz;
  // When a and b coincide the division is skipped and t = 0 yields a.
  const float t = lengthSquared > 0.0f
                      ? ((point.x - a.x) * dx + (point.y - a.y) * dy + (point.z - a.z) * dz) / lengthSquared
                      : 0.0f;
  if (t < 0.0f) {
    *closest = a;
    return 0.0f;
  }
  if (t >= 1.0f) {
    *closest = b;
    return kLastParameter;
  }
  *closest = {a.x + t * dx, a.y + t * dy, a.z + t * dz, 0.0f};
  return t;
}

bool IsSpecialSlotId(int32_t id) { return id >= kFirstSpecialSlotId && id < kFirstSpecialSlotId + 7; }

Instance* GetSpecialSlotItem(const InventoryComponent* inventory, int32_t id) {
  if (inventory == nullptr || !IsSpecialSlotId(id)) return nullptr;
  return inventory->GetSlotInstance(kSpecialSlots[id - kFirstSpecialSlotId]);
}

void SetGlobalFlag(uint32_t n) {
  g_lastFlag = n;
  g_flagWord |= 1u << (n % 32);
}

uint32_t GetGlobalFlagWord() { return g_flagWord; }
uint32_t GetLastGlobalFlag() { return g_lastFlag; }

void SetFlagOfSet(uint32_t n, bool on) {
  if (n == 0 || n > kFlagSetSize) return;
  // Flag 64 lands on bit 63, so the shifted one must be 64 bits wide; the range test above keeps
  // the shift within 0 to 63.
  const uint64_t bit = uint64_t{1} << (n - 1);
  g_flagSet = on ? g_flagSet | bit : g_flagSet & ~bit;
}

bool TestGlobalFlag(uint32_t n) {
  // The set holds flags 1 to 64: any other number is not set.
  if (n == 0 || n > kFlagSetSize) return false;
  return (g_flagSet >> (n - 1)) & 1u;
}

void ResetGlobalFlagsForFrame() {
  // If flag 37 was the last one set, only bit 5 remains.
  g_flagWord = 1u << (g_lastFlag % 32);
  g_flagSet = kStandingFlags;
}

void ResetGlobalFlags() {
  g_flagWord = 0;
  g_lastFlag = 0;
  g_flagSet = 0;
}

void InitResponseCurves() {
  g_curves[0] = StickResponseCurve{};
  g_curves[1] = Curve({1.0f});
  g_curves[2] = Curve({0.0f});
  g_curves[3] = Curve({0.0f, 0.0625f, 0.25f, 1.0f});
  g_curves[4] = Curve({0.0f, 0.75f, 0.9375f, 1.0f});
  g_curves[5] = Curve({0.0f, 0.1f, 0.25f, 0.75f, 0.9f, 1.0f});
  g_curves[6] = Curve({0.0f, 0.0625f, 0.25f, 1.0f});
  g_curves[7] = Curve({0.0f, 0.75f, 0.9375f, 1.0f});
}

// Curve 0 doubles as the answer for an index out of range, so it has to stay empty.
const StickResponseCurve& GetResponseCurve(uint32_t index) { return index < kResponseCurveCount ? g_curves[index] : g_curves[0]; }

uint8_t CarrySide(bool first, bool second) {
  if (first && !second) return 1;
  if (second && !first) return 2;
  return 0;
}

void GetVelocityOfHandle(Vector3* out, InstanceHandle handle) {
  if (Instance* instance = GetInstance(handle)) instance->GetVelocity(*out);
}

void PositionFilter::Offer(const Vector3& point) {
  // The index flips after each store, so the other slot holds the point stored last; a rejected
  // point changes nothing.
  const Vector3& other = slots[current ^ 1u];
  const float dx = point.x - other.x;
  const float dy = point.y - other.y;
  const float dz = point.z - other.z;
  if (dx * dx + dy * dy + dz * dz <= kFilterDistanceSquared) return;
  slots[current] = point;
  changed = true;
  current ^= 1u;
}

}  // namespace zyn

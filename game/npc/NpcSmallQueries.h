#pragma once
// One-step queries and record initialisers the NPC code, the action-graph nodes and the state
// tables share. They carry no design of their own beyond the values they read and the defaults
// they write.
//
//   std::sort(rows, rows + n, SortKeyLess{});             // rows with a float `sortKey`
//   if (ApplyCompareMode(seen, mode)) ...
//   RandomRange pause; pause.Init(source);                  // draws its value on the AI stream

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
}

/// A record sorted by a float key (the NPC code's sortable rows start with it).
struct SortKeyed {
  float sortKey;
};

/// The difference of the two keys truncated to an integer, as the key comparison reads it
/// (keys closer than 1 compare as equal). This is no strict weak order, so sorts never take
/// it as their comparator: they use SortKeyLess.
int32_t CompareBySortKey(const SortKeyed& a, const SortKeyed& b);
/// The ordering sorts use: a's key below b's (keys closer than 1 may come in either order of
/// the truncated comparison; this one orders them too, which that order allows).
struct SortKeyLess {
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return a.sortKey < b.sortKey;
  }
};

/// Mode 0: not value; mode 1: value; any other mode: true.
bool ApplyCompareMode(bool value, int32_t mode);

/// A list of 16-bit ids with a 16-bit count, as the data holds them.
struct ShortList {
  uint16_t count;
  const uint16_t* ids;
  /// True when the list is empty or holds key.
  static bool ContainsOrEmpty(const ShortList& list, uint16_t key);
};

/// Lowers (raises) *value to x when x is smaller (larger).
void SetFloatMin(float* value, float x);
void SetFloatMax(float* value, float x);

/// True for the kinds 27-29, 40-42 and 44-51.
bool IsKindInSet(int32_t kind);

/// Radii of an arrival test: the first serves mode 1, the second every other mode; a
/// positive height limit makes the test a horizontal one under that limit.
struct ArrivalParams {
  float radius1;
  float radius2;
  float heightLimit;
};
/// Whether b counts as arrived at from a: with a height limit, |a.z - b.z| within it and the
/// horizontal distance below the radius; without one, the 3D distance below the radius.
bool IsWithinArrivalRadius(const zyn::Vector3& a, const zyn::Vector3& b, int32_t mode, const ArrivalParams& params);

/// A value drawn between a minimum and a maximum, with a random bit beside it.
struct RandomRange {
  float a = 0.0f;
  float min = 0.0f;
  float max = 0.0f;
  float d = 0.0f;
  float value = 0.0f;
  bool bit = false;
  /// Copies {a, min, max, d} and draws the value and the bit on the AI stream.
  void Init(const RandomRange& source);
};

/// A countdown that flips its flag and draws a new duration each time it runs out.
struct RandomToggle {
  float min = 0.0f;
  float max = 0.0f;
  float value = 0.0f;
  bool flag = false;
  /// Counts down by dt; at 0 or below flips the flag and draws a new value in [min, max].
  void Tick(float dt);
};

/// A scored target as the target choice keeps it.
struct TargetRecord {
  static constexpr uint8_t kLowFlags = 0x1F;
  uint8_t flags = 0;
  float value = -1.0f;
  zyn::InstanceHandle handle = {0, 0};
  int32_t index = -1;
  uint32_t word = 0;
  /// Low five flag bits cleared, value -1, handle cleared, index -1, word 0.
  void Clear();
};

/// The 24-byte payload of the NPC notification event.
struct NpcNotification {
  int32_t kind;
  uint32_t unwritten;  ///< left as the sender's memory had it
  zyn::InstanceHandle npc;
  zyn::InstanceHandle second;
  /// The kind, the instance's handle ({0, 0} for null) and a cleared second handle.
  void Init(int32_t kindOf, const zyn::Instance* instance);
};
static_assert(sizeof(NpcNotification) == 24, "the NPC notification payload");

/// Id of the NPC notification event (fixed, not hashed from a name).
inline constexpr uint32_t kNpcNotificationEventId = 0xFFE78716u;
/// Kinds of the NPC notification.
enum NpcNotificationKind : int32_t {
  kNpcNoteRaised = 2,
  kNpcNoteIncapacitated = 7,
  kNpcNoteRecovered = 8,
  kNpcNoteTargetChanged = 9,
  kNpcNoteRemoved = 17,
};

/// Whether the instance's secondary health is at least `fraction` of its maximum (the share
/// counting as 1 when the maximum is below 1, or without a secondary health).
bool SecondaryHealthAtLeast(const zyn::Instance& instance, float fraction);

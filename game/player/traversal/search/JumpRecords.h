#pragma once
// The records of a jump-target search: the jump kind's definition (its grab offsets, lead
// time and flags), the arc of a jump, a candidate place where the arc meets a markup, the
// target a validated candidate becomes, and the plane patch a surface markup is met on.
//
//   zyn::JumpCandidate c;
//   c.MakeSegment(markup, parameter, hit, t, definition.leadTime, ends, grabOffset);
//   zyn::JumpTarget target(markup, segment, t, duration, hit, markupVelocity, arc, 0, heading, p, rising);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/containers/Array.h"
#include "engine/core/math/BallisticArc.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;

/// A jump's flight: start, velocity, gravity along z and the time horizon (or the hit time in
/// a candidate's copy).
using JumpArc = BallisticArc;

/// One grab offset of a jump definition (loaded data): the hands' place relative to the feet.
struct JumpGrabOffset {
  int32_t id;
  float vertical;
  float forward;
  float velocityScale;  ///< scales the working velocity of the offset at this table position
};
static_assert(sizeof(JumpGrabOffset) == 16);
static_assert(offsetof(JumpGrabOffset, velocityScale) == 12);

/// The markup types a jump kind may take.
struct MarkupTypeFilter {
  /// flags: every type but the listed ones passes (clear: only the listed ones).
  static constexpr uint32_t kAllButListed = 2;
  uint32_t flags = 0;
  uint32_t count = 0;
  const uint8_t* types = nullptr;

  bool Passes(int8_t type) const;
};

/// The traversal code's record of one kind of jump.
struct JumpDefinition {
  /// flags.
  static constexpr uint32_t kTestCornerKind = 1u << 3;  ///< corner markups must suit the query's kind
  static constexpr uint32_t kSurfaceJump = 1u << 4;     ///< also the arc-segment test's upright rule
  static constexpr uint32_t kAllowTimeZero = 1u << 13;  ///< a negative closest time becomes 0

  uint32_t flags = 0;
  const MarkupTypeFilter* typeFilter = nullptr;  ///< may be null: every type
  uint32_t grabOffsetCount = 0;
  const JumpGrabOffset* grabOffsets = nullptr;
  float leadTime = 0.0f;
  float verticalBase = 0.0f;  ///< subtracted from every entry's vertical value
  float forwardBase = 0.0f;   ///< subtracted from every entry's forward value

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};

/// A place where a jump's arc meets a markup, before it is validated.
struct JumpCandidate {
  /// The kind word every candidate carries.
  static constexpr int32_t kKind = 13;

  Markup* markup = nullptr;
  int32_t segment = -1;
  float hitTime = 0.0f;
  float arrivalTime = 0.0f;  ///< hit time + the lead time
  float parameter = 0.0f;
  Vector3 hitPoint = {};
  Vector3 ends[4] = {};      ///< raw first and second end, then the inset pair
  Vector3 motionShift = {};  ///< markup point velocity x arrival time
  Vector3 markupPointVelocity = {};
  Vector3 motionData = {};  ///< the grab offset tried
  uint32_t cleared[3] = {};
  int32_t kind = kKind;
  JumpArc arc = {};  ///< {offset start, velocity without the markup's, g, hit time}

  /// Empty: no markup, segment -1, every value 0, kind 13.
  void Reset();
  /// On a surface at `parameter` (segment = its whole part); the ends stay 0.
  void MakeSurface(Markup* m, float param, const Vector3& hit, float time, float duration, const Vector3& motion);
  /// At a segment's end point: the parameter is the segment.
  void MakeEnd(Markup* m, int32_t seg, const Vector3& point, float time, float duration, const Vector3& motion);
  /// On a segment with its four ends.
  void MakeSegment(Markup* m, float param, const Vector3& hit, float time, float duration, const Vector3 (&fourEnds)[4],
                   const Vector3& motion);
};

/// A validated candidate: what the jump lands on and the flight to it.
struct JumpTarget {
  Markup* markup = nullptr;
  int32_t segment = -1;
  float hitTime = 0.0f;
  float arrivalTime = 0.0f;
  Vector3 hitPoint = {};
  Vector3 markupDisplacement = {};  ///< markup velocity x arrival time
  Vector3 markupVelocity = {};
  Vector3 cleared = {};
  JumpArc arc = {};
  JumpArc arcCopy = {};
  float value = 0.0f;
  uint32_t clearedWord = 0;
  float heading = 0.0f;
  float parameter = 0.0f;
  int32_t kind = JumpCandidate::kKind;
  uint16_t rising = 0;
  uint16_t word = 0;

  JumpTarget() = default;
  JumpTarget(Markup* m, int32_t seg, float time, float duration, const Vector3& hit, const Vector3& velocity,
             const JumpArc& flight, float v, float head, float param, bool rise, uint16_t lastWord = 0);
};

/// A plane patch: origin plus any mix of the two edges within [0, 1], and its normal.
struct MarkupPatch {
  Vector3 origin = {};
  Vector3 edgeA = {};
  Vector3 edgeB = {};
  Vector3 normal = {};
};

using JumpCandidateArray = Array<JumpCandidate>;
using JumpTargetArray = Array<JumpTarget>;

}  // namespace zyn

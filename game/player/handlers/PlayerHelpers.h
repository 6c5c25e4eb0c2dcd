#pragma once
// The stand-alone handlers of controller 0 around wall crawling and falls (entries 67, 68, 86,
// 89 and condition 193) and the small helpers other traversal code calls: the ledge normal and
// mode, reach and height tests, and the packing of floats and angles into bytes for
// replication.
//
//   zyn::WallCrawl_Detach(ctx);                        // entry 68 Exit
//   const float along = zyn::PlayerHelpers::ParameterAlongLine(direction, a, b);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;
struct AttachRecordSnapshot;
struct Markup;
struct PlayerProbeResult;
struct TraversalTargetRecord;
struct StateControlCondition;
struct StateControlConditionCache;

/// Entry 67 Exit: the entry-54 start time restarts, the reference height is her height, the
/// wall-crawl motion stops.
void WallCrawl_Exit(StateControl* ctx);
/// Entry 68 Exit: the launch heading (unless entry 220 is 104), the linked animation and
/// instance let go, "DetachFromWallCrawl" broadcast to her.
void WallCrawl_Detach(StateControl* ctx);
/// Condition 193: entry 393's truth value tracked over two ticks (tests 0-3).
bool WallCrawl_IsDetachRequested(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 86 Exit: the exit frame is the game clock in 30 Hz frames.
void Timer_StartFrameClock_Exit(StateControl* ctx);
/// Entry 63 Update: attaches her to entry 159's target (kind 56's without a value); with entry
/// 161's speed threshold v, to entry 160's target instead when v < -y, y her velocity along
/// her own y axis (her body's when larger). A success keeps the attach record's time and, from
/// a network object that is the settled master, replicates the attach record.
void Attach_ChooseTargetBySpeed_Update(StateControl* ctx);
/// Entry 89 Update: the fall's peak height follows her up; then her fall check
/// (Player::IsFallLethal for the fall under way).
void Fall_TrackApex_Update(StateControl* ctx);
namespace PlayerHelpers {

/// Ledge mode 0, the ledge normal, and the ledge heading wrap(heading of it + pi) (alias
/// Ledge::SetNormalAndHeading); Ledge::SetSecondMode sets mode 1.
void SetNormalAndHeading(StateControl* ctx, const Vector3& normal);
void SetSecondMode(Instance& instance);
/// Her reach height above her feet lies above the markup's first point.
bool IsFirstPointBelowReach(const Instance& instance, const Markup* markup);
/// (b - a) over the direction's first component (x, y, z) above 0.1 in magnitude; 0 for none.
float ParameterAlongLine(const Vector3& direction, float a, float b);
/// b <= reach distance + a, and a point no higher than the reach distance above her.
bool IsWithinReach(const Instance& instance, float a, float b);
bool PointWithinReach(const Instance& instance, const Vector3& point);
/// Her ledge (flag 0x40000000) hangs its grab point, less the hang depth, below her.
bool IsGrabPointBelowInstance(const Instance& instance);
/// int(x x 127), with the crossing flag set when it jumps from above 100 to below -100 or back.
struct PackedByte {
  int8_t value;
  uint8_t crossed;
};
void PackFloatToByte127(PackedByte& record, float x);
/// Degrees clamped to [-127, 127].
int8_t PackAngleToByte(float radians);
/// -1, 0 or 1 by the float keys.
int32_t CompareByKeyAscending(float a, float b);

/// The current state's property list sets entry 91 to 3 (alias
/// StateControl::StateSetsProperty91To3).
bool StateSetsProperty91To3(const StateControl* ctx);

/// Sums of the probes that met a crawlable surface (alias Contact::Accumulate).
struct ContactSums {
  Vector3 points = {};
  Vector3 normals = {};
  float minimum;  ///< the caller's start value
  float total = 0.0f;
};
/// A probe that hit a crawlable surface (flag 0x4000) adds its point and normal to the sums,
/// and x = (point - origin) . direction lowers the minimum and adds to the total; true. Any
/// other probe changes nothing; false.
bool AccumulateContact(const PlayerProbeResult& contact, ContactSums& sums, const Vector3& origin,
                       const Vector3& direction);

/// The attach record as it is replicated: its markup (null when the markup's owner is set but
/// gone), the parameter's segment, time and parameter, point, time x world flight velocity,
/// direction and offset, kind words and the remaining 32-bit fields (alias AttachRecord::Snapshot).
void SnapshotAttachRecord(AttachRecordSnapshot* out, const TraversalTargetRecord& record);

/// A growable array of 32-byte elements on the game heap (alias Array32). The owner frees
/// `data` with Release.
struct Array32 {
  static constexpr uint32_t kElementSize = 32;
  uint8_t* data = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;

  /// Grows the capacity to `n` elements (never shrinks): a new block of n x 32 bytes, the
  /// elements moved over, the old block freed when there was one.
  void Reserve(uint32_t n);
  /// Moves `n` elements from index `from` to index `to` (the ranges may overlap); both ranges
  /// must lie inside the capacity.
  void MoveRange(uint32_t to, uint32_t from, uint32_t n);
  /// Frees the block; empty, no capacity.
  void Release();
};

/// Which side the stick is pushed hard to (while pushed forward at all), with the play-clock
/// stamps of entering and leaving each side (alias StickDirection::Update).
struct StickSideTracker {
  static constexpr int32_t kLeft = -1, kNone = 0, kRight = 1;
  int32_t state = kNone;
  uint32_t enterTime[2] = {};  ///< [0] left, [1] right
  uint32_t leaveTime[2] = {};
};
/// Past 1 - deadzone sideways with y above 0: the side of x (right for x >= 0), stamping its
/// entry and, when it flips straight from the other side, that side's leaving; otherwise the
/// side held is left and the state is none.
void UpdateStickSide(float x, float y, float deadzone, StickSideTracker& tracker);

/// While her controllers hold float 233 (k): the stored swim drive d (nothing below 1e-6 in
/// magnitude) decays to d x k for the next frame, and when d exceeds her forward speed her
/// velocity gains forward x min((d - speed) / step, d / step) (alias Swim::BoostForward).
void BoostSwimForward(StateControl* ctx);

}  // namespace PlayerHelpers
}  // namespace zyn

#pragma once
// Keeps a mover's reported position on the real ground below the navigation surface: every
// probe interval it casts a segment along up through the host's collider and moves an
// offset from the surfer's position toward the ground it found at a speed that gets there by
// the next probe. Where the host answers probes deferred, one request is in flight at a time
// and its answer is read in a later step. Intervals are spread by the probe's id so that
// the movers do not all probe in one frame.
//
//   bfx::GroundProbe* probe = new (bfx::kCategoryMover) bfx::GroundProbe(interval, a, b, id);
//   probe->Start(layer, position, up);           // at placement
//   each step: probe->Step(layer, position, up, dt);
//   reported = position + probe->GetOffset();

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class PlannerLayer;
class Space;
struct ProbeRecord;

class GroundProbe : public MemoryObject {
 public:
  static constexpr int32_t kWaiting = 0;
  static constexpr int32_t kPending = 1;

  /// `interval` seconds between probes, the collider's two filter words, the probe's id.
  GroundProbe(float interval, uint32_t filterA, uint32_t filterB, uint32_t id);
  /// Releases a request still in flight.
  virtual ~GroundProbe();
  GroundProbe(const GroundProbe&) = delete;
  GroundProbe& operator=(const GroundProbe&) = delete;

  /// Casts at once and stands the offset on the ground found; a request in flight is
  /// dropped and the next step probes again. Without a layer nothing happens.
  void Start(const PlannerLayer* layer, const Vec3& position, const Vec3& up);
  /// The surfer moved from `from` to `to` across a surface change: the reported position stays.
  void Shift(const Vec3& from, const Vec3& to) { offset_ = offset_ - (to - from); }
  /// Probes when the countdown runs out (or reads the answer in flight) and moves the offset
  /// toward the ground; the offset's part across `up` shrinks by a unit length per second.
  /// Without a layer no probe is made.
  void Step(const PlannerLayer* layer, const Vec3& position, const Vec3& up, float dt);

  /// Seconds between probes from the next countdown on.
  void SetInterval(float interval) { interval_ = interval; }
  /// The interval times 1 + (id mod 10) / 50.
  float NextInterval() const;
  const Vec3& GetOffset() const { return offset_; }
  int32_t GetState() const { return state_; }
  float GetCountdown() const { return countdown_; }
  float GetCorrectionSpeed() const { return correctionSpeed_; }
  uint32_t GetId() const { return id_; }

 private:
  void StepDeferred(const PlannerLayer& layer, const Vec3& position, const Vec3& up, float dt);
  void StepAtOnce(const PlannerLayer& layer, const Vec3& position, const Vec3& up, float dt);
  void CancelRequest();

  int32_t state_ = kWaiting;
  float interval_;
  float countdown_ = 0.0f;
  float correctionSpeed_ = 0.0f;
  Vec3 offset_{};
  ProbeRecord* request_ = nullptr;
  uint32_t id_;
  uint32_t filter_[2];
};

/// The layer parameter that holds the layer's height.
inline constexpr int kLayerHeightParameter = 2;
/// The height of the layer's walkers.
float LayerHeight(const PlannerLayer& layer);
/// The distance along `up` from `position` to the ground the layer's collider finds, cast
/// from a layer height above to as far below, then, on a miss, up four heights and from
/// there down to four heights below. False on a miss or while "probe_for_ground" is off.
bool CastForGround(const PlannerLayer& layer, uint32_t filterA, const Vec3& position, const Vec3& up, float* distance);
/// As above in `space`, for walkers `height` tall.
bool CastForGround(Space& space, float height, uint32_t filterA, const Vec3& position, const Vec3& up,
                   float* distance);

}  // namespace bfx

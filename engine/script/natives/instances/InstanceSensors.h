#pragma once
// The instance-sensor framework: a sensor record polls the live instances with a script
// object, keeps the set of those inside its condition, and tells the instances' scripts when
// one enters or leaves. Concrete sensors (range, sight) supply the condition and the event,
// and may limit the walk to a sphere round the anchor (its reach). Each record has an object
// thread that polls it every frame while it is enabled and has an anchor; the thread ends
// once the record is gone.
//
//   class RangeSensor : public zyn::ScriptInstanceSensorInst { ... Test, SendEvent ... };
//   zyn::RCObjectRef<RangeSensor> sensor(new RangeSensor(...));   // its thread is running
//   sensor->SetAnchor(anchor);
//   sensor->SetReach(10.0f);                                       // instances within 10 only

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/events/EventManager.h"  // kInstanceSlots
#include "engine/core/math/Vector.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/script/natives/events/FollowingThread.h"
#include "engine/script/natives/instances/SensorTargetList.h"

namespace zyn {

class IAnchor;
class Instance;
class ScriptObject;
class ScriptInstanceSensorThread;
struct WeakRefProxy;

class ScriptInstanceSensorInst : public RCObject {
 public:
  /// No flags, an empty name.
  ScriptInstanceSensorInst();
  ScriptInstanceSensorInst(bool notifyOnEnter, bool notifyOnLeave, bool oneShot, bool enabled, const char* name);
  ~ScriptInstanceSensorInst() override;
  void DeleteThis() override { delete this; }
  static void* operator new(size_t size);
  static void operator delete(void* block);

  /// Tells the instance's script object that the instance entered (or left).
  virtual void SendEvent(ScriptObject* target, bool entered) = 0;
  /// The sensor's condition, for an instance within reach of PollCentre().
  virtual bool Test(Instance& instance) = 0;

  /// One pass over the live instances with a script object: the changes are found first,
  /// then applied and reported in order (a one-shot report ends the pass). The record is
  /// held for the pass, and each instance is found again by its handle when reported.
  void Poll();
  /// Reports an entry or exit to an instance script object; a one-shot sensor stops polling.
  void Notify(Instance& instance, bool entered);
  /// Takes the anchor the sensor stands at (owned; the previous one is deleted).
  void SetAnchor(IAnchor* anchor);
  /// Limits the walk to instances within `radius` of the anchor (negative: none at all).
  void SetReach(float radius) { reachSquared_ = radius < 0.0f ? -1.0f : radius * radius; }

  IAnchor* Anchor() const { return anchor_; }
  const char* Name() const { return name_ != nullptr ? name_ : ""; }
  ScriptInstanceSensorThread* Thread() const { return thread_.Get(); }
  /// Instances inside now.
  uint32_t InsideCount() const { return static_cast<uint32_t>(inside_.size()); }
  /// The anchor's position for the poll under way.
  const Vector3& PollCentre() const { return centre_; }

  uint8_t notifyOnEnter = 0;
  uint8_t notifyOnLeave = 0;
  uint8_t oneShot = 0;
  uint8_t enabled = 0;

 private:
  void StartThread();
  void Apply(const InstanceHandle& target, bool entered);

  IAnchor* anchor_ = nullptr;
  char* name_ = nullptr;
  RCObjectRef<ScriptInstanceSensorThread> thread_;
  std::vector<uint64_t> inside_;             ///< handles {slot, unique id} inside (few at a time)
  SensorSlotSet insideSlots_;  ///< their slots, a quick filter of the walk
  float reachSquared_ = std::numeric_limits<float>::infinity();
  Vector3 centre_ = {};
};

/// Polls its sensor every frame; finished once the sensor is gone.
class ScriptInstanceSensorThread final : public FollowingThread<ScriptInstanceSensorInst> {
 public:
  using FollowingThread::FollowingThread;
  void Update(float timeStep) override;
};

/// Counts what may have moved or removed instances since sensors last took their targets:
/// sensor events (scripts run in them) and new sensors. Read at every step of the polls.
inline uint32_t& SensorEventCounter() {
  static uint32_t raised = 0;
  return raised;
}
inline uint32_t SensorEventsRaised() { return SensorEventCounter(); }

}  // namespace zyn

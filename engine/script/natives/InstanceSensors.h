#pragma once
// The instance-sensor framework: a sensor record polls the live instances with a script
// object, keeps the set of those inside its condition, and tells the instances' scripts when
// one enters or leaves. Concrete sensors (range, sight) supply the condition and the event.
// Each record has an object thread that polls it every frame while it is enabled and has an
// anchor; the thread ends once the record is gone.
//
//   class RangeSensor : public zyn::ScriptInstanceSensorInst { ... Test, SendEvent ... };
//   zyn::RCObjectRef<RangeSensor> sensor(new RangeSensor(...));   // its thread is running
//   sensor->SetAnchor(anchor);

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/script/natives/FollowingThread.h"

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
  /// The sensor's condition.
  virtual bool Test(Instance& instance) = 0;

  /// One pass over the live instances with a script object: entries and exits.
  void Poll();
  /// Reports an entry or exit to an instance script object; a one-shot sensor stops polling.
  void Notify(Instance& instance, bool entered);
  /// Takes the anchor the sensor stands at (owned; the previous one is deleted).
  void SetAnchor(IAnchor* anchor);

  IAnchor* Anchor() const { return anchor_; }
  const char* Name() const { return name_; }
  ScriptInstanceSensorThread* Thread() const { return thread_.Get(); }
  /// Instances inside now.
  uint32_t InsideCount() const { return inside_.Count(); }

  uint8_t notifyOnEnter = 0;
  uint8_t notifyOnLeave = 0;
  uint8_t oneShot = 0;
  uint8_t enabled = 0;

 private:
  void StartThread();
  IAnchor* anchor_ = nullptr;
  char* name_ = nullptr;
  RCObjectRef<ScriptInstanceSensorThread> thread_;
  HashTable<uint64_t, NoValue> inside_;  // instance handles {slot, unique id}
};

/// Polls its sensor every frame; finished once the sensor is gone.
class ScriptInstanceSensorThread final : public FollowingThread<ScriptInstanceSensorInst> {
 public:
  using FollowingThread::FollowingThread;
  void Update(float timeStep) override;
};

}  // namespace zyn

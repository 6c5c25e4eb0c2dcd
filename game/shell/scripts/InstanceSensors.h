#pragma once
// Instance sensors: report every scripted instance that enters and leaves a sphere round
// the sensor's anchor to the object holding the sensor. The range sensor tests the distance
// only (gamebase event 47); the sight sensor also needs a clear line from the instance to
// the anchor (a ray that meets nothing; event 92). Each record has its own script thread
// that polls the live instances while the sensor is enabled and has an anchor. A value is
// two words: the counted record and a spare word.
//
//   zyn::PolledInstanceSensor* record = zyn::InstanceSensorOf(value);
//   record->Poll();     // what its thread runs each frame

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/events/EventManager.h"  // InstanceHandle, kInstanceSlots
#include "engine/core/refcount/RCObject.h"
#include "engine/script/natives/FollowingThread.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/shell/scripts/SensorParts.h"

namespace zyn {

class IAnchor;
class Instance;
class InstanceSensorThread;
struct WeakRefProxy;

/// The record both kinds share: settings, anchor, name, owner, the instances inside, and
/// the thread that polls it.
class PolledInstanceSensor : public RCObject {
 public:
  /// The settings (name copied); the thread is made and handed to the script manager.
  explicit PolledInstanceSensor(const SensorSettings& settings);
  ~PolledInstanceSensor() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// The kind's test of an instance already found within range of the anchor's position.
  virtual bool Sees(Instance& target, const Vector3& centre) const = 0;
  /// The kind's gamebase event.
  virtual uint32_t EventMethod() const = 0;

  /// One poll over the live instances with a script object: entries and leaves are found
  /// first and reported after the walk, each target found again by handle.
  void Poll();
  /// Clears enabled for a one-shot sensor and calls the owner's event.
  void SendEvent(ScriptObject* target, bool entered);
  void SetAnchor(IAnchor* anchor);
  IAnchor* Anchor() const { return anchor_; }
  void SetOwner(uint32_t tableIndex) { RepinOwner(owner_, tableIndex); }
  const char* Name() const { return name_ != nullptr ? name_ : ""; }
  void SetRange(float newRange);

  uint8_t notifyEnter = 0, notifyLeave = 0, oneShot = 0, enabled = 0;
  uint32_t suspend = 0;
  float range = 0.0f;
  float rangeSquared = 0.0f;

 private:
  IAnchor* anchor_ = nullptr;
  char* name_ = nullptr;
  RCObjectRef<InstanceSensorThread> thread_;
  std::vector<uint64_t> inside_;  ///< handles of the instances inside (few at a time)
  std::bitset<kInstanceSlots> insideSlots_;  ///< their slots, a quick filter of the poll
  uint32_t owner_ = 0;
};

class NtRangeSensorInst final : public PolledInstanceSensor {
 public:
  using PolledInstanceSensor::PolledInstanceSensor;
  bool Sees(Instance&, const Vector3&) const override { return true; }
  uint32_t EventMethod() const override;
};

class NtSightSensorInst final : public PolledInstanceSensor {
 public:
  using PolledInstanceSensor::PolledInstanceSensor;
  /// A ray from the target's position to the anchor's meets nothing.
  bool Sees(Instance& target, const Vector3& centre) const override;
  uint32_t EventMethod() const override;
};

/// Polls its sensor each frame while the sensor lives.
class InstanceSensorThread final : public FollowingThread<PolledInstanceSensor> {
 public:
  using FollowingThread::FollowingThread;
  void Update(float timeStep) override;
};

/// The descriptor of both kinds' values (the row says which).
class InstanceSensorNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

PolledInstanceSensor* InstanceSensorOf(const uint8_t* value);
/// Natives 0-5 of both kinds; the range sensor adds 6 and 7.
std::span<const BuiltNative> SightSensorNatives();
std::span<const BuiltNative> RangeSensorNatives();

}  // namespace zyn

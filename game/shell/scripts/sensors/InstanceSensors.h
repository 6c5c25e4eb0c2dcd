#pragma once
// Instance sensors: report every scripted instance that enters and leaves a sphere round
// the sensor's anchor to the object holding the sensor. The range sensor tests the distance
// only (gamebase event 47); the sight sensor also needs a clear line from the instance to
// the anchor (a ray that meets nothing; event 92). Both are records of the engine's sensor
// framework, whose thread polls them while enabled and anchored. A value is two words: the
// counted record and a spare word.
//
//   zyn::GameInstanceSensor* record = zyn::InstanceSensorOf(value);
//   record->Poll();     // what its thread runs each frame

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/instances/InstanceSensors.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/shell/scripts/sensors/SensorParts.h"

namespace zyn {

class Instance;

/// What both kinds add to the engine's sensor record: the owner that hears the events, the
/// range (the sensor's reach; a suspended sensor reaches nothing) and the kind's event.
class GameInstanceSensor : public ScriptInstanceSensorInst {
 public:
  explicit GameInstanceSensor(const SensorSettings& settings);
  ~GameInstanceSensor() override;

  /// The kind's gamebase event.
  virtual uint32_t EventMethod() const = 0;
  /// Calls the owner's event with a value of the sensor.
  void SendEvent(ScriptObject* target, bool entered) override;
  void SetOwner(uint32_t tableIndex) { RepinOwner(owner_, tableIndex); }
  void SetRange(float newRange);

  uint32_t suspend = 0;
  float range = 0.0f;

 private:
  uint32_t owner_ = 0;
};

class NtRangeSensorInst final : public GameInstanceSensor {
 public:
  using GameInstanceSensor::GameInstanceSensor;
  /// Within range is all it asks.
  bool Test(Instance&) override { return true; }
  uint32_t EventMethod() const override;
};

class NtSightSensorInst final : public GameInstanceSensor {
 public:
  using GameInstanceSensor::GameInstanceSensor;
  /// A ray from the target's position to the anchor's meets nothing.
  bool Test(Instance& target) override;
  uint32_t EventMethod() const override;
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

GameInstanceSensor* InstanceSensorOf(const uint8_t* value);
/// Natives 0-5 of both kinds; the range sensor adds 6 and 7.
std::span<const BuiltNative> SightSensorNatives();
std::span<const BuiltNative> RangeSensorNatives();

}  // namespace zyn

#pragma once
// Sight sensors: report every scripted instance that comes within range of the anchor with
// a clear line to it (a ray that hits nothing), and leaves again, to the owner's sight
// event (gamebase method 92). Each record has its own script thread that polls the live
// instances while the sensor is enabled and has an anchor. The value is two words: the
// counted record, and a spare word.
//
//   zyn::NtSightSensorInst* record = zyn::SightSensorOf(value);
//   record->Poll();     // what its thread runs each frame

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/events/EventManager.h"  // InstanceHandle, kInstanceSlots
#include "engine/core/refcount/RCObject.h"
#include "engine/script/ScriptThread.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/shell/scripts/SensorParts.h"

namespace zyn {

class IAnchor;
class Instance;
class SightSensorThread;
struct WeakRefProxy;

class NtSightSensorInst final : public RCObject {
 public:
  /// The settings (name copied); the thread is made and handed to the script manager.
  explicit NtSightSensorInst(const SensorSettings& settings);
  ~NtSightSensorInst() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// In range of the anchor's position and seen: a ray from the target to it hits nothing.
  bool Test(Instance& target, const Vector3& centre) const;
  /// One poll over the live instances with a script object: entries and leaves are found
  /// first and reported after the walk, each target found again by handle.
  void Poll();
  /// Clears enabled for a one-shot sensor and calls the owner's sight event.
  void SendEvent(ScriptObject* target, bool entered);
  void SetAnchor(IAnchor* anchor);
  IAnchor* Anchor() const { return anchor_; }
  void SetOwner(uint32_t tableIndex) { RepinOwner(owner_, tableIndex); }
  const char* Name() const { return name_ != nullptr ? name_ : ""; }

  uint8_t notifyEnter = 0, notifyLeave = 0, oneShot = 0, enabled = 0;
  uint32_t suspend = 0;
  float rangeSquared = 0.0f;

 private:
  IAnchor* anchor_ = nullptr;
  char* name_ = nullptr;
  RCObjectRef<SightSensorThread> thread_;
  std::vector<uint64_t> inside_;  ///< handles of the instances inside (few at a time)
  std::bitset<kInstanceSlots> insideSlots_;  ///< their slots, a quick filter of the poll
  uint32_t owner_ = 0;
};

/// Polls its sensor each frame while the sensor lives.
class SightSensorThread final : public ScriptThread {
 public:
  explicit SightSensorThread(NtSightSensorInst* sensor);
  ~SightSensorThread() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  void Update(float timeStep) override;
  bool IsAlive() const override { return Sensor() != nullptr; }
  void Detach() override {}
  bool IsPausable() const override { return false; }
  void Pause() override {}
  void Resume() override {}

 private:
  NtSightSensorInst* Sensor() const;
  mutable WeakRefProxy* sensor_;
};

class SightSensorNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

NtSightSensorInst* SightSensorOf(const uint8_t* value);
std::span<const BuiltNative> SightSensorNatives();

}  // namespace zyn

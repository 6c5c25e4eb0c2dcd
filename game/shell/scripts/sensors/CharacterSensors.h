#pragma once
// Player and NPC sensors: a sphere round an anchor that reports characters entering and
// leaving it to the script object holding the sensor (gamebase events 91 and 93). Each kind
// has a manager listing its live records and polling them once per frame: player sensors
// every second frame, neighbours on alternate frames, against the player list; NPC sensors
// every frame against the NPC table. A value is one counted reference to its record.
//
//   zyn::PollPlayerSensors();     // the shell's per-frame callbacks
//   zyn::PollNpcSensors();

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/refcount/RCObject.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/instances/SensorTargetList.h"
#include "game/shell/scripts/sensors/SensorParts.h"

namespace zyn {

class CharacterSensorManager;
class IAnchor;
class Instance;

/// A character as a poll sees it: found again by handle, its id taken when the poll began
/// (or after the last event).
struct SensorTarget {
  InstanceHandle handle;
  uint32_t uniqueId;
};

enum class CharacterKind { kPlayer, kNpc };

class CharacterSensorInst : public RCObject {
 public:
  /// Links the new record into its kind's manager.
  CharacterSensorInst(CharacterKind kind, const SensorSettings& settings);
  /// Unlinks it, destroys the anchor and lets the owner go.
  ~CharacterSensorInst() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// Within the range of the anchor, with the suspend word clear.
  bool Test(const Instance* target) const;
  /// The anchor's position; false without an anchor.
  bool Centre(Vector3& centre) const;
  /// The enter and leave rules for one target whose test passed or failed: its id joins or
  /// leaves the inside list, and the events asked for are sent to the target (found by
  /// handle then; gone: none are).
  void Track(const SensorTarget& target, bool passes);
  /// Clears enabled for a one-shot sensor, then calls the owner's event (nothing without an
  /// owner that lives and has members).
  void Send(Instance& target, bool entered);
  /// Takes the anchor (owned; null: none), destroying the old one.
  void SetAnchor(IAnchor* anchor);
  IAnchor* Anchor() const { return anchor_; }
  void SetOwner(uint32_t tableIndex) { RepinOwner(owner_, tableIndex); }
  uint32_t Owner() const { return owner_; }
  void SetRange(float range);
  bool IsInside(uint32_t targetId) const;
  /// The instance slots of the targets inside (a quick filter of the polls).
  const SensorSlotSet& InsideSlots() const { return insideSlots_; }
  /// Adds a target at the head of the inside list.
  void AddInside(const Instance& target);
  /// Empties the inside list.
  void ClearInside();
  CharacterKind Kind() const { return kind_; }
  /// Events sent so far.
  uint32_t EventsSent() const { return eventsSent_; }

  uint32_t suspend = 0;
  uint8_t notifyEnter = 0, notifyLeave = 0, oneShot = 0, enabled = 0;
  float range = 0.0f;
  float rangeSquared = 0.0f;
  std::vector<uint32_t> inside;  ///< unique ids of the targets inside (change it through the methods)

 private:
  CharacterKind kind_;
  uint32_t owner_ = 0;  ///< pinned collector slot, 0: none
  uint32_t eventsSent_ = 0;
  IAnchor* anchor_ = nullptr;
  SensorSlotSet insideSlots_;  ///< slots of the targets inside
};

/// The two kinds under the names scripts know them by.
class NtPlayerSensorInst final : public CharacterSensorInst {
 public:
  explicit NtPlayerSensorInst(const SensorSettings& settings) : CharacterSensorInst(CharacterKind::kPlayer, settings) {}
};
class NtNPCSensorInst final : public CharacterSensorInst {
 public:
  explicit NtNPCSensorInst(const SensorSettings& settings) : CharacterSensorInst(CharacterKind::kNpc, settings) {}
};

/// The live records of one kind and their per-frame poll. The poll walks a snapshot of the
/// list and holds each record while it is polled: events may make and destroy sensors, and
/// a record gone before its turn is skipped, one made meanwhile waits for the next poll.
class CharacterSensorManager {
 public:
  explicit CharacterSensorManager(CharacterKind kind) : kind_(kind) {}
  void Add(CharacterSensorInst* record);
  void Remove(CharacterSensorInst* record);
  /// One frame's poll.
  void Poll();
  uint32_t Count() const { return static_cast<uint32_t>(records_.size()); }
  /// Polls run so far.
  uint32_t Polls() const { return polls_; }

 private:
  bool IsListed(CharacterSensorInst* record, uint64_t serial) const;
  /// The kind's characters, by handle with their positions now.
  void TakeTargets();
  void PollRecord(CharacterSensorInst& record);

  struct SnapshotEntry {
    CharacterSensorInst* record;
    uint64_t serial;
  };

  CharacterKind kind_;
  std::vector<CharacterSensorInst*> records_;
  std::unordered_map<CharacterSensorInst*, uint64_t> serials_;
  uint64_t nextSerial_ = 1;
  uint32_t frameCounter_ = 0;
  uint32_t polls_ = 0;
  SensorTargetList targets_;
  std::vector<uint32_t> targetIds_;  ///< the targets' unique ids, beside targets_
  std::vector<SnapshotEntry> spareSnapshot_;
  uint32_t targetsTakenAt_ = 0;  ///< SensorEventsRaised() when the targets were taken
};

CharacterSensorManager& PlayerSensorManager();
CharacterSensorManager& NpcSensorManager();
/// The managers' polls, as the shell's per-frame callbacks run them.
inline void PollPlayerSensors() { PlayerSensorManager().Poll(); }
inline void PollNpcSensors() { NpcSensorManager().Poll(); }

/// The descriptor of both kinds' values.
class CharacterSensorNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The record a value refers to, or null.
CharacterSensorInst* CharacterSensorOf(const uint8_t* value);
/// The six natives both kinds share.
std::span<const BuiltNative> CharacterSensorNatives();

}  // namespace zyn

#pragma once
// The script side of trigger planes and trigger volumes: instance objects that register a
// world trigger record from Init to Reset, keep its flags (set by their natives, aged by the
// world's trigger pass), a volume's inside list (the world's trigger links, one per inside
// instance, whose script objects the volume keeps alive) and the action-graph nodes they
// track by instance type. The world's pass raises their events (8 for planes, 11 for
// volumes) through RaiseTriggerEvent.
//
//   auto* gate = dynamic_cast<zyn::NsTriggerVolumeBase*>(object);
//   gate->Init();                                   // registered with the world
//   zyn::RaiseTriggerEvent(gate, zyn::TriggerEventFamily::kVolume, 4, 2, words);

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/script/natives/instances/NsInstance.h"
#include "engine/world/triggers/TriggerGroups.h"
#include "engine/world/triggers/TriggerObjects.h"

namespace zyn {

class ScriptGraphNode;
struct TypeRecord;

/// The action-graph nodes a trigger tracks, by the instance type each node's
/// "TrackedInstanceType" port names; each type is a trigger group the world collects, and
/// its nodes are that group's listeners.
class TriggerTrackedNodes {
 public:
  TriggerTrackedNodes() = default;
  /// Lowers the world's use of every type still tracked.
  ~TriggerTrackedNodes();
  TriggerTrackedNodes(const TriggerTrackedNodes&) = delete;
  TriggerTrackedNodes& operator=(const TriggerTrackedNodes&) = delete;

  /// Appends the node under its type and raises the world's use of the type; nothing for a
  /// null node or type 0.
  void Track(ScriptGraphNode* node);
  /// Lowers the world's use of the node's type and drops the node; nothing for a null node,
  /// type 0 or a type this trigger never tracked.
  void Untrack(ScriptGraphNode* node);

  /// The nodes tracked under a type, or null.
  const std::vector<ScriptGraphNode*>* NodesOf(uint32_t typeId) const;
  uint32_t TypeCount() const { return static_cast<uint32_t>(entries_.size()); }
  /// The group entries the world's pass reads (valid until the next change).
  const TriggerGroupEntry* Groups() const { return groups_.empty() ? nullptr : groups_.data(); }
  uint32_t GroupCount() const { return static_cast<uint32_t>(groups_.size()); }

 private:
  struct Entry {
    uint32_t typeId;
    std::vector<ScriptGraphNode*> nodes;
    TriggerListenerList listeners;  // the nodes, as the world's listener pairs
  };
  Entry* Find(uint32_t typeId) const;
  void Rebuild(Entry& entry);
  // Entries live apart so the group entries' listener pointers stay put.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<TriggerGroupEntry> groups_;
};

class NsTriggerPlaneBase final : public NsInstance {
 public:
  explicit NsTriggerPlaneBase(ScriptType* type);
  ~NsTriggerPlaneBase() override;
  /// Registers the plane (refused past the world's 512) with the trigger data's rectangle.
  void Init() override;
  void Reset() override;

  TriggerPlane& Plane() { return plane_; }
  TriggerTrackedNodes& Tracked() { return tracked_; }
  /// Track / Untrack, keeping the world record's group list current.
  void TrackNode(ScriptGraphNode* node);
  void UntrackNode(ScriptGraphNode* node);

 private:
  TriggerPlane plane_;
  TriggerTrackedNodes tracked_;
  float width_ = 0.0f, height_ = 0.0f, radius_ = 0.0f;
};

class NsTriggerVolumeBase final : public NsInstance {
 public:
  /// Flags a volume without trigger data loses at Init (bits 31, 30, 28, 27 and 24).
  static constexpr uint32_t kKeptWithoutData = 0x26FFFFFF;

  explicit NsTriggerVolumeBase(ScriptType* type);
  ~NsTriggerVolumeBase() override;
  /// Shape from the trigger data (or the flags cut without it), then registers the volume.
  void Init() override;
  /// Empties the inside list and unregisters the volume.
  void Reset() override;
  /// Keeps the inside instances' script objects alive.
  void Mark() override;

  /// Adds the object's instance to the inside list (once); false with a log-line note when
  /// there is none or the link pool is empty.
  bool AddInside(ScriptObject* object);
  /// Removes it; nothing when it is not inside.
  void RemoveInside(ScriptObject* object);
  uint32_t InsideCount() const;

  /// Sets the extents; a box's trigger data takes them too, with the radius anew.
  void SetExtents(const Vector3& extents);
  /// The extents of a box; false for a sphere or no shape.
  bool BoxExtents(Vector3* out) const;

  TriggerVolume& Volume() { return volume_; }
  TriggerTrackedNodes& Tracked() { return tracked_; }
  void TrackNode(ScriptGraphNode* node);
  void UntrackNode(ScriptGraphNode* node);
  uint16_t Unit() const { return unit_; }
  uint16_t TriggerWord() const { return triggerWord_; }

 private:
  void NoteOnLogLine();
  TriggerVolume volume_;
  TriggerTrackedNodes tracked_;
  uint16_t unit_ = 0;
  uint16_t triggerWord_ = 0;
};

/// The trigger's object: a plane's or a volume's by its world record's handle (null when
/// that object is gone).
NsTriggerPlaneBase* TriggerPlaneObject(const TriggerPlane& plane);
NsTriggerVolumeBase* TriggerVolumeObject(uint32_t volumeHandle);

enum class TriggerEventFamily : uint8_t { kPlane, kVolume };
inline constexpr uint32_t kTriggerPlaneEventCount = 8;
inline constexpr uint32_t kTriggerVolumeEventCount = 11;
/// Where the event methods begin in each base's method list (after its natives).
inline constexpr uint32_t kTriggerPlaneFirstEvent = 10;
inline constexpr uint32_t kTriggerVolumeFirstEvent = 15;

/// Records the handler rows of the events a trigger base declares (other classes: nothing).
void RecordTriggerEvents(const char* className, const TypeRecord& record);
void ForgetTriggerEvents();
/// Runs the object's handler of the family's event `event` with the argument words; nothing
/// for an event out of range, one without a row, or an object without members.
void RaiseTriggerEvent(ScriptObject* object, TriggerEventFamily family, uint32_t event, uint32_t argumentCount,
                       const uint32_t* arguments);

}  // namespace zyn

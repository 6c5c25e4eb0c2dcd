#pragma once
// Instance nodes: script nodes bound to one game instance. Values written into their
// data-described inputs reach the instance as input events ("AGInstanceNode_In_UsedByCodeOnly"
// with {value, input index}) and as calls of its script object's node methods; the
// instance's script sends values back out of the node's outputs by name
// (ActionGraphManager::SendInstanceOutput). Each node is entered in the runtime's
// instance-node table under its instance's intro id (intro nodes in the second table), so
// it is woken with reason 5 when that instance is born and re-sends what it missed.
//
//   type 91  AGInstanceNode                 id +0, descriptors +4/+8, counts +24/+32
//   type 93  AGInstanceNodeWithUnit         as 91
//   type 92  AGInstanceNodeWithInstanceID   object filter +0..+9, id +16, descriptors +12/+20,
//                                           counts +36/+44, one more input: the id
//   type 94  AGInstanceSectionNode          id +0, section +4, descriptors +8/+12, counts +28/+36
//   type 196 AGObjectNode                   the graph's owner, descriptors +0/+4, counts +8/+12
//   type 197 AGObjectSectionNode            the owner, section +0, descriptors +4/+8, counts +12/+16
//   type 191 AGIntroNode                    as 91, second table, no script calls

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "game/actiongraph/AGBaseScriptNode.h"

namespace zyn {

/// The payload of an instance node's input event: the input's value (its string borrowed:
/// a receiver that keeps it takes its own reference) and the input's index.
struct AGInstanceInputEvent {
  AGValue value;
  uint8_t input = 0;
};

/// Names of the input events of instance nodes and of intro nodes.
inline constexpr const char* kInstanceNodeInputEvent = "AGInstanceNode_In_UsedByCodeOnly";
inline constexpr const char* kIntroNodeInputEvent = "AGIntroNode_In_UsedByCodeOnly";

/// What an instance node's constructor is given.
struct AGInstanceNodeSetup {
  uint32_t instanceId = 0;
  bool retarget = true;
  int32_t sectionIndex = -1;
  bool notifyScript = true;
  uint32_t table = 0;
  ScriptPortTables ports;
};

class AGInstanceNodeBase : public AGBaseScriptNode {
 public:
  /// Ports as the scriptable node's; enters the table under the id when it is not 0.
  AGInstanceNodeBase(ActionGraphInstance& graph, int32_t typeId, const AGInstanceNodeSetup& setup);
  /// Tells the instance's script the node goes (detach method), then leaves the table.
  ~AGInstanceNodeBase() override;
  void Activate(uint32_t reason, uintptr_t argument) override;
  /// The event that carries input values to the instance.
  virtual EventId GetInputEventId() const;

  AGInstanceRef instance;
  uint32_t MissedInputs() const { return missedInputs_; }
  /// The id the node is entered under (0: not entered).
  uint32_t BoundId() const { return bound_ ? boundId_ : 0; }

 protected:
  /// Enters the table under the id (leaving the old entry first); 0 leaves only.
  void Bind(uint32_t introId);
  void Unbind();
  /// Broadcasts input i's current value to the instance.
  void SendInputEvent(const Instance& target, uint32_t input) const;

 private:
  ScriptObject* ScriptOf(const Instance& target) const;

  uint32_t boundId_ = 0;
  bool bound_ = false;
  bool retarget_;
  int32_t sectionIndex_;
  uint32_t table_;
  bool notifyScript_;
  uint32_t missedInputs_ = 0;
};

/// Types 91 and 93.
class AGInstanceNode final : public AGInstanceNodeBase {
 public:
  using AGInstanceNodeBase::AGInstanceNodeBase;
};

/// Type 94: a section of an uber object.
class AGInstanceSectionNode final : public AGInstanceNodeBase {
 public:
  using AGInstanceNodeBase::AGInstanceNodeBase;
};

/// Type 196: the object whose graph holds the node.
class AGObjectNode final : public AGInstanceNodeBase {
 public:
  using AGInstanceNodeBase::AGInstanceNodeBase;
};

/// Type 197: a section of the object whose graph holds the node.
class AGObjectSectionNode final : public AGInstanceNodeBase {
 public:
  using AGInstanceNodeBase::AGInstanceNodeBase;
};

/// Type 191: carries its inputs to the intro input panels of the instance's graph.
class AGIntroNode final : public AGInstanceNodeBase {
 public:
  using AGInstanceNodeBase::AGInstanceNodeBase;
  EventId GetInputEventId() const override;
};

/// Type 92: bound to an id a connection may change (its last input), optionally only to
/// instances of an object; polls each frame while the id names no live instance.
class AGInstanceNodeWithInstanceID final : public AGInstanceNodeBase {
 public:
  AGInstanceNodeWithInstanceID(ActionGraphInstance& graph, int32_t typeId, const AGInstanceNodeSetup& setup,
                               const uint8_t* data);
  void Activate(uint32_t reason, uintptr_t argument) override;
  /// Fires only the described outputs.
  void SendOutput(uint32_t output, const void* value, uint32_t kind) override;
  /// Looks the id up again and moves the node to its entry in the table (see the header).
  void Rebind();

 private:
  bool PassesFilter(const Instance& found) const;

  uint16_t objectId_;
  uint32_t scriptTypeName_;
  bool useFilter_;
  bool acceptDerived_;
  uint32_t describedOutputs_;
  bool waiting_ = false;
};

}  // namespace zyn

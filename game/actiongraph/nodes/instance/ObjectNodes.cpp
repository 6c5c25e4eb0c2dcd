// Nodes that name objects and reach into their armour, damage parts and destruction: the ids
// of a composite and its sections, the owner's stream unit, model segment ids, armour pieces,
// damage parts, destruct, and the ports of the object message receiver.
//
//   452, 453 AGObjectInstanceID   331 AGModelSegmentID   433 AGObjectArmorNode
//   436 AGObjectDamageNode        438, 439 AGObjectDestruct   461 AGObjectMessageReceiveNode
//   471 AGObjectUnitID

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/physics/components/DestructibleComponent.h"
#include "game/physics/components/DestructibleComponentArray.h"

namespace zyn::nodes {

namespace object {

/// The addressing mode whose words start with a section index.
constexpr uint32_t kSectionAddressing = 1;
/// A section index, row, column or part of -1 names none.
constexpr int32_t kNone = -1;

/// The composite an instance stands for: its own as the owner, its parent's as a section.
const UberObjectComposite* CompositeOf(const Instance& instance) {
  if (IsCompositeOwner(instance)) return UberObjectComposite::FromInstance(&instance);
  return GetParentComposite(&instance);
}

/// The addressed instance: a composite owner with a section index gives that section (null
/// when it does not live); anything else itself.
Instance* AddressedInstance(Instance* instance, int32_t section) {
  if (instance == nullptr || section == kNone || !IsCompositeOwner(*instance)) return instance;
  return UberObjectComposite::FromInstance(instance)->GetSectionInstance(section);
}

/// The addressing words of a record: by the mode at +12, a section index at +16 and the
/// words after it, or no section and the words from +16.
struct Address {
  Address(const uint8_t* data, uint32_t words) {
    const bool withSection = Read<uint32_t>(data, 12) == kSectionAddressing;
    const uint32_t first = withSection ? 20 : 16;
    section = withSection ? Read<int32_t>(data, 16) : kNone;
    row = Read<int32_t>(data, first);
    column = words > 1 ? Read<int32_t>(data, first + 4) : 0;
  }
  int32_t section;
  int32_t row;
  int32_t column;
};

}  // namespace object

/// Sends the intro ids of an object: a composite's own (or a section's composite's), then the
/// section of the record's index; a plain instance's own. It waits for an object not yet there.
class AGObjectInstanceID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGObjectInstanceID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 2), section_(Read<int32_t>(data, 4)), atStart_(Flag(data, 12)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool written = reason == kActivateInputWritten && Written(*this, 0);
    if (written) ref_.cached = {0, 0};
    if (reason == kActivateStart && !atStart_ && !written) return;
    if (reason != kActivateStart && reason != kActivateInputWritten && reason != kActivateUpdate) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) {
      if (reason != kActivateUpdate) StartUpdates();
      return;
    }
    if (reason == kActivateUpdate) StopUpdates();
    const UberObjectComposite* composite = object::CompositeOf(*instance);
    if (composite == nullptr || composite->owner == nullptr) {
      SendUnsigned(*this, 1, instance->uniqueId);
      return;
    }
    SendUnsigned(*this, 1, composite->owner->uniqueId);
    if (section_ < 0 || static_cast<size_t>(section_) >= composite->sections.size()) return;
    if (const Instance* section = composite->GetSectionInstance(section_)) SendUnsigned(*this, 0, section->uniqueId);
  }

 private:
  int32_t section_;
  bool atStart_;
  AGInstanceRef ref_;
};

/// Sends a model segment id of its record, plain or negated.
class AGModelSegmentID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr uint8_t kPlain = 1;
  static constexpr uint8_t kNegated = 2;
  /// What a negated segment 0 is sent as (no segment could be named by it).
  static constexpr int32_t kNegatedZero = -9999999;
  AGModelSegmentID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), mode_(data[0]), segment_(Read<int16_t>(data, 2)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    int32_t value = segment_;
    if (mode_ == kPlain) value = static_cast<uint16_t>(segment_);
    else if (mode_ == kNegated) value = segment_ == 0 ? kNegatedZero : -static_cast<int32_t>(static_cast<uint16_t>(segment_));
    SendInt(*this, 0, value);
  }

 private:
  uint8_t mode_;
  int16_t segment_;
};

/// Turns, sets, resets and reads an armour piece (a health cell) of an object.
class AGObjectArmorNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  enum Action : uint32_t { kOn, kOff, kSetStrength, kReadStrength, kReset, kIsOn, kIsCurrentOn, kActions };

  AGObjectArmorNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<uint32_t>(data, 0)), OutputsOf(Read<uint32_t>(data, 0))),
        action_(Read<uint32_t>(data, 0)),
        address_(data, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    if (action_ == kSetStrength) BindIntInput(2, &value_, Read<int32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (!Written(*this, 0) || action_ >= kActions) return;
    Instance* instance = object::AddressedInstance(Resolve(*this, ref_), address_.section);
    HealthComponent* health = instance != nullptr ? FindHealthComponent(instance) : nullptr;
    if (health == nullptr) return;
    if (action_ == kIsCurrentOn) {
      const HealthCell* cell = health->CurrentCell();
      SendComparison(*this, cell != nullptr && cell->active != 0);
      return;
    }
    if (address_.row == object::kNone || address_.column == object::kNone) return;
    const auto row = static_cast<uint32_t>(address_.row);
    const auto column = static_cast<uint32_t>(address_.column);
    switch (action_) {
      case kOn:
      case kOff:
        if (health->SetCellActive(row, column, action_ == kOn, false)) Signal(*this, 0);
        break;
      case kSetStrength:
        if (health->SetCellValue(row, column, value_, false)) Signal(*this, 0);
        break;
      case kReadStrength:
        SendInt(*this, 1, health->CellValue(row, column));
        Signal(*this, 0);
        break;
      case kReset:
        health->ResetCell(row, column);
        Signal(*this, 0);
        break;
      default: {
        const HealthCell* cell = health->GetCell(row, column);
        SendComparison(*this, cell != nullptr && cell->active != 0);
        break;
      }
    }
  }

 private:
  static uint32_t InputsOf(uint32_t action) { return action == kSetStrength ? 3 : 2; }
  static uint32_t OutputsOf(uint32_t action) {
    if (action == kReadStrength) return 2;
    return action == kIsOn || action == kIsCurrentOn ? 3 : 1;
  }

  uint32_t action_;
  object::Address address_;
  AGInstanceRef ref_;
  int32_t value_ = 0;
};

/// Switches, overrides and reads a damage part (a row of the damage component) of an object.
class AGObjectDamageNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  enum Action : uint32_t { kEnable, kDisable, kOverride, kOverrideToo, kSetValue, kReadValue };

  AGObjectDamageNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<uint32_t>(data, 0) == kSetValue ? 3 : 2,
                        Read<uint32_t>(data, 0) == kReadValue ? 2 : 1),
        action_(Read<uint32_t>(data, 0)),
        address_(data, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    if (action_ == kSetValue) BindIntInput(2, &value_, Read<int32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    Instance* instance = object::AddressedInstance(Resolve(*this, ref_), address_.section);
    DamageComponent* damage = instance != nullptr ? FindDamageComponent(instance) : nullptr;
    // A part the definition does not have is none (its index comes from the graph's data).
    const int32_t part = address_.row;
    if (damage == nullptr || damage->definition == nullptr || damage->rowFlags == nullptr || part < 0 ||
        static_cast<uint32_t>(part) >= damage->definition->rowCount) {
      return;
    }
    switch (action_) {
      case kEnable: damage->EnableRow(part); break;
      case kDisable: damage->DisableRow(part); break;
      case kOverride:
      case kOverrideToo: damage->rowFlags[part] |= DamageComponent::kRowOverridden; break;
      case kSetValue: damage->overrideValues[part] = value_; break;
      case kReadValue: SendInt(*this, 1, damage->overrideValues[part]); break;
      default: return;
    }
    Signal(*this, 0);
  }

 private:
  uint32_t action_;
  object::Address address_;
  AGInstanceRef ref_;
  int32_t value_ = 0;
};

/// Breaks a destructible object into its shards; it reports done whether or not there was one.
class AGObjectDestruct final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGObjectDestruct(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), value_(Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (!Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (DestructibleComponent* destructible = instance != nullptr ? FindDestructibleComponent(instance) : nullptr) {
      destructible->Break(value_ != 0, false);  // the parameter asks for a chain break
    }
    Signal(*this, 0);
  }

 private:
  uint32_t value_;
  AGInstanceRef ref_;
};

/// Sends the stream unit the graph's owner is in: when asked, and by itself each time the
/// owner has moved into another unit.
class AGObjectUnitID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGObjectUnitID(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 2) {
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const Instance* owner = GetOwnerInstance();
    const StreamComponent* stream = owner != nullptr ? GetStreamComponent(owner) : nullptr;
    const int32_t unit = stream != nullptr ? stream->currentUnitId : 0;
    if (reason == kActivateStart) {
      seen_ = unit;
      StartUpdates();
      return;
    }
    // The owner's unit change is seen once, on the frame it shows.
    const bool moved = reason == kActivateUpdate && stream != nullptr &&
                       stream->previousUnitId != StreamComponent::kNoUnit && stream->previousUnitId != stream->currentUnitId &&
                       unit != seen_;
    if ((reason == kActivateInputWritten && Written(*this, 0)) || moved) {
      seen_ = unit;
      SendInt(*this, 0, unit);
      Signal(*this, 1);
    }
  }

 private:
  int32_t seen_ = 0;
};

/// The ports of a message received by an object's graph: what fills them is its receiver's.
class AGObjectMessageReceiveNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGObjectMessageReceiveNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 0, 2) {}
  void Activate(uint32_t, uintptr_t) override {}
};

namespace {
const int32_t kObjectRegistered[] = {
    Add<AGObjectInstanceID>(452), Add<AGObjectInstanceID>(453), Add<AGModelSegmentID>(331),
    Add<AGObjectArmorNode>(433),  Add<AGObjectDamageNode>(436), Add<AGObjectDestruct>(438),
    Add<AGObjectDestruct>(439),   Add<AGObjectMessageReceiveNode>(461), Add<AGObjectUnitID>(471),
};
}  // namespace

}  // namespace zyn::nodes

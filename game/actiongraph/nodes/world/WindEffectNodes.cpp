// Wind nodes: the seven wind values of a loaded unit's wind zone set, reset, saved and
// restored, a zone switched on and off, and a markup's wind records given the node's values,
// reset, or swapped with their alternate set.
//
//   56 FxWindUnit   55 FxWindUnitEnabler   57 FxWindMarkup

#include <algorithm>
#include <cstring>

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/render/WindRecords.h"

namespace zyn::nodes {

/// Sets a wind zone's values from its inputs (defaults for inputs not above 0), or resets,
/// saves or restores them.
class FxWindUnit final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 40;
  static constexpr uint32_t kFirstValueInput = 4;

  FxWindUnit(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, kFirstValueInput + kWindZoneValues, 1),
        unitId_(Read<int32_t>(data, 32)),
        zone_(Read<int32_t>(data, 36)) {
    for (uint32_t i = 0; i < kFirstValueInput; ++i) BindSignalInput(i);
    for (uint32_t i = 0; i < kWindZoneValues; ++i) BindFloatInput(kFirstValueInput + i, &inputs_[i], Read<float>(data, 4 + 4 * i));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    WindZone* zone = GetWindRecords().FindWindZone(unitId_, zone_);
    if (zone == nullptr) return;
    constexpr size_t kSetBytes = sizeof zone->current;
    if (Written(*this, 2)) {
      memcpy(zone->saved, zone->current, kSetBytes);
      zone->savedPresent = 1;
    } else if (Written(*this, 3)) {
      if (zone->savedPresent != 0) memcpy(zone->current, zone->saved, kSetBytes);
    } else if (Written(*this, 1)) {
      memcpy(zone->current, zone->defaults, kSetBytes);
    } else if (Written(*this, 0)) {
      // Slot k takes input 4 + kSlotInputs[k].
      constexpr uint32_t kSlotInputs[kWindZoneValues] = {5, 4, 1, 0, 3, 2, 6};
      for (uint32_t slot = 0; slot < kWindZoneValues; ++slot) {
        const float value = inputs_[kSlotInputs[slot]];
        zone->current[slot] = value > 0.0f ? value : zone->defaults[slot];
      }
    }
  }

 private:
  int32_t unitId_;
  int32_t zone_;
  float inputs_[kWindZoneValues] = {};
};

/// Switches a wind zone on or off.
class FxWindUnitEnabler final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  FxWindUnitEnabler(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), unitId_(Read<int32_t>(data, 4)), zone_(Read<int32_t>(data, 8)) {
    BindSignalInput(0);
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (WindZone* zone = GetWindRecords().FindWindZone(unitId_, zone_)) {
      if (Written(*this, 0)) zone->enabled = 1;
      else if (Written(*this, 1)) zone->enabled = 0;
    }
    Signal(*this, 0);
  }

 private:
  int32_t unitId_;
  int32_t zone_;
};

/// Gives a markup's wind records (all, or the one of a 1-based index) the node's values,
/// their defaults, or their alternate set.
class FxWindMarkup final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 52;
  static constexpr uint32_t kFloats = 9;

  FxWindMarkup(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6 + kFloats, 1), name_(Read<uint32_t>(data, 44)), index_(Read<int32_t>(data, 48)) {
    for (uint32_t i = 0; i < 4; ++i) BindSignalInput(i);
    BindBoolInput(4, &values_.first, Flag(data, 4));
    BindBoolInput(5, &values_.second, Flag(data, 5));
    for (uint32_t i = 0; i < kFloats; ++i) BindFloatInput(6 + i, &values_.values[i], Read<float>(data, 8 + 4 * i));
    Apply([this](MarkupWindRecord& record) { record.current = values_; });
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 2)) {
      Apply([this](MarkupWindRecord& record) {
        record.alternate = values_;
        record.alternatePresent = 1;
      });
    } else if (Written(*this, 3)) {
      const MarkupWindRecords targets = Targets();
      if (targets.count != 0 && targets.records[0].alternatePresent != 0) {
        Apply([](MarkupWindRecord& record) { record.current = record.alternate; });
      }
    } else if (Written(*this, 1)) {
      Apply([](MarkupWindRecord& record) { record.current = record.defaults; });
    } else {
      Apply([this](MarkupWindRecord& record) { record.current = values_; });
    }
  }

 private:
  // The named markup's records, or the one of the index (clamped to the count).
  MarkupWindRecords Targets() const {
    MarkupWindRecords records = GetWindRecords().FindMarkupWind(name_);
    if (records.count == 0 || index_ <= 0) return records;
    const uint32_t one = std::min(static_cast<uint32_t>(index_), records.count) - 1;
    return {records.records + one, 1};
  }
  // Changes every target; the renderer hears of it when the first one's first value or
  // first float changed.
  template <class Change>
  void Apply(Change change) const {
    const MarkupWindRecords targets = Targets();
    if (targets.count == 0) return;
    const MarkupWindSet before = targets.records[0].current;
    for (uint32_t i = 0; i < targets.count; ++i) change(targets.records[i]);
    const MarkupWindSet& after = targets.records[0].current;
    if (after.first != before.first || after.values[0] != before.values[0]) GetWindRecords().RaiseWindChanged();
  }

  uint32_t name_;
  int32_t index_;
  MarkupWindSet values_ = {};
};

namespace {

const int32_t kWindEffectRegistered[] = {
    Add<FxWindUnit>(56),
    Add<FxWindUnitEnabler>(55),
    Add<FxWindMarkup>(57),
};

}  // namespace

}  // namespace zyn::nodes

// Nodes that find what the rules of a match place and read what they let a level override:
// the rules' instance or marker of a key in a stream unit, and an overridable rule value.
// Without rules in force nothing is found and every value reads 0.
//
//   59 AGGameRulesInstanceNode   60 AGGameRulesMarkerNode   560 AGGetOverridableValueNode

#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/net/rules/GameRulesManager.h"

namespace zyn::nodes {

/// What the rules' instance and marker nodes share: the record's 64-bit key, searched in a
/// stream unit (0: the unit the world streams around at the start), and the id found sent on
/// output 1 before output 0.
class AGGameRulesLookupBase : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  /// The unit input's value that stands for the focus unit.
  static constexpr int32_t kFocusUnit = 0;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      if (unitId_ == kFocusUnit) unitId_ = GetStreamingFocusPoints().currentUnitId;
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (!Written(*this, 0) && !Written(*this, 1) && KeptStillThere()) return;
    SendUnsigned(*this, 1, Find(GameRulesManager::GetInstance(), unitId_, key_, failEvery_));
    Signal(*this, 0);
  }

 protected:
  AGGameRulesLookupBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2), key_(Read<uint64_t>(data, 0)), failEvery_(Flag(data, 8)) {
    BindSignalInput(0);
    BindIntInput(1, &unitId_, kFocusUnit);
  }
  /// Searches, keeps what was found and answers its id (0: none).
  virtual uint32_t Find(GameRulesManager& rules, int32_t unitId, uint64_t key, bool failEvery) = 0;
  /// True while what was found last is still there.
  virtual bool KeptStillThere() const = 0;

 private:
  uint64_t key_;
  bool failEvery_;
  int32_t unitId_ = kFocusUnit;
};

/// Finds the rules' instance of a key and sends its intro id.
class AGGameRulesInstanceNode final : public AGGameRulesLookupBase {
 public:
  AGGameRulesInstanceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGGameRulesLookupBase(graph, typeId, data) {}

 private:
  uint32_t Find(GameRulesManager& rules, int32_t unitId, uint64_t key, bool failEvery) override {
    const Instance* found = rules.FindRulesInstance(unitId, key, failEvery);
    kept_ = found != nullptr ? found->handle : InstanceHandle{0, 0};
    return found != nullptr ? found->uniqueId : 0;
  }
  bool KeptStillThere() const override { return GetInstance(kept_) != nullptr; }

  InstanceHandle kept_ = {0, 0};
};

/// Finds the rules' marker of a key and sends its id.
class AGGameRulesMarkerNode final : public AGGameRulesLookupBase {
 public:
  AGGameRulesMarkerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGGameRulesLookupBase(graph, typeId, data) {}

 private:
  uint32_t Find(GameRulesManager& rules, int32_t unitId, uint64_t key, bool failEvery) override {
    return markerId_ = rules.FindRulesMarker(unitId, key, failEvery);
  }
  bool KeptStillThere() const override { return markerId_ != 0; }

  uint32_t markerId_ = 0;
};

/// Reads one overridable rule value of the match, when the current mode's rules hold the
/// node's rule exactly once (or list no rules at all).
class AGGetOverridableValueNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGGetOverridableValueNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), ruleType_(Read<uint16_t>(data, 0)), index_(Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    GameRulesManager& rules = GameRulesManager::GetInstance();
    const uint16_t* types = nullptr;
    const uint32_t count = rules.GetCurrentRuleTypes(&types);
    if (count != 0) {
      uint32_t held = 0;
      for (uint32_t i = 0; i < count && types != nullptr; ++i) held += types[i] == ruleType_ ? 1 : 0;
      if (held != 1) return;
    }
    if (Written(*this, 0)) SendInt(*this, 0, rules.GetOverrideValue(index_));
  }

 private:
  uint16_t ruleType_;
  uint32_t index_;
};

namespace {

const int32_t kMatchRulesLookupRegistered[] = {
    Add<AGGameRulesInstanceNode>(59),
    Add<AGGameRulesMarkerNode>(60),
    Add<AGGetOverridableValueNode>(560),
};

}  // namespace

}  // namespace zyn::nodes

// Data nodes: a fixed array with shuffling, a selector, a key-to-value table, strings (set,
// concatenate, compare, localized), the script system's named variables and persistent
// values. Counted tails (array and table values, name texts) are checked against the block of
// the graph data: a count above ten or a tail outside the block leaves the node without ports.

#include <cstring>
#include <utility>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroPersistentDefaults.h"
#include "engine/instance/units/UnitVariables.h"
#include "engine/script/variables/PersistentVariableRef.h"
#include "game/actiongraph/GraphValue.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn {

using nodes::Flag;
using nodes::Read;
using nodes::SendText;
using nodes::SendValue;
using nodes::Written;

namespace datanodes {

/// The most values an array, selector or table holds.
constexpr int32_t kMostValues = 10;
constexpr uint32_t kValueRecordBytes = sizeof(ActionGraphValueRecord);
/// The longest concatenation sent.
constexpr size_t kLongestText = 512;

/// The count of values at +0 when it is 0..10 and its value records lie in the block.
inline int32_t ValueCount(const ActionGraphInstance& graph, const uint8_t* data, uint32_t recordsAt,
                          uint32_t recordSlots) {
  const int32_t count = Read<int32_t>(data, 0);
  const uint32_t slots = recordSlots != 0 ? recordSlots : static_cast<uint32_t>(count);
  if (count < 0 || count > kMostValues || !nodes::TailFits(graph, data + recordsAt, uint64_t(slots) * kValueRecordBytes)) {
    Log("Action graph: a data node asks for %d values (at most %d, whole in its data); it gets no ports", count,
        kMostValues);
    return -1;
  }
  return count;
}

/// A value record of the data as a value (a broken reference gives the kind's zero).
inline AGValue RecordValue(const ActionGraphInstance& graph, const uint8_t* data, uint32_t offset) {
  AGValue value;
  ReadGraphValue(*reinterpret_cast<const ActionGraphValueRecord*>(data + offset), value, nullptr,
                 graph.blockUnderConstruction);
  return value;
}

/// The text of a string member or input ("" when none).
inline const char* StringText(const AGRCString* s) { return s != nullptr && s->Text() != nullptr ? s->Text() : ""; }

}  // namespace datanodes

/// Up to ten values selected by a 1-based index: sent on one output (array) or on the
/// output of that index (selector); the array can shuffle.
class IndexedValuesBase : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  IndexedValuesBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, bool selector)
      : ActionGraphNode(graph, typeId, 0, 0), selector_(selector) {
    const int32_t count = datanodes::ValueCount(graph, data, 8, 0);
    if (count < 0) return;
    count_ = static_cast<uint32_t>(count);
    if (!ResizePorts(count_ + (selector ? 1 : 2), selector ? count_ : 1)) return;
    BindIntInput(0, &index_, Read<int32_t>(data, 4));
    for (uint32_t i = 0; i < count_; ++i) {
      BindVariantInput(1 + i, &elements_[i]);
      AGValue initial = datanodes::RecordValue(graph, data, 8 + i * datanodes::kValueRecordBytes);
      elements_[i] = initial;  // the element takes the new value's reference
    }
    if (!selector) BindSignalInput(count_ + 1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || inputCount == 0) return;
    if (Written(*this, 0)) {
      if (index_ < 1 || index_ > static_cast<int32_t>(count_)) return;
      SendValue(*this, selector_ ? static_cast<uint32_t>(index_ - 1) : 0, elements_[index_ - 1]);
    } else if (!selector_ && Written(*this, count_ + 1) && count_ >= 2) {
      for (uint32_t i = 0; i + 1 < count_; ++i) std::swap(elements_[i], elements_[GlobalRandom().Next() % count_]);
    }
  }

 private:
  bool selector_;
  uint32_t count_ = 0;
  int32_t index_ = 0;
  AGValue elements_[datanodes::kMostValues];
};

class AGArrayNode final : public IndexedValuesBase {
 public:
  AGArrayNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : IndexedValuesBase(g, t, d, false) {}
};
class AGSelectorNode final : public IndexedValuesBase {
 public:
  AGSelectorNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : IndexedValuesBase(g, t, d, true) {}
};

/// Looks a key up among ten fixed keys and sends the value of the first match.
class AGTableNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr uint32_t kKeysAt = 4;
  static constexpr uint32_t kValuesAt = 168;
  AGTableNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 0, 0) {
    // The records of all ten keys and values lie in the data, used or not.
    const int32_t count = datanodes::ValueCount(graph, data, kKeysAt, datanodes::kMostValues);
    if (count < 0 || !nodes::TailFits(graph, data + kValuesAt, datanodes::kMostValues * datanodes::kValueRecordBytes))
      return;
    count_ = static_cast<uint32_t>(count);
    if (!ResizePorts(count_ + 1, 1)) return;
    BindVariantInput(0, &key_);
    for (uint32_t i = 0; i < count_; ++i) {
      keys_[i] = datanodes::RecordValue(graph, data, kKeysAt + i * datanodes::kValueRecordBytes);
      BindVariantInput(1 + i, &values_[i]);
      values_[i] = datanodes::RecordValue(graph, data, kValuesAt + i * datanodes::kValueRecordBytes);
    }
  }
  ~AGTableNode() override {
    for (AGValue& key : keys_) key.Release();
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0) || inputCount == 0) return;
    for (uint32_t i = 0; i < count_; ++i) {
      if (!AGValue::Equals(key_, keys_[i])) continue;
      SendValue(*this, 0, values_[i]);
      return;
    }
  }

 private:
  uint32_t count_ = 0;
  AGValue key_;
  AGValue keys_[datanodes::kMostValues];
  AGValue values_[datanodes::kMostValues];
};

/// Sends its string on its signal (and at start when asked).
class AGSetString final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  AGSetString(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), atStart_(Flag(data, 4)) {
    BindSignalInput(0);
    BindStringInput(1, &text_, nodes::DataText(graph, data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason == kActivateStart && atStart_) || (reason == kActivateInputWritten && Written(*this, 0)))
      FireOutput(0, &text_, AGValue::kString);
  }

 private:
  bool atStart_;
  AGRCString* text_ = nullptr;
};

/// A followed by B, up to 512 characters.
class AGStringConcatenate final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGStringConcatenate(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindStringInput(1, &a_, nodes::DataText(graph, data, 0));
    BindStringInput(2, &b_, nodes::DataText(graph, data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const char* a = datanodes::StringText(a_);
    const char* b = datanodes::StringText(b_);
    const size_t lengthA = strlen(a);
    const size_t lengthB = strlen(b);
    if (lengthA + lengthB > datanodes::kLongestText) return;
    char joined[datanodes::kLongestText + 1];
    memcpy(joined, a, lengthA);
    memcpy(joined + lengthA, b, lengthB + 1);
    SendText(*this, 0, joined);
  }

 private:
  AGRCString* a_ = nullptr;
  AGRCString* b_ = nullptr;
};

/// Compares two strings, byte for byte or ignoring ASCII case.
class AGStringCompare final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  AGStringCompare(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 3) {
    BindSignalInput(0);
    BindStringInput(1, &a_, nodes::DataText(graph, data, 0));
    BindStringInput(2, &b_, nodes::DataText(graph, data, 4));
    BindBoolInput(3, &ignoreCase_, Flag(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const char* a = datanodes::StringText(a_);
    const char* b = datanodes::StringText(b_);
    nodes::SendComparison(*this, ignoreCase_ != 0 ? strcasecmp(a, b) == 0 : strcmp(a, b) == 0);
  }

 private:
  AGRCString* a_ = nullptr;
  AGRCString* b_ = nullptr;
  uint8_t ignoreCase_ = 0;
};

/// Sends a localized text.
class GetLocalString final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  GetLocalString(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), index_(Read<int16_t>(data, 2)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    SendText(*this, 0, GetLocalizedString(index_));
  }

 private:
  int32_t index_;
};

namespace datanodes {

constexpr int32_t kInstanceScope = 2;
constexpr int32_t kOptionScope = 3;
enum NamedType : int32_t { kBool = 0, kInt = 1, kFloat = 2, kVector = 3, kRotation = 4 };

/// The reference a named-value node builds: global, intro and option scopes with no owner;
/// instance scope owned by the instance; anything else (or no instance) the empty reference.
inline VariableRef MakeReference(int32_t scope, const Symbol& name, const Instance* instance) {
  if (scope >= VariableRef::kGlobal && scope <= kOptionScope && scope != kInstanceScope) return VariableRef(scope, name);
  if (scope == kInstanceScope && instance != nullptr) return VariableRef(*instance, name);
  return VariableRef("");
}

}  // namespace datanodes

/// Reads a named variable and sends it.
class MiscGetNamedValue final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  MiscGetNamedValue(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, Read<int32_t>(data, 4) == datanodes::kBool ? 4 : 2),
        scope_(Read<int32_t>(data, 0)),
        type_(Read<int32_t>(data, 4)),
        animationFlag_(Read<int32_t>(data, 8)) {
    BindSignalInput(0);
    BindStringInput(1, &name_, nodes::DataText(graph, data, 12));
    BindUnsignedInput(2, &instance_.introId, Read<uint32_t>(data, 16));
    Symbol::FromName(symbol_, datanodes::StringText(name_), true);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 2)) instance_.cached = {0, 0};
    if (Written(*this, 1)) Symbol::FromName(symbol_, datanodes::StringText(name_), true);
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = nullptr;
    if (scope_ == datanodes::kInstanceScope) {
      instance = nodes::Resolve(*this, instance_);
      if (instance == nullptr) return;
      // The instance's computed animation values answer by the name their component was
      // last given: hand it this one before reading.
      if (animationFlag_ == kAnimationValue) {
        if (AnimatedComponent* animated = FindAnimatedComponent(*instance)) animated->SetNamedValueLookup(instance, symbol_);
      }
    }
    const VariableRef reference = datanodes::MakeReference(scope_, symbol_, instance);
    switch (type_) {
      case datanodes::kBool: {
        const bool value = reference.GetBool();
        nodes::SendBool(*this, 1, value);
        nodes::Signal(*this, value ? 2 : 3);
        break;
      }
      case datanodes::kInt: nodes::SendInt(*this, 1, reference.GetInt()); break;
      case datanodes::kFloat: nodes::SendFloat(*this, 1, reference.GetFloat()); break;
      case datanodes::kVector: {
        const Vector4 v = reference.GetVector();
        const float out[3] = {v.x, v.y, v.z};
        FireVectorOutput(1, out);
        break;
      }
      default: break;
    }
    nodes::Signal(*this, 0);
  }

 private:
  static constexpr int32_t kAnimationValue = 1;
  int32_t scope_;
  int32_t type_;
  int32_t animationFlag_;
  AGRCString* name_ = nullptr;
  AGInstanceRef instance_;
  Symbol symbol_;
};

/// Stores a named variable.
class MiscSetNamedValue final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  static constexpr uint32_t kVectorDataBytes = 28;
  MiscSetNamedValue(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1), scope_(Read<int32_t>(data, 0)), type_(Read<int32_t>(data, 4)) {
    const bool vector = type_ == datanodes::kVector || type_ == datanodes::kRotation;
    if (vector && !nodes::TailFits(graph, data, kVectorDataBytes)) {
      Log("Action graph: a set-named-value node's vector lies outside its data; it stores nothing");
      type_ = -1;
    }
    BindSignalInput(0);
    BindStringInput(1, &name_, nodes::DataText(graph, data, 8));
    switch (type_) {
      case datanodes::kBool: BindBoolInput(2, &byte_, Flag(data, 12)); break;
      case datanodes::kInt: BindIntInput(2, &int_, Read<int32_t>(data, 12)); break;
      case datanodes::kFloat: BindFloatInput(2, &float_, Read<float>(data, 12)); break;
      case datanodes::kVector:
      case datanodes::kRotation:
        BindVectorInput(2, vector_, Read<float>(data, 12), Read<float>(data, 16), Read<float>(data, 20));
        break;
      default: break;
    }
    BindUnsignedInput(3, &instance_.introId, Read<uint32_t>(data, vector ? 24 : 16));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) return;
    if (Written(*this, 3)) instance_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = nullptr;
    if (scope_ == datanodes::kInstanceScope) {
      instance = nodes::Resolve(*this, instance_);
      if (instance == nullptr) return;
    }
    Symbol name;
    Symbol::FromName(name, datanodes::StringText(name_), true);
    const VariableRef reference = datanodes::MakeReference(scope_, name, instance);
    switch (type_) {
      case datanodes::kInt: reference.SetInt(int_); break;
      case datanodes::kFloat: reference.SetFloat(float_); break;
      case datanodes::kVector: reference.SetVector(vector_[0], vector_[1], vector_[2]); break;
      case datanodes::kRotation: {
        Quaternion q;
        q.FromEuler(Euler{vector_[0], vector_[1], vector_[2], kEulerOrderDefault});
        reference.SetQuaternion(q.x, q.y, q.z, q.w);
        break;
      }
      case datanodes::kBool: {
        reference.SetBool(byte_);
        // The player's parachute control follows this one variable.
        if (strcmp(datanodes::StringText(name_), "Controllable_Parachute_Enabled") == 0) {
          ActionGraphServicesSlot().Get().SetParachuteDisabled(byte_ == 0);
        }
        break;
      }
      default: break;
    }
    nodes::Signal(*this, 0);
  }

 private:
  int32_t scope_;
  int32_t type_;
  AGRCString* name_ = nullptr;
  AGInstanceRef instance_;
  uint8_t byte_ = 0;
  int32_t int_ = 0;
  float float_ = 0.0f;
  float vector_[3] = {};
};

/// Removes a named variable.
class MiscClearNamedValue final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  MiscClearNamedValue(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), scope_(Read<int32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &instance_.introId, Read<uint32_t>(data, 4));
    BindStringInput(2, &name_, nodes::DataText(graph, data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || writtenInputs == 0) return;
    Instance* instance = nodes::Resolve(*this, instance_);
    if (instance == nullptr) return;
    const char* text = datanodes::StringText(name_);
    if (*text != '\0') {
      Symbol name;
      Symbol::FromName(name, text, false);
      if (name.Id() != 0) datanodes::MakeReference(scope_, name, instance).Remove();
    }
    nodes::Signal(*this, 0);
  }

 private:
  int32_t scope_;
  AGInstanceRef instance_;
  AGRCString* name_ = nullptr;
};

/// A value kept in the persistent-variable store, global (starting from the data's default) or
/// per placed instance (starting from its placement record's default of the name and kind).
class MiscPersistentDataNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  static constexpr int32_t kGlobalScope = 0;
  static constexpr int32_t kInstanceScope = 1;
  MiscPersistentDataNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        scope_(Read<int32_t>(data, 0)),
        name_(Read<uint16_t>(data, 4)),
        type_(Read<int32_t>(data, 8)),
        defaultWord_(Read<uint32_t>(data, 16)),
        updateCheckpoint_(Flag(data, 20)),
        checkpointFlag_(data[21]) {
    // The store takes every value at once: the commit byte (+22) has nothing more to ask.
    BindSignalInput(0);
    switch (type_) {
      case 0: BindInput(1, &word_, AGValue::kBool); break;
      case 1: BindInput(1, &word_, AGValue::kInt); break;
      default: BindInput(1, &word_, AGValue::kFloat); break;
    }
    BindUnsignedInput(2, &instance_.introId, Read<uint32_t>(data, 24));
    reference_.ConstructDefault();
    if (scope_ == kGlobalScope) Bind();
    else needsBinding_ = true;
  }
  ~MiscPersistentDataNode() override { reference_.Destroy(); }
  void Activate(uint32_t reason, uintptr_t argument) override {
    if (scope_ == kInstanceScope && Written(*this, 2)) Rebind(nullptr);
    if (reason == kActivateNetSync) {
      TakeNetValue(reinterpret_cast<const AGNetSyncArgument*>(argument));
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (scope_ == kInstanceScope && GetInstanceIdOrOwner(instance_.introId, true) == 0) return;
    bool accepted = false;
    if (Written(*this, 1)) {
      uint32_t sendHandle = 0;
      Instance* owner = nullptr;
      accepted = AcceptWrite(&sendHandle, &owner);
      if (accepted && Bind()) {
        const uint32_t value = word_ & ValueMask();
        reference_.Set(Table(), value);
        if (sendHandle != 0) {
          if (NetManagerBase* net = NetManagerBase::GetInstance())
            net->SetPersistentNodeValue(sendHandle, GetPersistentKey(), owner->uniqueId, value);
        }
        if (updateCheckpoint_) ActionGraphServicesSlot().Get().StoreLastCheckpoint(checkpointFlag_);
      }
    }
    if ((accepted || Written(*this, 0)) && Bind()) Send();
  }

 private:
  PersistentTable Table() const {
    return type_ == 0 ? PersistentTable::kBool : type_ == 1 ? PersistentTable::kInt : PersistentTable::kFloat;
  }
  uint32_t ValueMask() const { return type_ == 0 ? 0xFFu : 0xFFFFFFFFu; }
  // The next use binds anew, for the instance the id names (the graph's owner when 0); a
  // net-sync graph's owner stands in when the node has no id and its graph no owner.
  void Rebind(const ActionGraphInstance* syncGraph) {
    instance_.cached = {0, 0};
    needsBinding_ = true;
    if (syncGraph != nullptr && GetInstanceIdOrOwner(instance_.introId, true) == 0) {
      instance_.introId = syncGraph->ownerInstanceId;
    }
  }
  // A value another station stored: kept here as it came, then sent on.
  void TakeNetValue(const AGNetSyncArgument* sync) {
    if (sync == nullptr) return;
    if (scope_ == kInstanceScope) Rebind(sync->graph);
    if (!Bind()) return;
    reference_.Set(Table(), sync->value & ValueMask());
    Send();
    if (updateCheckpoint_) ActionGraphServicesSlot().Get().StoreLastCheckpoint(checkpointFlag_);
  }
  // Whether a written value may be stored on this station. Offline, or for an instance no
  // replicated object mirrors, it is stored here; an instance's replicated object takes it
  // only from its settled master, which sends it on (`sendHandle`, with the graph owner).
  bool AcceptWrite(uint32_t* sendHandle, Instance** owner) {
    if (NetManagerBase::IsOffline()) return true;
    Instance* instance = nodes::Resolve(*this, instance_);
    AGInstanceRef ownerRef;
    *owner = nodes::Resolve(*this, ownerRef);
    if (instance == nullptr || *owner == nullptr) return false;
    if (instance->netHandle == 0) return true;
    if ((*owner)->netHandle == 0 || (instance->flags & Instance::kPlayerFlag) != 0) return false;
    InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
    if (objects.Find(instance->netHandle) == nullptr) return true;
    if (!objects.IsMasterCopy(instance->netHandle)) return false;
    *sendHandle = instance->netHandle;
    return true;
  }
  // Binds the reference when needed; false when a per-instance value has no instance.
  bool Bind() {
    if (!needsBinding_ && bound_) return true;
    reference_.Destroy();
    reference_.ConstructDefault();
    if (scope_ == kGlobalScope) {
      reference_.Bind(Table(), name_, PersistentVariableKey::kGlobal, 0, defaultWord_);
    } else {
      const Instance* instance = nodes::Resolve(*this, instance_);
      if (instance == nullptr) return false;
      if ((instance->flags & Instance::kAttached) != 0 && instance->parent != nullptr) instance = instance->parent;
      reference_.Bind(Table(), name_, PersistentVariableKey::kIntro, static_cast<int32_t>(instance->uniqueId),
                      PlacementDefault(instance->uniqueId));
    }
    needsBinding_ = false;
    bound_ = true;
    return true;
  }
  // The starting value the intro's placement record gives this name and kind, else 0.
  uint32_t PlacementDefault(uint32_t introId) const {
    int32_t unitId = 0;
    const IntroRecord* record = FindIntroInLoadedUnits(introId, &unitId);
    const StreamUnit* unit = record != nullptr ? FindStreamUnit(unitId) : nullptr;
    uint32_t value = 0;
    if (unit == nullptr || unit->unitData == nullptr) return value;
    const SectionSpan section{reinterpret_cast<const uint8_t*>(unit->unitData), unit->unitDataSize};
    const int32_t kind = type_ == 0 ? kVariableBool : type_ == 1 ? kVariableInt : kVariableFloat;
    FindIntroPersistentDefault(*record, section, name_, kind, &value);
    return value;
  }
  void Send() {
    const uint32_t word = reference_.Get(Table());
    switch (type_) {
      case 0: nodes::SendBool(*this, 0, word != 0); break;
      case 1: nodes::SendInt(*this, 0, static_cast<int32_t>(word)); break;
      default: {
        float value;
        memcpy(&value, &word, sizeof value);
        nodes::SendFloat(*this, 0, value);
        break;
      }
    }
  }

  int32_t scope_;
  uint16_t name_;
  int32_t type_;
  uint32_t defaultWord_;
  bool updateCheckpoint_;
  uint8_t checkpointFlag_;
  uint32_t word_ = 0;
  AGInstanceRef instance_;
  PersistentVariableRef reference_;
  bool needsBinding_ = false;
  bool bound_ = false;
};

namespace datanodes {

using nodes::Add;

const int32_t kRegistered[] = {
    Add<AGArrayNode>(41),          Add<AGSelectorNode>(43),         Add<AGTableNode>(42),
    Add<AGSetString>(524),         Add<AGSetString>(525),           Add<AGStringConcatenate>(523),
    Add<AGStringCompare>(522),     Add<GetLocalString>(526),        Add<MiscGetNamedValue>(311),
    Add<MiscSetNamedValue>(322),   Add<MiscSetNamedValue>(323),     Add<MiscClearNamedValue>(305),
    Add<MiscPersistentDataNode>(315),
};

}  // namespace datanodes

}  // namespace zyn

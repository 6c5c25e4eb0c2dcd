/*
 * Registers seven node types and turns each one's packed record into a node tied to a game
 * instance. A per-type layout gives the offsets at which SetupOf reads the id, section and port
 * tables; Make checks the tables before it constructs anything. The node enters the runtime's
 * table under its id. Activate later resolves that id to a live instance, settles once which
 * instance is really meant, and turns the activation reason into script calls and input events.
 * The type 92 variant wraps this with an object filter and an id that can change while the node
 * lives.
 */
#include "game/actiongraph/AGInstanceNodes.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/script/ScriptComponent.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/NodeTypeRegistry.h"

namespace zyn {

namespace {

// Object id of uber objects (composites and their sections).
constexpr uint32_t kUberObjectId = 2;
// The section index of none.
constexpr int32_t kNoSection = -1;

uint32_t Word(const uint8_t* data, uint32_t offset) {
  uint32_t value;
  memcpy(&value, data + offset, sizeof value);
  return value;
}

// Where a class's record keeps its fields.
struct InstanceNodeLayout {
  int32_t idOffset;  ///< -1: the graph's owner
  bool ownerAsObject;  ///< the owner id goes through the uber-object rule (type 196)
  bool retarget;
  int32_t sectionOffset;  ///< -1: no section
  bool notifyScript;
  uint32_t table;
  uint32_t inputs, outputs, inputCount, outputCount;
  uint32_t dataBytes;
};

// Values follow the field order above. In kWithIdLayout, for example, the id is at 16, the table
// pointers at 12 and 20, the counts at 36 and 44, and the record takes 48 bytes.
constexpr InstanceNodeLayout kInstanceLayout = {0, false, true, -1, true, 0, 4, 8, 24, 32, 36};
constexpr InstanceNodeLayout kWithIdLayout = {16, false, true, -1, true, 0, 12, 20, 36, 44, 48};
constexpr InstanceNodeLayout kSectionLayout = {0, false, false, 4, true, 0, 8, 12, 28, 36, 40};
constexpr InstanceNodeLayout kObjectLayout = {-1, true, true, -1, true, 0, 0, 4, 8, 12, 16};
constexpr InstanceNodeLayout kObjectSectionLayout = {-1, false, true, 0, true, 0, 4, 8, 12, 16, 20};
constexpr InstanceNodeLayout kIntroLayout = {0, false, true, -1, false, 1, 4, 8, 24, 32, 36};

// The id an object node takes from its graph's owner: the live owner's intro id, or its
// parent's when it is an uber object that is not uber driven; 0 without a live owner.
uint32_t ObjectOwnerId(const ActionGraphInstance& graph) {
  const Instance* owner = GetInstance(graph.ownerHandle);
  if (owner == nullptr) return 0;
  if (IsInstanceOfObject(owner, kUberObjectId) && (owner->flags & Instance::kUberDriven) == 0 &&
      owner->parent != nullptr)
    return owner->parent->uniqueId;
  return owner->uniqueId;
}

AGInstanceNodeSetup SetupOf(const ActionGraphInstance& graph, const uint8_t* data, const InstanceNodeLayout& layout) {
  AGInstanceNodeSetup setup;
  // Type 197 takes the owner's id unchanged, because Activate later steps from the owner to its
  // composite and then to the section. Type 196 applies the parent rule already here, so it is
  // bound under the resulting id.
  if (layout.idOffset >= 0) setup.instanceId = Word(data, static_cast<uint32_t>(layout.idOffset));
  else setup.instanceId = layout.ownerAsObject ? ObjectOwnerId(graph) : graph.ownerInstanceId;
  setup.retarget = layout.retarget;
  setup.sectionIndex = layout.sectionOffset >= 0 ? static_cast<int32_t>(Word(data, static_cast<uint32_t>(layout.sectionOffset))) : -1;
  // A section node that names no section addresses nothing (not the whole object).
  if (layout.sectionOffset >= 0 && setup.sectionIndex == kNoSection) setup.instanceId = 0;
  setup.notifyScript = layout.notifyScript;
  setup.table = layout.table;
  setup.ports.inputs = Ptr32<const ActionGraphInputDescriptor>::FromWord(Word(data, layout.inputs)).Get();
  setup.ports.outputs = Ptr32<const ActionGraphOutputDescriptor>::FromWord(Word(data, layout.outputs)).Get();
  setup.ports.inputCount = Word(data, layout.inputCount);
  setup.ports.outputCount = Word(data, layout.outputCount);
  return setup;
}

template <class T, const InstanceNodeLayout& layout>
ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
  if (memory == nullptr) return nullptr;
  AGInstanceNodeSetup setup = SetupOf(graph, data, layout);
  if constexpr (std::is_same_v<T, AGInstanceNodeWithInstanceID>) {
    // Set before the check so that the id input counts towards the port limit: 255 described
    // inputs pass for the other types, but here they make 256 and the node is refused.
    setup.ports.extraInputs = 1;
    if (!CheckScriptPortTables(setup.ports, graph.blockUnderConstruction)) return nullptr;
    return new (memory) T(graph, typeId, setup, data);
  } else {
    if (!CheckScriptPortTables(setup.ports, graph.blockUnderConstruction)) return nullptr;
    return new (memory) T(graph, typeId, setup);
  }
}

template <class T, const InstanceNodeLayout& layout>
int32_t Add(int32_t typeId) {
  return RegisterActionGraphNodeType(typeId, Make<T, layout>, sizeof(T), layout.dataBytes);
}

// Initialising this array performs the registrations during static initialisation. The layouts are
// constexpr, so they are ready before any of these calls runs.
const int32_t kInstanceNodesRegistered[] = {
    Add<AGInstanceNode, kInstanceLayout>(91),
    Add<AGInstanceNode, kInstanceLayout>(93),
    Add<AGInstanceNodeWithInstanceID, kWithIdLayout>(92),
    Add<AGInstanceSectionNode, kSectionLayout>(94),
    Add<AGObjectNode, kObjectLayout>(196),
    Add<AGObjectSectionNode, kObjectSectionLayout>(197),
    Add<AGIntroNode, kIntroLayout>(191),
};

}  // namespace

AGInstanceNodeBase::AGInstanceNodeBase(ActionGraphInstance& graph, int32_t typeId, const AGInstanceNodeSetup& setup)
    : AGBaseScriptNode(graph, typeId, setup.ports),
      retarget_(setup.retarget),
      sectionIndex_(setup.sectionIndex),
      table_(setup.table),
      notifyScript_(setup.notifyScript) {
  instance.introId = setup.instanceId;
  if (setup.instanceId != 0) Bind(setup.instanceId);
}

// The script is called while the node is still in the table and its inputs still exist; the base
// destructor releases them only after this body.
AGInstanceNodeBase::~AGInstanceNodeBase() {
  bool changed = false;
  if (notifyScript_) {
    if (const Instance* target = ResolveInstanceRefIfSet(instance, &changed))
      CallScriptMethod(ScriptOf(*target), kScriptNodeDetachMethod);
  }
  Unbind();
}

void AGInstanceNodeBase::Bind(uint32_t introId) {
  Unbind();
  if (introId == 0) return;
  graph->runtime.BindInstanceNode(introId, *this, table_);
  boundId_ = introId;
  bound_ = true;
}

// Uses boundId_ rather than instance.introId, which may have changed since the entry was made. The
// bound_ flag makes a repeated call do nothing.
void AGInstanceNodeBase::Unbind() {
  if (!bound_) return;
  graph->runtime.UnbindInstanceNode(boundId_, *this, table_);
  bound_ = false;
  boundId_ = 0;
}

EventId AGInstanceNodeBase::GetInputEventId() const {
  static const EventId id = EventManager::MakeEventId(kInstanceNodeInputEvent);
  return id;
}

EventId AGIntroNode::GetInputEventId() const {
  static const EventId id = EventManager::MakeEventId(kIntroNodeInputEvent);
  return id;
}

ScriptObject* AGInstanceNodeBase::ScriptOf(const Instance& target) const {
  const ScriptComponent* script = GetScriptComponent(target);
  return script != nullptr ? script->Object() : nullptr;
}

void AGInstanceNodeBase::SendInputEvent(const Instance& target, uint32_t input) const {
  AGInstanceInputEvent payload;
  payload.value = InputAsValue(input);
  // The index fits in a byte because the table check allows at most 255 ports.
  payload.input = static_cast<uint8_t>(input);
  GetEventManager()->Broadcast(GetInputEventId(), &target, sizeof payload, &payload, 0);
}

void AGInstanceNodeBase::Activate(uint32_t reason, uintptr_t) {
  if (instance.introId == 0) return;
  bool changed = false;
  Instance* target = ResolveInstanceRef(instance, &changed);
  if (target == nullptr) {
    // Bits add up over activations without a live target, so that a later reason 5 can send those
    // inputs as well.
    missedInputs_ |= writtenInputs;
    return;
  }
  // Done once, at the first activation that finds a live target. An uber object that is not uber
  // driven gives way to its parent, and a section index then selects within the composite. A
  // section index on anything but an uber object leaves no target.
  if (retarget_ || sectionIndex_ != kNoSection) {
    if (IsInstanceOfObject(target, kUberObjectId)) {
      if ((target->flags & Instance::kUberDriven) == 0) target = target->parent;
      if (target != nullptr && sectionIndex_ != kNoSection) {
        const UberObjectComposite* composite = UberObjectComposite::FromInstance(target);
        target = composite != nullptr ? composite->GetSectionInstance(sectionIndex_) : nullptr;
      }
    } else if (sectionIndex_ != kNoSection) {
      target = nullptr;
    }
    retarget_ = false;
    sectionIndex_ = kNoSection;
    if (target == nullptr) {
      instance = AGInstanceRef();
      StopUpdates();
      return;
    }
    // Later activations resolve straight to the settled instance. The table entry stays under the
    // id it was bound with, since Bind is not called here.
    instance.introId = target->uniqueId;
    instance.cached = target->handle;
  }
  ScriptObject* script = notifyScript_ ? ScriptOf(*target) : nullptr;
  switch (reason) {
    case kActivateInputWritten:
      CallScriptMethod(script, kScriptNodeInputMethod);
      // The mask has 32 bits, so only inputs 0 to 31 can be reported: writtenInputs 0b101 sends
      // inputs 0 and 2, after the script call.
      for (uint32_t i = 0; i < inputCount && i < 32; ++i)
        if ((writtenInputs & (1u << i)) != 0) SendInputEvent(*target, i);
      return;
    case kActivateUpdate: CallScriptMethod(script, kScriptNodeUpdateMethod); return;
    case kActivateDeferred:
      // Held outputs go out before the script runs, so they precede whatever its deferred method
      // sends.
      FlushPendingOutputs();
      CallScriptMethod(script, kScriptNodeDeferredMethod);
      return;
    case kActivateStart:
    case kActivateInstanceBorn: {
      CallScriptMethod(script, kScriptNodeStartMethod);
      const uint32_t resend = reason == kActivateInstanceBorn ? writtenInputs | missedInputs_ : writtenInputs;
      // Inputs with a descriptor value are sent even if never written; signals are skipped because
      // they carry no state. At reason 5, writtenInputs 0b001 and missedInputs_ 0b100 give 0b101,
      // so inputs 0 and 2 go too. The InputCount() bound keeps the extra id input of type 92,
      // which has no descriptor, out of the descriptor lookup.
      for (uint32_t i = 0; i < inputCount && i < InputCount(); ++i) {
        if (inputs[i].Kind() == AGValue::kSignal) continue;
        const bool wanted = InputDescriptors()[i].valueSet != 0 || (i < 32 && (resend & (1u << i)) != 0);
        if (wanted) SendInputEvent(*target, i);
      }
      return;
    }
    default: return;
  }
}

AGInstanceNodeWithInstanceID::AGInstanceNodeWithInstanceID(ActionGraphInstance& graph, int32_t typeId,
                                                           const AGInstanceNodeSetup& setup, const uint8_t* data)
    : AGInstanceNodeBase(graph, typeId, setup),
      objectId_(static_cast<uint16_t>(Word(data, 0))),
      scriptTypeName_(Word(data, 4)),
      useFilter_(data[8] != 0),
      acceptDerived_(data[9] != 0),
      describedOutputs_(setup.ports.outputCount) {
  // The id input sits after the described ones (index 3 when there are three) and is bound
  // directly to instance.introId, so a written value replaces the id in place. The base
  // constructor has already bound the node without consulting the filter.
  BindUnsignedInput(setup.ports.inputCount, &instance.introId, setup.instanceId);
}

bool AGInstanceNodeWithInstanceID::PassesFilter(const Instance& found) const {
  return !useFilter_ || found.MatchesObjectID(objectId_, scriptTypeName_, acceptDerived_);
}

void AGInstanceNodeWithInstanceID::SendOutput(uint32_t output, const void* value, uint32_t kind) {
  if (output < describedOutputs_) FireOutput(output, value, kind);
  else instance.cached = {0, 0};
}

void AGInstanceNodeWithInstanceID::Rebind() {
  // The id may just have been overwritten, so a handle cached for the previous instance must not
  // be used.
  instance.cached = {0, 0};
  if (objectId_ == 0 || instance.introId == 0) {
    Unbind();
    return;
  }
  bool changed = false;
  Instance* found = ResolveInstanceRef(instance, &changed);
  if (found == nullptr) {
    // The id is kept while the node leaves the table, and the update activations retry it until it
    // resolves.
    Unbind();
    StartUpdates();
    waiting_ = true;
    return;
  }
  if (IsInstanceOfObject(found, kUberObjectId) && (found->flags & Instance::kUberDriven) == 0 &&
      found->parent != nullptr) {
    found = found->parent;
    instance.introId = found->uniqueId;
    instance.cached = found->handle;
  }
  // Compared after the step to the parent, so a section and its composite count as the same entry.
  // The filter is not consulted on this path; Activate applies it.
  if (BoundId() == found->uniqueId) return;
  Unbind();
  if (PassesFilter(*found)) Bind(found->uniqueId);
  else instance = AGInstanceRef();
}

void AGInstanceNodeWithInstanceID::Activate(uint32_t reason, uintptr_t argument) {
  if (instance.introId == 0 || objectId_ == 0) return;
  bool changed = false;
  if (reason == kActivateUpdate && waiting_) {
    if (ResolveInstanceRef(instance, &changed) != nullptr) {
      StopUpdates();
      // Cleared before Rebind, which may set it again if the lookup fails.
      waiting_ = false;
      Rebind();
    }
    return;
  }
  // The id is the last input: with inputCount 4 its bit is 0x8. The bit is cleared after Rebind so
  // that the base class does not send the id to the instance as an ordinary input event.
  const uint32_t idInput = inputCount - 1u;
  if (idInput < 32 && (writtenInputs & (1u << idInput)) != 0) {
    Rebind();
    writtenInputs &= ~(1u << idInput);
  }
  // Rebind drops the reference when the instance fails the filter, so the id has to be tested
  // again.
  if (instance.introId == 0) return;
  const Instance* found = ResolveInstanceRef(instance, &changed);
  if (found != nullptr && PassesFilter(*found)) AGInstanceNodeBase::Activate(reason, argument);
}

}  // namespace zyn

/*
 * Spreads anchor operations over the sections of an uber object and lets engine code call its
 * script methods by number. The overrides pass a step to ForEachSection, which runs it on each
 * section that still lives. Separately, RecordUberObjectMethods fills a shared table from the base
 * type, and CallUberObjectMethod reads it, so calls do nothing until the table has been recorded.
 */
#include "engine/script/natives/instances/NsUberObjectBase.h"

#include <array>
#include <vector>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

namespace {

constexpr uint32_t kFirstUberScriptMethod = 23;

// At most one member is filled: a record for a native, a handler row for a script method. Row 0 is
// valid, so -1 stands for none.
struct UberMethodHandle {
  const MethodRecord* native = nullptr;
  int32_t handler = -1;
};

std::array<UberMethodHandle, kUberObjectMethodCount>& UberHandles() {
  static std::array<UberMethodHandle, kUberObjectMethodCount> handles;
  return handles;
}

}  // namespace

// The instance's own composite wins; only without one is it looked at as a section of another.
UberObjectComposite* CompositeOf(const Instance* instance) {
  if (UberObjectComposite* own = UberObjectComposite::FromInstance(instance)) return own;
  const UberObjectSection* section = GetUberObjectSection(instance);
  return section != nullptr ? section->composite : nullptr;
}

template <class Step>
void NsUberObjectBase::ForEachSection(Step step) {
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(GetInstance());
  if (composite == nullptr) return;
  // The handles first: moving or detaching a section may change the composite's table.
  const std::vector<InstanceHandle> sections = composite->sections;
  // Each handle is resolved just before its step, so a section removed by an earlier step is
  // skipped.
  for (const InstanceHandle& handle : sections)
    if (Instance* section = handle.IsSet() ? zyn::GetInstance(handle) : nullptr) step(*section);
}

void NsUberObjectBase::AttachToAnchor(IAnchor& anchor) {
  ForEachSection([&](Instance& section) { anchor.Attach(&section); });
}

void NsUberObjectBase::LinkToAnchor(IAnchor& anchor) {
  ForEachSection([&](Instance& section) { anchor.AttachKeepingPosition(&section); });
}

void NsUberObjectBase::DetachFromParent() {
  ForEachSection([](Instance& section) {
    if (HierarchyComponent* hierarchy = HierarchyComponent::Of(&section)) hierarchy->Detach();
  });
}

void NsUberObjectBase::MoveToAnchor(IAnchor& anchor) {
  ForEachSection([&](Instance& section) { MoveInstanceToAnchor(section, anchor); });
}

// Clearing first keeps entries of an earlier type from surviving where the new one has no usable
// method. The table points into the type's own records, so they must outlive it or be forgotten
// first.
void RecordUberObjectMethods(const TypeRecord& uberObjectBase) {
  ForgetUberObjectMethods();
  for (uint32_t method = 0; method < kUberObjectMethodCount && method < uberObjectBase.methods.Count(); ++method) {
    const MethodRecord& record = uberObjectBase.methods[method];
    if (method < kFirstUberScriptMethod) {
      if (record.IsNative()) UberHandles()[method].native = &record;
    } else if (record.signature.Get() != nullptr) {
      UberHandles()[method].handler = record.signature->handlerIndex;
    }
  }
}

void ForgetUberObjectMethods() { UberHandles().fill({}); }

// For method 25 with handler row 4, the object is asked for its state's handler 4 at each call, so
// the same number can run different code as the state changes. A native skips that lookup and uses
// its stored record.
void CallUberObjectMethod(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments,
                          void* result) {
  if (object == nullptr || method >= kUberObjectMethodCount || object->Members() == nullptr) return;
  const UberMethodHandle& handle = UberHandles()[method];
  const MethodRecord* record =
      handle.native != nullptr ? handle.native
                               : (handle.handler >= 0 ? object->GetStateHandler(static_cast<uint32_t>(handle.handler))
                                                      : nullptr);
  if (record != nullptr) object->CallMethod(record, argumentCount, arguments, result);
}

}  // namespace zyn

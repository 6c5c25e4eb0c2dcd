#pragma once
// The native base of uber-object scripts: an instance object whose anchor operations work
// on every live section of its composite, in section order (nothing when its instance is
// not a composite). Its binding records the records of its natives 0-22 and the handler
// rows of its script methods 23-26, through which engine code calls them.
//
//   zyn::CallUberObjectMethod(object, zyn::kUberJointCreatedEvent, 1, &jointIndex);

#include <cstdint>

#include "engine/script/natives/instances/NsInstance.h"

namespace zyn {

class UberObjectComposite;
struct TypeRecord;

/// Methods of the uber-object base: natives 0-22, script methods 23-26.
inline constexpr uint32_t kUberObjectMethodCount = 27;
inline constexpr uint32_t kUberJointRangeReachedEvent = 23;
inline constexpr uint32_t kUberJointRangeLeftEvent = 24;
inline constexpr uint32_t kUberJointCreatedEvent = 25;

class NsUberObjectBase final : public NsInstance {
 public:
  explicit NsUberObjectBase(ScriptType* type) : NsInstance(type) {}
  void AttachToAnchor(IAnchor& anchor) override;
  void LinkToAnchor(IAnchor& anchor) override;
  void DetachFromParent() override;
  void MoveToAnchor(IAnchor& anchor) override;

 private:
  /// Runs `step` on each live section of the instance's composite, in order.
  template <class Step>
  void ForEachSection(Step step);
};

/// The composite of an instance: its own, or its owner's when it is a section; null else.
UberObjectComposite* CompositeOf(const Instance* instance);

void RecordUberObjectMethods(const TypeRecord& uberObjectBase);
void ForgetUberObjectMethods();
/// Calls the method on the object: natives by their record, script methods through the
/// handler its state gives; nothing for an unknown method or an object without members.
void CallUberObjectMethod(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments,
                          void* result = nullptr);

}  // namespace zyn

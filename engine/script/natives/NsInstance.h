#pragma once
// The native base of the script classes that stand for an engine instance. The object names
// its instance by handle, resolved at each use, so an instance removed meanwhile reads as
// none.
//
//   auto* object = zyn::ObjectOf<zyn::NsInstance>(word);
//   if (Instance* instance = object != nullptr ? object->GetInstance() : nullptr) ...

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/script/natives/NsGameBase.h"

namespace zyn {

class Instance;

class NsInstance : public NsGameBase {
 public:
  explicit NsInstance(ScriptType* type) : NsGameBase(type) {}

  /// The bound instance while it lives, else null.
  Instance* GetInstance() const;
  /// Binds the object to the instance (null unbinds it).
  void BindInstance(Instance* instance);
  InstanceHandle Handle() const { return instance_; }

 private:
  InstanceHandle instance_{0, 0};
};

/// The instance of an instance-family script object word, or null (none, not such an
/// object, or its instance is gone).
Instance* InstanceOfObjectWord(uint32_t word);
/// The script object bound to the instance, or null.
ScriptObject* ScriptObjectOfInstance(const Instance* instance);

}  // namespace zyn

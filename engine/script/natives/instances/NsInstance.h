#pragma once
// The native base of the script classes that stand for an engine instance. The object names
// its instance by handle, resolved at each use, so an instance removed meanwhile reads as
// none.
//
//   auto* object = zyn::ObjectOf<zyn::NsInstance>(word);
//   if (Instance* instance = object != nullptr ? object->GetInstance() : nullptr) ...

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/script/natives/game/NsGameBase.h"

namespace zyn {

class IAnchor;
class Instance;

class NsInstance : public NsGameBase {
 public:
  explicit NsInstance(ScriptType* type) : NsGameBase(type) {}

  // What the anchor natives ask of the bound instance; a subclass may work on other
  // instances instead (an uber object on its sections). Nothing without an instance.
  /// Snaps the instance onto the anchor.
  virtual void AttachToAnchor(IAnchor& anchor);
  /// Attaches it keeping where it is.
  virtual void LinkToAnchor(IAnchor& anchor);
  /// Takes it off whatever it hangs on.
  virtual void DetachFromParent();
  /// Moves it to the anchor's place, unit and rotation; nothing while the anchor has no unit.
  virtual void MoveToAnchor(IAnchor& anchor);
  /// Moves it to the anchor's place plus `offset` and the anchor's rotation; only the
  /// instance's own unit words follow the anchor (children and scene registration stay).
  /// Nothing while the anchor has no unit.
  virtual void MoveToAnchorOffset(IAnchor& anchor, const Vector3& offset);

  /// The bound instance while it lives, else null.
  Instance* GetInstance() const;
  /// Binds the object to the instance (null unbinds it).
  void BindInstance(Instance* instance);
  InstanceHandle Handle() const { return instance_; }

 private:
  InstanceHandle instance_{0, 0};
};

/// Moves an instance to the anchor's place, unit and rotation; nothing while the anchor has
/// no unit.
void MoveInstanceToAnchor(Instance& instance, IAnchor& anchor);
/// The instance of an instance-family script object word, or null (none, not such an
/// object, or its instance is gone).
Instance* InstanceOfObjectWord(uint32_t word);
/// The script object bound to the instance, or null.
ScriptObject* ScriptObjectOfInstance(const Instance* instance);
/// The instance bound to a native's receiver (an instance-family object), or null.
Instance* BoundInstance(void* self);

}  // namespace zyn

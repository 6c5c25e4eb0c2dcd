#pragma once
// The script thread of one native object: steps the object every frame while it has
// running script, holding it strongly so the collector keeps it meanwhile.
//
//   auto* thread = new ObjectThread(object);      // object->Thread() == thread
//   RealScriptManager().AddObjectThread(thread);

#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/execution/ScriptThread.h"

namespace zyn {

class NsCoreBase;

class ObjectThread final : public ScriptThread {
 public:
  explicit ObjectThread(NsCoreBase* object);
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  void Update(float timeStep) override;
  /// True while the object has running script.
  bool IsAlive() const override;
  /// Clears the object's thread and lets go of it.
  void Detach() override;
  bool IsPausable() const override { return false; }
  void Pause() override {}
  void Resume() override {}

  NsCoreBase* Object() const { return object_; }

 private:
  NsCoreBase* object_;
  GCObjectRef hold_;
};

}  // namespace zyn

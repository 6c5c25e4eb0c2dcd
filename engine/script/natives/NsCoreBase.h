#pragma once
// The root of the native script objects: an object that owns one object thread while it
// has script running, so the script manager steps it every frame; frozen while the game is
// fully paused. Its expansion (NeCoreBase) knows the object that owns it.
//
//   ScriptObject* object = descriptor->CreateObject(type);   // an NsCoreBase with its expansion
//   object->Init();                                          // a thread when its script runs

#include "engine/script/values/ScriptObject.h"

namespace zyn {

class ObjectThread;

class NsCoreBase : public ScriptObject {
 public:
  explicit NsCoreBase(ScriptType* type) : ScriptObject(type) {}

  /// Initialises and starts the object, then gives it a thread when its script runs.
  void Init() override;
  /// Ends the object's thread at once, then stops its script.
  void Reset() override;
  /// Nothing while the game is fully paused.
  void Update(float timeStep) override;
  /// A thread for an object with running script and none yet.
  void StartObjectThread() override;

  ObjectThread* Thread() const { return thread_; }
  /// The thread's own bookkeeping: set by its construction, cleared by its Detach.
  void SetThread(ObjectThread* thread) { thread_ = thread; }

 private:
  ObjectThread* thread_ = nullptr;
};

/// The expansion of core objects: only the owner.
class NeCoreBase : public NativeExpansion {
 public:
  explicit NeCoreBase(ScriptObject* owner) : owner_(owner) {}
  static void* operator new(size_t size);
  static void operator delete(void* block);
  ScriptObject* Owner() const { return owner_; }

 private:
  ScriptObject* owner_;
};

}  // namespace zyn

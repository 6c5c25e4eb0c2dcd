#pragma once
// What the script manager steps every frame: a script thread drives one object's execution
// contexts. The threads themselves (one per running object, pausable or not) are built on
// this; the manager only needs these operations.
//
//   manager.AddObjectThread(thread);   // stepped from the next frame on until not alive

#include "engine/core/refcount/RCObject.h"

namespace zyn {

class ScriptThread : public RCObject {
 public:
  /// One frame of the thread's object.
  virtual void Update(float timeStep) = 0;
  /// False once the thread has nothing left to run.
  virtual bool IsAlive() const = 0;
  /// Lets go of the object; the thread is dropped after.
  virtual void Detach() = 0;
  virtual bool IsPausable() const = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

}  // namespace zyn

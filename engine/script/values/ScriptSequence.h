#pragma once
// Something a script waits for: a garbage-collected object that the waiting execution
// context polls every frame until it is no longer pending. Execution contexts are sequences
// themselves (a parent waits for the children it started and the blocks it forked).
//
//   class Timer : public zyn::ScriptSequence { ... bool IsPending() const override { return left_ > 0; } ... };

#include "engine/script/gc/GCObject.h"

namespace zyn {

class ScriptSequence : public GCObject {
 public:
  const char* GetTypeName() const override { return "ScriptSequence"; }
  /// True while the waiting script must go on waiting.
  virtual bool IsPending() const = 0;
  /// Ends the sequence: IsPending answers false from now on.
  virtual void Stop() = 0;
  /// The per-frame poll, with the frame time in seconds.
  virtual void Update(float timeStep) = 0;
  void StopForRelease() override { Stop(); }
};

}  // namespace zyn

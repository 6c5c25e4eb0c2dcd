#pragma once
// A script execution context: a stack of call frames run by the bytecode interpreter.
// A call of a script function pushes a frame that runs before the caller continues; the
// context is finished when its last frame returns.
//
//   zyn::ScriptExec exec(object, method, argumentCount, argumentWords, resultAddress);
//   exec.Run();                       // runs until the frames return or one suspends
//
// Addresses a script holds are 32-bit words: locals, stacks, results and arguments passed by
// address live in the game heap. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/script/ScriptFrame.h"

namespace zyn {

class ScriptExec {
 public:
  /// A context with one frame for `method` on `self`; `arguments` holds `argumentCount`
  /// words as the signature lays them out; `result` (may be null) receives the result.
  ScriptExec(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount, const uint32_t* arguments,
             void* result);
  ~ScriptExec();
  ScriptExec(const ScriptExec&) = delete;
  ScriptExec& operator=(const ScriptExec&) = delete;

  /// Runs the frames until none is left or the top frame suspends.
  void Run();
  /// Runs the top frame: true when it finished or a call pushed a new top frame, false
  /// when it suspended.
  bool Interpret();
  /// True while a frame is left.
  bool IsPending() const { return !frames_.IsEmpty(); }
  ScriptFrame* TopFrame() const { return frames_.IsEmpty() ? nullptr : frames_[frames_.Count() - 1]; }
  uint32_t FrameCount() const { return frames_.Count(); }

  /// Instruction words fetched per opcode byte, over every context.
  static const uint32_t* ExecutionCounters();
  static void ClearExecutionCounters();

 private:
  /// Pushes a frame; false (nothing pushed) when the method's frame kind makes none or it
  /// has no code.
  bool PushFrame(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount, const uint32_t* arguments,
                 void* result);
  void PopFrame();
  /// Calls a method found by name or given by record, taking `words` stack words.
  bool Call(ScriptFrame& frame, ScriptObject* receiver, const MethodRecord* callee, uint32_t* arguments,
            uint32_t words);

  Array<ScriptFrame*> frames_;
};

}  // namespace zyn

#pragma once
// A script execution context: a garbage-collected thread with a stack of call frames run by
// the bytecode interpreter, a wait list of the sequences it waits for (latent natives,
// started children, forked blocks) and a sleep time. A context does not run its frames
// while it waits or sleeps.
//
//   zyn::ScriptExec* exec = new zyn::ScriptExec(object, method, argumentCount, arguments, result);
//   zyn::GCObjectRef held(exec);
//   exec->Run(0.0f);                  // runs until the frames return or one suspends
//
// Addresses a script holds are 32-bit words: locals, stacks, results and arguments passed by
// address live in the game heap or the step pool. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/script/execution/ScriptFrame.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

class ScriptExec final : public ScriptSequence {
 public:
  /// Contexts running inside running contexts deeper than this stop the program.
  static constexpr uint32_t kMaxNesting = 100;

  /// The call form: one frame for `method` on `self` (none when the method's signature kind
  /// makes none or it has no code); `arguments` holds `argumentCount` words as the signature
  /// lays them out; `result` (may be null) receives the result.
  ScriptExec(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount, const uint32_t* arguments,
             void* result);
  /// The fork form: one frame copied from `frame`, sharing its locals, with an empty stack.
  explicit ScriptExec(const ScriptFrame& frame);
  ~ScriptExec() override;

  void Mark() override;
  const char* GetTypeName() const override { return "ScriptExec"; }
  bool IsPending() const override { return !frames_.IsEmpty(); }
  /// Ends every frame and releases the wait list; nothing while the context runs.
  void Stop() override;
  void Update(float timeStep) override { Run(timeStep); }

  /// One step: the wait list, the sleep, then the frames until they return or one suspends.
  void Run(float timeStep);
  /// Runs the top frame: true when it finished or a call pushed a new top frame, false
  /// when it suspended.
  bool Interpret();

  ScriptFrame* TopFrame() const { return frames_.IsEmpty() ? nullptr : frames_[frames_.Count() - 1]; }
  uint32_t FrameCount() const { return frames_.Count(); }
  uint32_t WaitCount() const { return waits_.Count(); }
  float SleepTime() const { return sleep_; }

  /// A call site's callee decoded once: a script function with a plain frame and no forks,
  /// whose frame is one step-pool block (the stack, then the locals) and whose arguments are
  /// copied word by word (bools and bytes as their low byte).
  struct PlainCall {
    static constexpr uint32_t kMaxArguments = 4;
    const MethodRecord* method = nullptr;  // null: the call goes the general way
    intptr_t planDelta = 0;                // from a code word's address (scaled) to its plan entry
    uint32_t stackBytes = 0;               // rounded to the pool granule; the locals follow
    uint32_t blockBytes = 0;
    uint8_t hasResult = 0;
    uint8_t argumentCount = 0;
    uint8_t callWords = 0;      // the stack words of a call: the result address, then the arguments
    uint8_t byteArguments = 0;  // bit i: argument i is a bool or a byte
    uint16_t argumentOffsets[kMaxArguments] = {};

    /// Writes the result address and the argument words into the new frame's locals.
    void FillLocals(uint8_t* locals, const uint32_t* arguments, void* result) const {
      if (hasResult != 0) StoreWord(locals, Ptr32<void>(result).Word());
      for (uint32_t i = 0; i < argumentCount; ++i) {
        uint8_t* place = locals + argumentOffsets[i];
        if ((byteArguments >> i & 1u) != 0) *place = static_cast<uint8_t>(arguments[i]);
        else StoreWord(place, arguments[i]);
      }
    }
  };
  /// A plain function frame the interpreter entered without a frame record: its step-pool
  /// block and what its caller had in registers. Such frames exist only while the
  /// interpreter runs instructions that call nothing outside it; before anything else they
  /// become frame records (EnterLightFrames), so nothing else ever sees one. Kept small:
  /// every call writes one. Its object is the next frame's caller (the running object for
  /// the top one), its block starts at its pool mark and its locals follow the stack.
  struct LightFrame {
    const uint32_t* returnIp;  // the caller's next instruction
    uint32_t* callerTop;       // the caller's next free stack word after the call's words
    uint8_t* callerLocals;
    ScriptObject* callerSelf;
    const MethodRecord* method;
    intptr_t callerPlanDelta;  // the caller's, as the interpreter keeps it
    uint32_t poolMark;
    uint8_t holdsType;  // its record would hold the type: the frame below does not
    uint8_t stateAtCreation;
  };
  /// Light frames entered at once by one interpreter run at most.
  static constexpr uint32_t kMaxLightFrames = 256;

  /// The stack bytes of a plain function's pool block (its locals follow them).
  static uint32_t PlainStackBytes(const MethodRecord& method);
  /// Decodes `method` for PushPlainCall; `call->method` stays null when it does not qualify.
  static void DecodePlainCall(const MethodRecord& method, PlainCall* call);
  /// Sets the finished byte of every frame on `self` in every running context.
  static void FinishRunningFramesOf(const ScriptObject* self);
  /// True while any context runs.
  static bool AnyRunning();
  /// Bounds runaway scripts: every backward branch, call, start and fork spends one unit,
  /// and once none is left the frame doing it ends instead. Unlimited unless set.
  static void SetStepBudget(int64_t units);
  static int64_t StepBudget();
  /// Instruction words fetched per opcode byte, over every context.
  static const uint32_t* ExecutionCounters();
  /// Forgets the methods named calls found (a type's records went away).
  static void ForgetCallSites();

 private:
  /// Pushes a frame; false (nothing pushed) when the method's frame kind makes none or it
  /// has no code.
  bool PushFrame(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount, const uint32_t* arguments,
                 void* result);
  /// Pushes the frame of a decoded call with its argument words and result address; false
  /// (nothing pushed) when the step pool has no room.
  bool PushPlainCall(ScriptObject* self, const PlainCall& call, const uint32_t* arguments, void* result);
  /// Gives the `count` light frames above the top frame the records they would have had,
  /// the top one running on `self` at `ip` with `top` its next free stack word; answers
  /// the new top frame.
  ScriptFrame* EnterLightFrames(const LightFrame* lights, uint32_t count, ScriptObject* self, const uint32_t* ip,
                                uint32_t* top);
  void EndFrame(ScriptFrame* frame);
  void PopFrame();
  void AddWait(ScriptSequence* sequence);
  /// Passes over the wait list; false when the context must not run its frames now.
  bool PollWaits(float timeStep);
  void TakeStack(ScriptFrame& frame);
  void GiveStackBack(ScriptFrame& frame);

  /// A call found by name or given by record, with `words` stack words (the result
  /// address, then the arguments, checked in place against the callee's signature on
  /// behalf of `caller`): true when it pushed a frame.
  bool Call(ScriptObject* receiver, const MethodRecord* callee, uint32_t* words, uint32_t wordCount, const ScriptObject* caller);
  /// Starts `callee` on `receiver` as a child this context waits for.
  void StartChild(ScriptObject* receiver, const MethodRecord* callee, uint32_t* words, uint32_t wordCount, const ScriptObject* caller);
  /// A latent native: its sequence joins the wait list.
  void StartLatentNative(void* receiver, const MethodRecord& callee, uint32_t* arguments, const ScriptObject* caller);
  void Fork(const ScriptFrame& frame);

  float sleep_ = 0.0f;
  Array<ScriptSequence*> waits_;  // newest first
  Array<ScriptFrame*> frames_;    // top frame last
};

}  // namespace zyn

/*
 * Steps script contexts and manages the life of their call frames. Run first polls the wait list,
 * then counts down the sleep, then interprets the top frame, popping finished frames until one
 * suspends or none is left. Frames come from a general push, a decoded plain call, the
 * interpreter's light frames or a fork copy, and EndFrame ends them all. Step-pool blocks are
 * given back by mark, so a pooled frame must end before the frames below it. The run stack shared
 * by all contexts keeps Stop away from a context that is still running.
 */
#include "engine/script/execution/ScriptExec.h"

#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptInitialValue.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/execution/ScriptRunNesting.h"
#include "engine/script/execution/ScriptStepPool.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

// The contexts running now, innermost last.
Array<ScriptExec*>& RunStack() {
  // Allocated once and never freed, so the list stays usable while other statics are destroyed at
  // exit.
  static auto* running = new Array<ScriptExec*>();
  return *running;
}

bool IsOnRunStack(const ScriptExec* exec) {
  for (ScriptExec* running : RunStack())
    if (running == exec) return true;
  return false;
}

// Keeps a context on the run stack for one scope. Scopes nest, so the entry to remove is the last
// one.
class RunStackEntry {
 public:
  explicit RunStackEntry(ScriptExec* exec) {
    RunStack().PushBack(exec);
    // nesting_ is a member, so it is constructed before this body runs. A nesting of 100 passes
    // and 101 ends the program.
    if (GetScriptRunNesting() > ScriptExec::kMaxNesting)
      FatalError("FATAL ERROR: Script callstack overflowed... see log for stack.");
  }
  ~RunStackEntry() { RunStack().EraseAt(RunStack().Count() - 1); }
  RunStackEntry(const RunStackEntry&) = delete;
  RunStackEntry& operator=(const RunStackEntry&) = delete;

 private:
  ScopedScriptRun nesting_;
};

// Ended frame records are kept for the next calls, up to a bound.
constexpr uint32_t kSpareFrames = 256;
// Slots below g_spareCount hold ended records ready for reuse; whatever lies at or above it is
// stale.
ScriptFrame* g_spareFrames[kSpareFrames];
uint32_t g_spareCount = 0;

// Either path gives a record with default members (not finished, no stack or locals, stackIndex
// -1), so callers set only what differs.
ScriptFrame* NewFrame() {
  if (g_spareCount == 0) return new ScriptFrame();
  // Built in place: assigning a fresh record copied it through a temporary on the stack.
  return new (g_spareFrames[--g_spareCount]) ScriptFrame();
}

// Takes a reference that EndFrame releases. Without a self, heldType stays null and there is
// nothing to release.
void HoldType(ScriptFrame* frame) {
  if (frame->self == nullptr) return;
  frame->heldType = frame->self->Type();
  frame->heldType->AddRef();
}

void DeleteFrame(ScriptFrame* frame) {
  if (g_spareCount < kSpareFrames) g_spareFrames[g_spareCount++] = frame;
  else delete frame;
}

// Kinds whose values can hold native values to attach.
bool CanHoldNativeValues(ValueKind kind) {
  return kind == ValueKind::kFixedArray || kind == ValueKind::kDynamicArray || kind == ValueKind::kMap ||
         kind == ValueKind::kStruct;
}


// Constructs each parameter in the raw locals block. Parameters beyond argumentCount get the word
// 0, which for one passed by address means a null address and so a default-constructed value.
void SetUpParameters(const MethodRecord& method, uint8_t* locals, uint32_t argumentCount, const uint32_t* arguments) {
  const CountedArray<MemberDescriptor>& parameters = method.signature->arguments;
  for (uint32_t i = 0; i < parameters.Count(); ++i) {
    const MemberDescriptor& parameter = parameters[i];
    uint8_t* place = locals + parameter.offset;
    const uint32_t word = i < argumentCount ? arguments[i] : 0;
    if (PassedByAddress(parameter.type.Kind())) {
      const uint8_t* source = Ptr32<const uint8_t>::FromWord(word).Get();
      if (source != nullptr) CopyConstructValue(parameter.type, place, source);
      else ConstructValue(parameter.type, place);
    } else {
      // Here the word is the value itself, so it is copied from the local variable's own storage.
      CopyConstructValue(parameter.type, place, reinterpret_cast<const uint8_t*>(&word));
    }
  }
}

// Values must already be constructed: the listed entries are attached directly, then arrays, maps
// and structs are walked for native values inside them.
void AttachLocals(const MethodRecord& method, uint8_t* locals, ScriptObject* self) {
  for (uint32_t i = 0; i < method.localsAttach.Count(); ++i) {
    const AttachEntry& entry = method.localsAttach[i];
    if (auto* descriptor = static_cast<NativeScriptType*>(entry.descriptor.Get()))
      descriptor->Attach(locals + entry.offset, self, &method);
  }
  auto walk = [&](const CountedArray<MemberDescriptor>& values) {
    for (uint32_t i = 0; i < values.Count(); ++i)
      if (CanHoldNativeValues(values[i].type.Kind()))
        AttachNativeValues(values[i].type, locals + values[i].offset, self, &method);
  };
  walk(method.signature->arguments);
  walk(method.locals);
}

// Visits parameters, then locals. Mark and DestroyLocals both go through it, so they cover the
// same values.
template <class Each>
void ForEachLocal(const MethodRecord& method, Each each) {
  for (const CountedArray<MemberDescriptor>* values : {&method.signature->arguments, &method.locals})
    for (uint32_t i = 0; i < values->Count(); ++i) each((*values)[i]);
}

// Ends the values but leaves the block's memory to the caller.
void DestroyLocals(const MethodRecord& method, uint8_t* locals) {
  ForEachLocal(method, [&](const MemberDescriptor& value) {
    if (NeedsDestruction(value.type)) DestroyValue(value.type, locals + value.offset);
  });
}

// One word more than the method declares, so a method with no stack words still gets a block: 0
// words give 4 bytes, 3 give 16.
uint32_t StackBytes(const MethodRecord& method) { return (method.stackWords + 1u) * sizeof(uint32_t); }

}  // namespace

// When PushFrame refuses the method the context has no frames: it is not pending and Run returns
// at once.
ScriptExec::ScriptExec(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount,
                       const uint32_t* arguments, void* result) {
  SetTraceFlags(true, false);
  if (method != nullptr) PushFrame(self, method, argumentCount, arguments, result);
}

// The copy resumes at the source's ip but gets no stack; Run takes one when it first executes.
// Counted locals gain a holder, so the block survives whichever frame ends first.
ScriptExec::ScriptExec(const ScriptFrame& frame) {
  SetTraceFlags(true, false);
  ScriptFrame* copy = NewFrame();
  copy->kind = ScriptFrame::kFork;
  copy->self = frame.self;
  copy->stateAtCreation = frame.stateAtCreation;
  copy->ip = frame.ip;
  copy->method = frame.method;
  copy->locals = frame.locals;
  copy->countedLocals = frame.countedLocals;
  if (copy->countedLocals != 0) RetainCountedLocals(copy->locals);
  HoldType(copy);
  GCMarkIfMarking(reinterpret_cast<GCObject*>(frame.self));
  frames_.PushBack(copy);
}

ScriptExec::~ScriptExec() {
  // The collector frees a context only once it is unreachable; what it still holds goes now.
  while (!frames_.IsEmpty()) PopFrame();
}

void ScriptExec::Mark() {
  for (ScriptSequence* sequence : waits_) GCMark(sequence);
  // Fork copies are traced too: their shared locals may outlive the frame they came from.
  for (ScriptFrame* frame : frames_) {
    GCMark(reinterpret_cast<GCObject*>(frame->self));
    ForEachLocal(*frame->method, [&](const MemberDescriptor& value) {
      if (HoldsReferences(value.type)) MarkValue(value.type, frame->locals + value.offset);
    });
  }
}

// Refusals come before any record is taken, so there is nothing to undo. Otherwise the memory is
// chosen first, then filled, and the frame is listed last.
bool ScriptExec::PushFrame(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount,
                           const uint32_t* arguments, void* result) {
  uint32_t kind = 0;  // set by FrameKindOf; the compiler cannot see it at -Og
  if (!FrameKindOf(method->signature->kind, &kind) || method->code.Count() == 0) return false;
  ScriptFrame* frame = NewFrame();
  frame->kind = kind;
  frame->self = self;
  frame->stateAtCreation = self != nullptr && self->Members() != nullptr ? self->Members()[0] : 0;
  frame->ip = method->code.first.Get();
  frame->method = method;
  // A function on the self of the frame below ends first: that frame's hold covers it.
  const bool coveredBelow = kind == ScriptFrame::kFunction && !frames_.IsEmpty() && frames_.Back()->self == self &&
                            frames_.Back()->heldType != nullptr && self != nullptr && frames_.Back()->heldType == self->Type();
  // A covered frame keeps heldType null, so it cannot cover the next one. With three nested
  // functions on one self, the first holds the type, the second is covered, and the third finds
  // null below it and holds again.
  if (!coveredBelow) {
    HoldType(frame);
    GCMarkIfMarking(reinterpret_cast<GCObject*>(self));
  }
  // The extra byte keeps the size above zero for a method without locals.
  const uint32_t localsBytes = method->localsSize + 1u;
  // Latent frames live on between steps and forks share locals past the frame's end, so neither
  // may keep locals in pool memory that is given back in stack order.
  if (kind == ScriptFrame::kFunction && !method->Forks()) {
    // One block: the stack, then the locals on the next granule.
    const uint32_t stackBytes = PlainStackBytes(*method);
    if (auto* block = static_cast<uint8_t*>(ScriptStepPool::Take(stackBytes + localsBytes, &frame->poolMark))) {
      frame->stack = reinterpret_cast<uint32_t*>(block);
      frame->locals = block + stackBytes;
      frame->pooled = 1;
    }
  }
  // Reached by latent and forking methods, and by plain functions when the pool had no room.
  if (frame->locals == nullptr) {
    frame->locals = NewCountedLocals(localsBytes);
    frame->countedLocals = 1;
  }
  // Latent frames go without a stack until Run gives them one. This heap stack leaves pooled at 0,
  // which tells GiveStackBack to free it.
  if (kind == ScriptFrame::kFunction && frame->stack == nullptr) {
    frame->stack = static_cast<uint32_t*>(ScriptAlloc(StackBytes(*method)));
    memset(frame->stack, 0, StackBytes(*method));
  }
  const SignatureRecord& signature = *method->signature;
  // The result address occupies the first word of the locals; FillLocals uses the same place.
  if (signature.result.Kind() != ValueKind::kVoid) StoreWord(frame->locals, Ptr32<void>(result).Word());
  if (method->HasPlainFrame()) {
    // Plain scalars: the argument words as they are, bools and bytes as their low byte.
    const CountedArray<MemberDescriptor>& parameters = signature.arguments;
    // Surplus argument words are ignored.
    const uint32_t count = parameters.Count() < argumentCount ? parameters.Count() : argumentCount;
    const MemberDescriptor* parameter = count != 0 ? &parameters[0] : nullptr;
    for (uint32_t i = 0; i < count; ++i, ++parameter) {
      uint8_t* place = frame->locals + parameter->offset;
      const ValueKind valueKind = parameter->type.Kind();
      // A whole-word store would overwrite the three bytes after a one-byte parameter.
      if (valueKind == ValueKind::kBool || valueKind == ValueKind::kByte) *place = static_cast<uint8_t>(arguments[i]);
      else StoreWord(place, arguments[i]);
    }
    frames_.PushBack(frame);
    return true;
  }
  SetUpParameters(*method, frame->locals, argumentCount, arguments);
  for (uint32_t i = 0; i < method->locals.Count(); ++i) {
    const MemberDescriptor& local = method->locals[i];
    ConstructFromInitialValue(local.type, frame->locals + local.offset, local.initialValue);
  }
  AttachLocals(*method, frame->locals, self);
  // Listed only now because Mark walks the locals of every listed frame, and they must be
  // constructed by then.
  frames_.PushBack(frame);
  return true;
}

// Every place that lays out a pooled function block must use this size, since EnterLightFrames
// finds the locals again by adding it to the stack's address.
uint32_t ScriptExec::PlainStackBytes(const MethodRecord& method) {
  return static_cast<uint32_t>(ScriptStepPool::Rounded(StackBytes(method)));
}

// The reset leaves method null, and it is set last, so an early return marks the callee as unfit
// for the plain path.
void ScriptExec::DecodePlainCall(const MethodRecord& method, PlainCall* call) {
  *call = PlainCall{};
  uint32_t kind;
  const SignatureRecord& signature = *method.signature;
  if (method.IsNative() || !FrameKindOf(signature.kind, &kind) || kind != ScriptFrame::kFunction ||
      method.code.Count() == 0 || !method.HasPlainFrame() || method.Forks() ||
      signature.arguments.Count() > PlainCall::kMaxArguments)
    return;
  for (uint32_t i = 0; i < signature.arguments.Count(); ++i) {
    const MemberDescriptor& parameter = signature.arguments[i];
    call->argumentOffsets[i] = parameter.offset;
    const ValueKind valueKind = parameter.type.Kind();
    // For arguments int, bool, int, byte, bits 1 and 3 are set, giving 10.
    if (valueKind == ValueKind::kBool || valueKind == ValueKind::kByte) call->byteArguments |= static_cast<uint8_t>(1u << i);
  }
  call->stackBytes = PlainStackBytes(method);
  call->blockBytes = call->stackBytes + method.localsSize + 1u;
  call->hasResult = signature.result.Kind() != ValueKind::kVoid ? 1 : 0;
  call->argumentCount = static_cast<uint8_t>(signature.arguments.Count());
  call->callWords = static_cast<uint8_t>(call->argumentCount + call->hasResult);
  call->method = &method;
}

// Needs a call whose method is set. The block is taken before the record, so a full pool leaves
// nothing to undo. Plain locals need no construction or attaching, only the copied words.
bool ScriptExec::PushPlainCall(ScriptObject* self, const PlainCall& call, const uint32_t* arguments, void* result) {
  uint32_t mark;
  auto* block = static_cast<uint8_t*>(ScriptStepPool::Take(call.blockBytes, &mark));
  if (block == nullptr) return false;
  ScriptFrame* frame = NewFrame();
  frame->kind = ScriptFrame::kFunction;
  frame->self = self;
  frame->stateAtCreation = self != nullptr && self->Members() != nullptr ? self->Members()[0] : 0;
  frame->ip = call.method->code.first.Get();
  frame->method = call.method;
  const ScriptFrame* below = frames_.IsEmpty() ? nullptr : frames_.Back();
  // The same rule as in PushFrame, without the kind test because this frame is always a function.
  const bool coveredBelow = below != nullptr && below->self == self && below->heldType != nullptr && self != nullptr &&
                            below->heldType == self->Type();
  if (!coveredBelow) {
    HoldType(frame);
    GCMarkIfMarking(reinterpret_cast<GCObject*>(self));
  }
  frame->stack = reinterpret_cast<uint32_t*>(block);
  frame->locals = block + call.stackBytes;
  frame->pooled = 1;
  frame->poolMark = mark;
  call.FillLocals(frame->locals, arguments, result);
  frames_.PushBack(frame);
  return true;
}

// Works from the oldest light frame up. Each entry describes its own frame and also where its
// caller stopped, so every turn first completes the record below. With a count of 0 only the top
// frame's position is saved.
ScriptFrame* ScriptExec::EnterLightFrames(const LightFrame* lights, uint32_t count, ScriptObject* self, const uint32_t* ip,
                                          uint32_t* top) {
  ScriptFrame* below = frames_.Back();
  for (uint32_t i = 0; i < count; ++i) {
    const LightFrame& light = lights[i];
    below->ip = light.returnIp;
    // callerTop points at the next free word while stackIndex names the last used one: an empty
    // stack gives -1, three words give 2.
    below->stackIndex = static_cast<int32_t>(light.callerTop - below->stack) - 1;
    ScriptFrame* frame = NewFrame();
    frame->kind = ScriptFrame::kFunction;
    // An entry stores its caller's object, so a frame's own object is in the next entry. For two
    // entries, the first frame runs on lights[1].callerSelf and the second on self.
    frame->self = i + 1 < count ? lights[i + 1].callerSelf : self;
    frame->stateAtCreation = light.stateAtCreation;
    frame->method = light.method;
    frame->stack = static_cast<uint32_t*>(ScriptStepPool::At(light.poolMark));
    frame->locals = reinterpret_cast<uint8_t*>(frame->stack) + PlainStackBytes(*light.method);
    frame->pooled = 1;
    frame->poolMark = light.poolMark;
    if (light.holdsType != 0) HoldType(frame);
    frames_.PushBack(frame);
    below = frame;
  }
  below->ip = ip;
  below->stackIndex = static_cast<int32_t>(top - below->stack) - 1;
  return below;
}

// The order matters: values are destroyed while their memory and the method record still exist,
// then the stack goes back, and the type is released last because it keeps the method's records
// alive.
void ScriptExec::EndFrame(ScriptFrame* frame) {
  if (frame->countedLocals != 0) {
    if (DropCountedLocals(frame->locals)) {
      DestroyLocals(*frame->method, frame->locals);
      FreeCountedLocals(frame->locals);
    }
  } else if (frame->kind != ScriptFrame::kFork && !frame->method->HasPlainFrame()) {
    DestroyLocals(*frame->method, frame->locals);
  }
  GiveStackBack(*frame);
  if (frame->heldType != nullptr) frame->heldType->Release();  // may unload the type
  DeleteFrame(frame);
}

void ScriptExec::PopFrame() {
  ScriptFrame* frame = frames_[frames_.Count() - 1];
  // Taken off the list first, so nothing walking the frames meets one whose values are being
  // destroyed.
  frames_.SetCount(frames_.Count() - 1);
  EndFrame(frame);
}

// Supplies only a stack, for a frame whose locals live elsewhere, and falls back to the heap when
// the pool is full.
void ScriptExec::TakeStack(ScriptFrame& frame) {
  const uint32_t bytes = StackBytes(*frame.method);
  if (void* block = ScriptStepPool::Take(bytes, &frame.poolMark)) {
    frame.stack = static_cast<uint32_t*>(block);
    frame.pooled = 1;
    return;
  }
  frame.stack = static_cast<uint32_t*>(ScriptAlloc(bytes));
  memset(frame.stack, 0, bytes);
}

void ScriptExec::GiveStackBack(ScriptFrame& frame) {
  // For a pooled function the mark covers its locals as well, since both lie in one block.
  if (frame.pooled != 0) ScriptStepPool::GiveBack(frame.poolMark);
  else ScriptFree(frame.stack);
  frame.pooled = 0;
  frame.stack = nullptr;
  frame.stackIndex = -1;
}

void ScriptExec::AddWait(ScriptSequence* sequence) {
  waits_.Insert(waits_.begin(), &sequence, &sequence + 1);
  GCMarkIfMarking(sequence);
}

// Answers true only when the list has emptied. With an ended A before a pending B, A is erased,
// the index stays at 0, B is polled next, and the answer is false.
bool ScriptExec::PollWaits(float timeStep) {
  for (uint32_t i = 0; i < waits_.Count();) {
    ScriptSequence* sequence = waits_[i];
    sequence->Update(timeStep);
    if (!sequence->IsPending()) {
      // Found again by identity: the update may have added waits at the head.
      for (uint32_t at = 0; at < waits_.Count(); ++at)
        if (waits_[at] == sequence) {
          waits_.EraseAt(at);
          break;
        }
      ReleaseObject(sequence);
    } else {
      ++i;
    }
    // An update can run other scripts that stop this context or finish its top frame, so this is
    // checked after each one.
    if (frames_.IsEmpty() || TopFrame()->finished != 0) return false;
  }
  return waits_.IsEmpty();
}

// One step of the context. The sleep counts down only in steps where the wait list is empty.
void ScriptExec::Run(float timeStep) {
  if (frames_.IsEmpty()) return;
  if (TopFrame()->finished != 0) {
    Stop();
    return;
  }
  bool stopAfter = false;
  {
    RunStackEntry running(this);
    if (!waits_.IsEmpty() && !PollWaits(timeStep)) {
      stopAfter = !frames_.IsEmpty() && TopFrame()->finished != 0;
    } else if ((sleep_ -= timeStep) > 0.0f) {
      // still asleep
    } else {
      if (TopFrame()->stack == nullptr) TakeStack(*TopFrame());
      while (!frames_.IsEmpty()) {
        ScriptFrame* top = TopFrame();
        if (top->finished == 0) {
          if (!Interpret()) {
            // Only a refused run (self gone or queued for destruction) stops a function,
            // whose pooled block cannot outlive the step: it ends.
            if (top->kind != ScriptFrame::kFunction) break;
            top->finished = 1;
          }
          // A call pushed a new top frame: run that one first and come back to this frame once it
          // is popped.
          if (TopFrame() != top) continue;
        }
        PopFrame();
      }
      // A suspended frame gives its stack back, so pool memory never stays taken between steps;
      // the next run takes a new one.
      if (!frames_.IsEmpty()) GiveStackBack(*TopFrame());
      // The overshoot is dropped, not carried into the next sleep.
      if (sleep_ < 0.0f) sleep_ = 0.0f;
    }
  }
  // Placed after the scope above because Stop does nothing while the context is on the run stack.
  // It also releases waits left over when the last frame has returned.
  if (stopAfter || (frames_.IsEmpty() && !waits_.IsEmpty())) Stop();
}

// Both lists are moved out first, so code reached from a release or a destructor sees an empty
// context. Frames end from the top down, as the pool marks require.
void ScriptExec::Stop() {
  if (IsOnRunStack(this)) return;
  Array<ScriptSequence*> waits = std::move(waits_);
  waits_.Clear();
  Array<ScriptFrame*> frames = std::move(frames_);
  frames_.Clear();
  for (ScriptSequence* sequence : waits) ReleaseObject(sequence);
  while (!frames.IsEmpty()) {
    ScriptFrame* frame = frames[frames.Count() - 1];
    frames.EraseAt(frames.Count() - 1);
    EndFrame(frame);
  }
}

// Only sets the flag: each context pops the frame when its own loop reaches it, so no frame is
// freed under a running interpreter.
void ScriptExec::FinishRunningFramesOf(const ScriptObject* self) {
  for (ScriptExec* running : RunStack())
    for (ScriptFrame* frame : running->frames_)
      if (frame->self == self) frame->finished = 1;
}

bool ScriptExec::AnyRunning() { return !RunStack().IsEmpty(); }

}  // namespace zyn

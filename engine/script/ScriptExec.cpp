/*
 * Builds, runs and tears down the call frames of a script context. PushFrame allocates a zeroed
 * locals block and value stack, stores the result address, constructs parameters and then locals,
 * and attaches native values last. Run keeps handing the top frame to Interpret, which may push
 * another frame, suspend or end the frame. PopFrame undoes PushFrame, and the destructor pops
 * whatever a suspended context still holds.
 */
#include "engine/script/ScriptExec.h"

#include <cstring>

#include "engine/script/NativeScriptType.h"
#include "engine/script/ScriptHeap.h"
#include "engine/script/ScriptInitialValue.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptValue.h"

namespace zyn {
namespace {

// For these kinds the argument word is the address of the caller's value, not the value itself.
bool PassedByAddress(ValueKind kind) {
  return kind == ValueKind::kFixedArray || kind == ValueKind::kNativeValue || kind == ValueKind::kStruct;
}

// Missing arguments read as word 0: with two parameters and one argument, the second is
// default-constructed if passed by address, otherwise copied from a zero word.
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
      CopyConstructValue(parameter.type, place, reinterpret_cast<const uint8_t*>(&word));
    }
  }
}

// Direct native values are attached through localsAttach; the walk skips that kind and looks for
// native values nested in the other parameters and locals.
void AttachLocals(const MethodRecord& method, uint8_t* locals, ScriptObject* self) {
  for (uint32_t i = 0; i < method.localsAttach.Count(); ++i) {
    const AttachEntry& entry = method.localsAttach[i];
    if (auto* descriptor = static_cast<NativeScriptType*>(entry.descriptor.Get()))
      descriptor->Attach(locals + entry.offset, self, &method);
  }
  auto walk = [&](const CountedArray<MemberDescriptor>& values) {
    for (uint32_t i = 0; i < values.Count(); ++i)
      if (values[i].type.Kind() != ValueKind::kNativeValue)
        AttachNativeValues(values[i].type, locals + values[i].offset, self, &method);
  };
  walk(method.signature->arguments);
  walk(method.locals);
}

void DestroyLocals(const MethodRecord& method, uint8_t* locals) {
  auto destroy = [&](const CountedArray<MemberDescriptor>& values) {
    for (uint32_t i = 0; i < values.Count(); ++i)
      if (NeedsDestruction(values[i].type)) DestroyValue(values[i].type, locals + values[i].offset);
  };
  destroy(method.signature->arguments);
  destroy(method.locals);
}

}  // namespace

// Signature and frame kinds are numbered differently: signature 0 is frame kind 2, 1 is 3 and 2 is
// 0. On false, *kind is left unset.
bool FrameKindOf(uint8_t signatureKind, uint32_t* kind) {
  switch (signatureKind) {
    case 0: *kind = ScriptFrame::kFunction; return true;
    case 1: *kind = ScriptFrame::kLatentWithResult; return true;
    case 2: *kind = ScriptFrame::kLatent; return true;
    default: return false;
  }
}

ScriptExec::ScriptExec(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount,
                       const uint32_t* arguments, void* result) {
  if (method != nullptr) PushFrame(self, method, argumentCount, arguments, result);
}

ScriptExec::~ScriptExec() {
  while (!frames_.IsEmpty()) PopFrame();
}

bool ScriptExec::PushFrame(ScriptObject* self, const MethodRecord* method, uint32_t argumentCount,
                           const uint32_t* arguments, void* result) {
  uint32_t kind;
  if (!FrameKindOf(method->signature->kind, &kind) || method->code.Count() == 0) return false;
  auto* frame = new ScriptFrame();
  frame->kind = kind;
  frame->self = self;
  // The first member byte is remembered as the state the frame began in; it is 0 without an object
  // or members.
  frame->stateAtCreation = self != nullptr && self->Members() != nullptr ? self->Members()[0] : 0;
  frame->ip = method->code.first.Get();
  frame->method = method;
  // Zero-filled, so that nothing a script reads before writing it is left over.
  frame->locals = static_cast<uint8_t*>(ScriptAlloc(method->localsSize + 1u));
  // The extra byte, like the extra stack word below, keeps the allocation non-empty for a method
  // that needs none.
  memset(frame->locals, 0, method->localsSize + 1u);
  const uint32_t stackBytes = (method->stackWords + 1u) * sizeof(uint32_t);
  frame->stack = static_cast<uint32_t*>(ScriptAlloc(stackBytes));
  memset(frame->stack, 0, stackBytes);
  if (method->signature->result.Kind() != ValueKind::kVoid)
    StoreWord(frame->locals, Ptr32<void>(result).Word());
  // Parameters and locals must be constructed before AttachLocals hands their addresses to native
  // descriptors.
  SetUpParameters(*method, frame->locals, argumentCount, arguments);
  for (uint32_t i = 0; i < method->locals.Count(); ++i) {
    const MemberDescriptor& local = method->locals[i];
    ConstructFromInitialValue(local.type, frame->locals + local.offset, local.initialValue);
  }
  AttachLocals(*method, frame->locals, self);
  frames_.PushBack(frame);
  return true;
}

// The locals are destroyed while their block and the method record are still reachable through the
// frame; only then is the memory freed.
void ScriptExec::PopFrame() {
  ScriptFrame* frame = frames_.Back();
  frames_.EraseAt(frames_.Count() - 1);
  DestroyLocals(*frame->method, frame->locals);
  ScriptFree(frame->locals);
  ScriptFree(frame->stack);
  delete frame;
}

void ScriptExec::Run() {
  while (!frames_.IsEmpty()) {
    ScriptFrame* top = frames_.Back();
    if (top->finished == 0) {
      if (!Interpret()) return;
      // A changed top means a call pushed a frame, which runs first. An unchanged top after true
      // means the frame ended, even if finished is still 0.
      if (frames_.Back() != top) continue;
    }
    PopFrame();
  }
}

}  // namespace zyn

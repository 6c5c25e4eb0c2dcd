/*
 * Queues loaded types and links them in one batch. LinkPending sorts the queue and binds each type
 * to a native descriptor, then verifies each one again, numbers its signatures and rewrites its
 * code and attach words in place for execution. Binding finishes for the whole batch before any
 * code is prepared, because the code of one type may refer to the descriptor of another. A type
 * that fails leaves its package and loses its record, while the rest of the batch carries on.
 */
#include <cstring>

#include "engine/core/containers/Array.h"
#include "engine/core/log/Log.h"
#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/execution/ScriptCodeValues.h"
#include "engine/script/execution/ScriptCodeVerifier.h"
#include "engine/script/execution/ScriptOpcodeInfo.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptSignatureShape.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/types/ScriptTypeVerifier.h"

namespace zyn {
namespace {

Array<ScriptType*>& PendingTypes() {
  // Holds plain pointers without references; the destructor of a type removes it from here.
  static auto* pending = new Array<ScriptType*>();
  return *pending;
}

uint8_t LinkOrder(const ScriptType* type) { return type->View().linkOrder; }

NativeScriptType* DescriptorFor(const ScriptType& type) {
  const TypeRecord& record = type.View();
  ScriptRegistry& registry = GetScriptRegistry();
  if (NativeScriptType* registered = registry.FindNativeType(record.packagePath.Get(), record.typeName.Get()))
    return registered;
  // A base helps only if it is bound already, so it has to come earlier in the link order. An
  // unbound base is passed over and the default is used.
  if (const ScriptType* base = type.BaseType(); base != nullptr && base->NativeType() != nullptr) return base->NativeType();
  return type.IsNativeValueType() ? &registry.DefaultNative() : &registry.DefaultScript();
}

// The word that stands for a type in prepared code and attach lists: its descriptor.
uint32_t DescriptorWord(uint32_t typeWord) {
  const ScriptType* type = Ptr32<ScriptType>::FromWord(typeWord).Get();
  return type != nullptr ? Ptr32<NativeScriptType>(type->NativeType()).Word() : 0;
}

void PrepareAttach(const CountedArray<AttachEntry>& attach) {
  // Overwrites the type word with the descriptor's word, so this must run only once on a loaded
  // record.
  for (uint32_t i = 0; i < attach.Count(); ++i) attach[i].descriptor = Ptr32<void>::FromWord(DescriptorWord(attach[i].descriptor.Word()));
}

// Named calls keep the symbol in the low half of their extra word and get the signature
// shape they were verified with in the high half (0 for a base-class start of no method).
uint32_t VerifiedCallWord(const ScriptType& type, uint32_t opcode, uint32_t extra) {
  const uint16_t symbol = static_cast<uint16_t>(extra & 0xFFFF);
  const bool fromBase = opcode == 103 || opcode == 107 || opcode == 111 || opcode == 113;
  // These four opcodes start the search at the base type, so they reach the method that this type
  // overrides.
  const ScriptType* from = fromBase ? type.BaseType() : &type;
  const MethodRecord* callee = from != nullptr ? from->FindMethod(symbol) : nullptr;
  // Computed from the signature rather than read from the callee's link bits, which may not be
  // written yet at this point.
  const uint32_t shape = callee != nullptr ? SignatureShape(*callee->signature) : 0;
  // Shape 5 and symbol 0x0123 give 0x00050123.
  return (shape << 16) | symbol;
}

// Every method gets its shape before any code is prepared; false when the shapes run out.
bool NumberShapes(TypeRecord& record) {
  for (uint32_t m = 0; m < record.methods.Count(); ++m)
    if (SignatureShape(*record.methods[m].signature) == 0) return false;
  return true;
}

bool HasPlainFrame(const MethodRecord& method) {
  // The kind of the result plays no part in this test.
  const CountedArray<MemberDescriptor>& arguments = method.signature->arguments;
  for (uint32_t i = 0; i < arguments.Count(); ++i)
    if (!IsPlainKind(arguments[i].type.Kind())) return false;
  for (uint32_t i = 0; i < method.locals.Count(); ++i)
    if (!IsPlainKind(method.locals[i].type.Kind()) || method.locals[i].initialValue != 0) return false;
  return method.localsAttach.Count() == 0;
}

void PrepareCode(const ScriptType& type, MethodRecord& method) {
  const CountedArray<uint32_t>& code = method.code;
  const uint32_t count = code.Count();
  // Starts the bits afresh, so the shape has to be added after this function has run.
  method.linkBits = HasPlainFrame(method) ? MethodRecord::kLinkPlainFrame : 0;
  for (uint32_t i = 0; i < count; ++i) {
    // The top byte is the opcode: 0x34000000 gives 52, whose following word names a type.
    const uint32_t opcode = code[i] >> 24;
    if (opcode == 114 || opcode == 115) method.linkBits |= MethodRecord::kLinkForks;
    if (!TakesExtraWord(opcode)) continue;
    // Read without a bounds check, which is why the code must have passed VerifyTypeCode first.
    uint32_t& extra = code[i + 1];
    if (opcode == 52 || opcode == 59) {
      extra = DescriptorWord(extra);
    } else if ((opcode == 101 || opcode == 105 || opcode == 109) && IsBuiltInMethodWord(extra)) {
      // Built-in and listed natives are resolved to their method records now, so these calls need
      // no search by name later.
      extra = Ptr32<const MethodRecord>(NativeBuiltIn::Get().Resolve(extra)).Word();
    } else if ((opcode == 101 || opcode == 105 || opcode == 109) && IsListedNativeWord(extra)) {
      const ScriptType* owner = nullptr;
      extra = Ptr32<const MethodRecord>(ListedNativeRecord(type.View(), extra, &owner)).Word();
    } else if (NamesMethod(opcode)) {
      extra = VerifiedCallWord(type, opcode, extra);
    }
    // Steps over the extra word, which would otherwise be read as an instruction.
    ++i;
  }
}

}  // namespace

void ScriptSystem::AddPending(ScriptType* type) {
  if (!IsPending(type)) PendingTypes().PushBack(type);
}

void ScriptSystem::LinkPending() {
  // Taking the queue over first means that a type queued during linking waits for the next call
  // instead of changing this list.
  Array<ScriptType*> pending = std::move(PendingTypes());
  PendingTypes().Clear();
  // Stable insertion sort by link order: types of equal order keep their load order.
  for (uint32_t i = 1; i < pending.Count(); ++i) {
    ScriptType* type = pending[i];
    uint32_t at = i;
    // The strict comparison keeps equal orders in place: A2, B1, C1 become B1, C1, A2.
    for (; at > 0 && LinkOrder(pending[at - 1]) > LinkOrder(type); --at) pending[at] = pending[at - 1];
    pending[at] = type;
  }
  // Link bits are the linker's: only binding marks a latent thunk.
  for (ScriptType* type : pending)
    for (uint32_t m = 0; m < type->View().methods.Count(); ++m) type->View().methods[m].linkBits = 0;
  // Going in ascending order lets a derived type take over the descriptor of a base bound before
  // it.
  for (ScriptType* type : pending) DescriptorFor(*type)->Bind(type);
  // Native values now have their bound sizes: a record whose blocks no longer hold them
  // is refused before any of its code is prepared.
  for (ScriptType* type : pending) {
    const char* fault = VerifyTypeRecord(*type, VerifyStage::kLink);
    CodeFaultPlace place;
    if (fault == nullptr && (fault = VerifyTypeCode(*type, &place)) != nullptr) {
      Log("Script type of section %u refused at linking: %s (method %u, word %u)", type->Id(), fault, place.method, place.word);
      fault = "";
    }
    if (fault == nullptr && !NumberShapes(type->View())) fault = "too many method signature shapes";
    if (fault != nullptr) {
      if (*fault != '\0') Log("Script type of section %u refused at linking: %s", type->Id(), fault);
      // Must come before ClearRecord, after which the type no longer reports its package. Types
      // later in the batch that derive from it then see no base.
      GetScriptRegistry().RemoveFromPackage(type);
      type->ClearRecord();
      continue;
    }
    TypeRecord& record = type->View();
    for (uint32_t m = 0; m < record.methods.Count(); ++m) {
      MethodRecord& method = record.methods[m];
      PrepareAttach(method.localsAttach);
      // PrepareCode sets the bits of scripted methods itself. Native methods keep only the latent
      // mark from binding and gain the receiver flag.
      if (!method.IsNative()) PrepareCode(*type, method);
      else method.linkBits = (method.linkBits & MethodRecord::kLinkLatentThunk) | (type->IsNativeValueType() ? MethodRecord::kLinkValueReceiver : 0);
      // The low four bits hold flags and the upper twelve the shape, so shape 5 adds 0x50.
      method.linkBits = static_cast<uint16_t>(method.linkBits | SignatureShape(*method.signature) << kShapeShift);
    }
    PrepareAttach(record.attach);
    // Set last, so a type counts as linked only when all its methods are prepared.
    record.linkState = TypeRecord::kLinked;
  }
}

void ScriptSystem::RemovePending(const ScriptType* type) {
  Array<ScriptType*>& pending = PendingTypes();
  for (uint32_t i = 0; i < pending.Count(); ++i) {
    if (pending[i] == type) {
      pending.EraseAt(i);
      // AddPending keeps entries unique, so there is no second one to look for.
      return;
    }
  }
}

bool ScriptSystem::IsPending(const ScriptType* type) {
  for (const ScriptType* queued : PendingTypes())
    if (queued == type) return true;
  return false;
}

}  // namespace zyn

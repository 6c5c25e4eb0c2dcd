/*
 * Links queued script types in two passes. The first binds each type to a native descriptor; the
 * second verifies each record, then replaces the type words in its attach lists and code with
 * descriptor words. The rewriting is done in place, so a record must go through it only once.
 */
#include <cstring>

#include "engine/core/containers/Array.h"
#include "engine/core/log/Log.h"
#include "engine/script/NativeBuiltIn.h"
#include "engine/script/NativeScriptType.h"
#include "engine/script/ScriptRegistry.h"
#include "engine/script/ScriptType.h"
#include "engine/script/ScriptTypeVerifier.h"

namespace zyn {
namespace {

Array<ScriptType*>& PendingTypes() {
  static auto* pending = new Array<ScriptType*>();
  return *pending;
}

uint8_t LinkOrder(const ScriptType* type) { return type->View().linkOrder; }

// Picks the most specific descriptor: the one registered for the package path and type name, else
// the one the base type already has, else a default for native values or for scripts.
NativeScriptType* DescriptorFor(const ScriptType& type) {
  const TypeRecord& record = type.View();
  ScriptRegistry& registry = GetScriptRegistry();
  if (NativeScriptType* registered = registry.FindNativeType(record.packagePath.Get(), record.typeName.Get()))
    return registered;
  if (const ScriptType* base = type.BaseType(); base != nullptr && base->NativeType() != nullptr) return base->NativeType();
  return type.IsNativeValueType() ? &registry.DefaultNative() : &registry.DefaultScript();
}

// The word that stands for a type in prepared code and attach lists: its descriptor.
uint32_t DescriptorWord(uint32_t typeWord) {
  // The word is followed as a type pointer, so the record must have passed verification before
  // this runs.
  const ScriptType* type = Ptr32<ScriptType>::FromWord(typeWord).Get();
  return type != nullptr ? Ptr32<NativeScriptType>(type->NativeType()).Word() : 0;
}

void PrepareAttach(const CountedArray<AttachEntry>& attach) {
  for (uint32_t i = 0; i < attach.Count(); ++i) attach[i].descriptor = Ptr32<void>::FromWord(DescriptorWord(attach[i].descriptor.Word()));
}

void PrepareCode(const CountedArray<uint32_t>& code) {
  const uint32_t count = code.Count();
  for (uint32_t i = 0; i + 1 < count; ++i) {
    // The opcode is the top byte: 0x34000000 gives 52. The last word is not visited, since no
    // operand can follow it.
    const uint32_t opcode = code[i] >> 24;
    switch (opcode) {
      case 52:
      case 59:
        code[i + 1] = DescriptorWord(code[i + 1]);
        ++i;
        break;
      case 101:
        // Only an operand with bit 0 set is resolved to a method record; an even one stays as it
        // is.
        if ((code[i + 1] & 1) != 0) code[i + 1] = Ptr32<const MethodRecord>(NativeBuiltIn::Get().Resolve(code[i + 1])).Word();
        ++i;
        break;
      case 2: case 5: case 53: case 60: case 120: case 121:
        // These opcodes have an operand that linking leaves alone. It must still be skipped: an
        // operand of 0x34000000 would otherwise read as opcode 52 and the word after it would be
        // overwritten.
        ++i;
        break;
      default:
        if (opcode >= 102 && opcode <= 113) ++i;
        break;
    }
  }
}

}  // namespace

void ScriptSystem::AddPending(ScriptType* type) {
  if (!IsPending(type)) PendingTypes().PushBack(type);
}

void ScriptSystem::LinkPending() {
  // The queue is emptied first, so a type queued during linking waits for the next run instead of
  // changing the array being walked.
  Array<ScriptType*> pending = std::move(PendingTypes());
  PendingTypes().Clear();
  // Stable insertion sort by link order: types of equal order keep their load order.
  for (uint32_t i = 1; i < pending.Count(); ++i) {
    ScriptType* type = pending[i];
    uint32_t at = i;
    for (; at > 0 && LinkOrder(pending[at - 1]) > LinkOrder(type); --at) pending[at] = pending[at - 1];
    pending[at] = type;
  }
  // Ascending order matters here: a base with a lower link order is bound before the derived types
  // that look to it for a descriptor.
  for (ScriptType* type : pending) DescriptorFor(*type)->Bind(type);
  // Native values now have their bound sizes: a record whose blocks no longer hold them
  // is refused before any of its code is prepared.
  for (ScriptType* type : pending) {
    if (const char* fault = VerifyTypeRecord(*type, VerifyStage::kLink)) {
      Log("Script type of section %u refused at linking: %s", type->Id(), fault);
      GetScriptRegistry().RemoveFromPackage(type);
      type->ClearRecord();
      // A refused type leaves its package with a cleared record and never reaches the linked
      // state; the rest of the queue goes on.
      continue;
    }
    TypeRecord& record = type->View();
    for (uint32_t m = 0; m < record.methods.Count(); ++m) {
      const MethodRecord& method = record.methods[m];
      PrepareAttach(method.localsAttach);
      if (!method.IsNative()) PrepareCode(method.code);
    }
    PrepareAttach(record.attach);
    // Set last, so a record marked linked has all its words rewritten.
    record.linkState = TypeRecord::kLinked;
  }
}

void ScriptSystem::RemovePending(const ScriptType* type) {
  Array<ScriptType*>& pending = PendingTypes();
  for (uint32_t i = 0; i < pending.Count(); ++i) {
    if (pending[i] == type) {
      pending.EraseAt(i);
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

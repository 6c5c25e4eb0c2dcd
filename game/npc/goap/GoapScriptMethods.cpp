/*
 * Turns fixed method-table positions of a base class into name symbols, then calls script methods
 * through those symbols. Binding has to come before the calls, since an unbound method gives no
 * result. The symbol table is shared by all callers, so a new binding replaces the previous one
 * for everybody.
 */
#include "game/npc/goap/GoapScriptMethods.h"

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace {

constexpr uint32_t kMethodCount = static_cast<uint32_t>(GoapScriptMethod::kCount);

// Bound once at script linking, main thread only.
uint16_t g_methodSymbols[kMethodCount] = {};

}  // namespace

void BindGoapActionMethods(const zyn::ScriptType& baseType) {
  // Clearing first keeps symbols of an earlier binding from surviving when this class declares
  // fewer methods.
  UnbindGoapActionMethods();
  if (baseType.Record() == nullptr) return;
  const zyn::TypeRecord& record = baseType.View();
  for (uint32_t i = 0; i < kMethodCount; ++i) {
    // kStart, for example, has index 1 and so is read from position 5.
    const uint32_t position = kGoapFirstMethodPosition + i;
    if (position >= record.methods.Count()) return;
    const zyn::SignatureRecord* signature = record.methods[position].signature.Get();
    if (signature != nullptr) g_methodSymbols[i] = signature->nameSymbol;
  }
}

void UnbindGoapActionMethods() {
  for (uint16_t& symbol : g_methodSymbols) symbol = 0;
}

uint16_t GoapMethodSymbol(GoapScriptMethod method) {
  const auto index = static_cast<uint32_t>(method);
  // kCount or a larger value gives 0, the same as an unbound method.
  return index < kMethodCount ? g_methodSymbols[index] : 0;
}

std::optional<uint32_t> CallGoapMethod(zyn::ScriptObject& object, GoapScriptMethod method, uint32_t argumentCount,
                                       const uint32_t* arguments, uint32_t initialResult) {
  const uint16_t symbol = GoapMethodSymbol(method);
  if (symbol == 0 || object.Type() == nullptr || object.Members() == nullptr) return std::nullopt;
  const zyn::MethodRecord* found = object.Type()->FindMethod(symbol);
  if (found == nullptr) return std::nullopt;
  auto* result = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
  // A failed allocation looks to the caller like a method that is missing.
  if (result == nullptr) return std::nullopt;
  *result = initialResult;
  object.CallMethod(found, argumentCount, arguments, result);
  // The word is copied out before its cell is freed.
  const uint32_t word = *result;
  zyn::ScriptFree(result);
  return word;
}

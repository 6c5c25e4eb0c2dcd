/*
 * Ties a native descriptor to a script type and writes thunk addresses into that type's method
 * records. Bind comes first because it stores the type that both BindNative overloads write to;
 * they differ only in the latent argument they pass to BindThunkWord, which does the checks and
 * the write.
 */
#include "engine/script/types/NativeScriptType.h"

#include "engine/core/log/Log.h"


#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

NativeScriptType::NativeScriptType(const char* packagePath, const char* typeName, bool valueType, bool attach,
                                   uint32_t valueSize, uint32_t valueAlignment)
    : packagePath_(packagePath),
      typeName_(typeName),
      valueType_(valueType ? 1 : 0),
      attach_(attach ? 1 : 0),
      valueSize_(valueSize),
      valueAlignment_(valueAlignment) {}

void* NativeScriptType::operator new(size_t size) { return ScriptAlloc(size); }
void NativeScriptType::operator delete(void* block) { ScriptFree(block); }

bool NativeScriptType::Bind(ScriptType* type) {
  // An override has to call this base version before its first BindNative, which returns false
  // while boundType_ is null.
  boundType_ = type;
  bound_ = 1;
  type->SetNativeType(this);
  return true;
}

ScriptObject* NativeScriptType::CreateObject(ScriptType* type) { return ScriptObject::CreateWithMemberRoom(type); }

bool NativeScriptType::BindThunkWord(uint32_t position, uint32_t word, bool latent) {
  if (boundType_ == nullptr || boundType_->Record() == nullptr) return false;
  // The record is changed in place, so the thunk is seen through every pointer to that method.
  const TypeRecord& record = boundType_->View();
  // A table row that names a script method, or no method, would replace its code.
  if (position >= record.methods.Count() || !record.methods[position].IsNative()) {
    Log("Native type %s/%s binds no native method at position %u", PackagePath(), TypeName(), position);
    return false;
  }
  MethodRecord& method = record.methods[position];
  // Binding a position again overwrites the word, and the other link bits survive: linkBits 12
  // becomes 4 when a plain thunk replaces a latent one.
  method.thunk = word;
  // The two thunk forms are called differently: the interpreter calls each only as its own.
  if (latent) method.linkBits |= MethodRecord::kLinkLatentThunk;
  else method.linkBits &= static_cast<uint16_t>(~MethodRecord::kLinkLatentThunk);
  return true;
}

bool NativeScriptType::BindNative(uint32_t position, NativeThunk thunk) {
  return BindThunkWord(position, Ptr32<void>(reinterpret_cast<void*>(thunk)).Word(), false);
}

bool NativeScriptType::BindNative(uint32_t position, LatentThunk thunk) {
  return BindThunkWord(position, Ptr32<void>(reinterpret_cast<void*>(thunk)).Word(), true);
}

}  // namespace zyn

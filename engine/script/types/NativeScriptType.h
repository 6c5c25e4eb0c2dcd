#pragma once
// The engine side of a script type: it creates the objects of an object type, builds,
// copies and destroys the stored values of a value type, and installs the thunks of the
// type's native methods when the type is linked. Registered descriptors derive from it;
// the script registry holds two defaults for types with none of their own.
//
//   class NtVector_ScriptType : public zyn::NativeScriptType {
//     NtVector_ScriptType() : NativeScriptType("code/core", "vector", true, false, 12, 4) {}
//     bool Bind(zyn::ScriptType* type) override {
//       NativeScriptType::Bind(type);  BindNative(3, &Length);  return IsBound();
//     }
//   };
//   zyn::GetScriptRegistry().RegisterNativeType(new NtVector_ScriptType);

#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class ScriptObject;

class NativeScriptType : public RCObject {
 public:
  /// `packagePath` and `typeName` are constant texts the registry looks the type up by.
  NativeScriptType(const char* packagePath, const char* typeName, bool valueType, bool attach, uint32_t valueSize,
                   uint32_t valueAlignment);
  ~NativeScriptType() override = default;
  /// Descriptors live in the game heap, beside the records whose words name them.
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// An empty text.
  virtual const char* GetName() const { return ""; }
  /// Links the descriptor and the type both ways; answers the bound byte.
  virtual bool Bind(ScriptType* type);
  /// A plain script object of the type, or null when out of memory.
  virtual ScriptObject* CreateObject(ScriptType* type);
  /// Deletes a native expansion (nothing in the base).
  virtual void DestroyExpansion(void* /*expansion*/) {}
  /// Builds a value in its storage, from an initial-value record or none.
  virtual void Construct(uint8_t* /*value*/, const void* /*initialValue*/) {}
  virtual void Destroy(uint8_t* /*value*/) {}
  virtual void Assign(uint8_t* /*destination*/, const uint8_t* /*source*/) {}
  /// Tells a stored value its owning object (and the method whose locals hold it).
  virtual void Attach(uint8_t* /*value*/, ScriptObject* /*owner*/, const MethodRecord* /*method*/) {}
  /// 0 in the base; value types answer their size.
  virtual uint32_t GetValueSize() const { return 0; }
  virtual void DeleteValue(void* /*value*/) {}
  virtual void* NewValue(const void* /*argument*/) { return nullptr; }

  /// Writes a thunk into the method record at `position` of the bound type; false (logged)
  /// when there is no bound type, no such position or the method there is not native.
  bool BindNative(uint32_t position, NativeThunk thunk);
  /// The same for a latent native (one the script waits for).
  bool BindNative(uint32_t position, LatentThunk thunk);

  const char* PackagePath() const { return packagePath_; }
  const char* TypeName() const { return typeName_; }
  bool IsValueType() const { return valueType_ != 0; }
  bool NeedsAttach() const { return attach_ != 0; }
  /// The stored size of one value.
  uint32_t ValueSize() const { return valueSize_; }
  uint32_t ValueAlignment() const { return valueAlignment_; }
  ScriptType* BoundType() const { return boundType_; }
  bool IsBound() const { return bound_ != 0; }

 private:
  bool BindThunkWord(uint32_t position, uint32_t word, bool latent);
  const char* packagePath_;
  const char* typeName_;
  uint8_t valueType_;
  uint8_t attach_;
  uint32_t valueSize_;
  uint32_t valueAlignment_;
  ScriptType* boundType_ = nullptr;
  uint8_t bound_ = 1;
};

/// The descriptor of script classes with no registered descriptor and no base: plain objects.
class DefaultNativeScript final : public NativeScriptType {
 public:
  DefaultNativeScript() : NativeScriptType("", "", false, false, 0, 0) {}
};

/// The descriptor of native value types with no registered descriptor: one-byte values.
class DefaultNativeType final : public NativeScriptType {
 public:
  DefaultNativeType() : NativeScriptType("", "", true, false, 1, 1) {}
};

}  // namespace zyn

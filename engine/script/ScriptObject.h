#pragma once
// A garbage-collected script object: an instance of a linked script type with its member
// block. The type's native descriptor makes it (a native base class may derive from it and
// carry a native expansion); the collector frees it once unreachable.
//
//   ScriptObject* object = type->CreateObject();     // members from the type's initial values
//   zyn::GCObjectRef held(object);                    // alive while held
//   object->Init();                                   // attaches native members
//   ScriptTaggedValue score = object->GetMemberValue("Score");
//
// Main thread only.

#include <cstdint>

#include "engine/script/GCObject.h"
#include "engine/script/ScriptRecords.h"

namespace zyn {

class ScriptType;

/// The engine-side companion of a native object (made by its native descriptor).
class NativeExpansion {
 public:
  virtual ~NativeExpansion() = default;
  /// After the members were initialised.
  virtual void OnMembersInitialised() {}
  /// Before the members are released.
  virtual void OnMembersReleased() {}
};

/// A member's value as the action graphs read and write it.
struct ScriptTaggedValue {
  /// Tags of the value.
  enum Tag : uint32_t { kAddress = 0, kBool = 1, kInt = 2, kFloat = 3, kString = 4, kNative = 10, kObject = 11, kMissing = 9 };

  uint32_t tag = kMissing;
  char* text = nullptr;   // owned heap copy (kString), freed by the receiver
  uintptr_t word = 0;     // the value, its bit pattern, or an address
};

class ScriptObject : public GCObject {
 public:
  /// Registers with the collector, references the type and joins its instance list.
  explicit ScriptObject(ScriptType* type);
  ~ScriptObject() override;

  /// Marks what the members reference.
  void Mark() override;
  /// OnDestroy: releases the members and leaves the type's instance list.
  void Finalize() override;
  /// "Script: <type-name symbol id>", in one shared buffer.
  const char* GetTypeName() const override;
  /// Reset.
  void StopForRelease() override { Reset(); }

  /// Attaches the native members to the object, once (state 0 only).
  virtual void Init();
  /// Back to state 0.
  virtual void Reset();
  /// Forwards to the native expansion (slots 9 and 10).
  void ForwardMembersInitialised();
  void ForwardMembersReleased();

  /// Allocates the member block and builds every member from its initial value.
  void InitMembers();
  /// Destroys the members that need it and frees the block.
  void ReleaseMembers();

  ScriptType* Type() const { return type_; }
  /// The member block (first byte: the state index), null when released.
  uint8_t* Members() const { return members_; }
  NativeExpansion* Expansion() const { return expansion_; }
  void SetExpansion(NativeExpansion* expansion) { expansion_ = expansion; }
  /// True once queued for destruction.
  bool IsDestroyPending() const { return destroyPending_ != 0; }
  void SetDestroyPending() { destroyPending_ = 1; }
  /// The next object of the same type.
  ScriptObject* NextOfType() const { return nextOfType_; }
  /// The object whose members are being initialised now, or null.
  static ScriptObject* UnderConstruction();

  /// The method that the object's current state gives a state handler row (null: none).
  MethodRecord* GetStateHandler(uint32_t handler) const;
  /// The type's IsA tests.
  bool IsA(uint16_t nameSymbol) const;
  bool IsA(uint16_t packageSymbol, uint16_t nameSymbol) const;

  /// A member's value by name (any case); tag kMissing when no member has the name.
  ScriptTaggedValue GetMemberValue(const char* name) const;
  /// Stores a bool, int, float or string member by name; false for other kinds or no such
  /// member. The value's text is freed in every case.
  bool SetMemberValue(const char* name, ScriptTaggedValue value);

 private:
  void LeaveInstanceList();
  void AttachMembers();

  ScriptType* type_;
  uint8_t* members_ = nullptr;
  NativeExpansion* expansion_ = nullptr;
  ScriptObject* nextOfType_ = nullptr;
  ScriptObject* previousOfType_ = nullptr;
  uint8_t destroyPending_ = 0;
  uint8_t inInstanceList_ = 1;
};

}  // namespace zyn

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

#include "engine/core/containers/Array.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

struct InitialValueTable;
class ScriptSequence;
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
  /// A plain script object whose heap block also holds room for the type's member block,
  /// so making and freeing it costs one heap block instead of two.
  static ScriptObject* CreateWithMemberRoom(ScriptType* type);
  using GCObject::operator new;
  using GCObject::operator delete;

  /// Marks what the members reference.
  void Mark() override;
  /// OnDestroy: releases the members and leaves the type's instance list.
  void Finalize() override;
  /// "Script: <type-name symbol id>", in one shared buffer.
  const char* GetTypeName() const override;
  /// Reset.
  void StopForRelease() override { Reset(); }

  /// Attaches the native members and starts state 0's entry, once (state 0 only).
  virtual void Init();
  /// Releases the contexts and goes back to state 0.
  virtual void Reset();
  /// Runs the object's contexts for a frame (nothing without contexts).
  virtual void Update(float timeStep);
  /// Runs the object's contexts with no time passing.
  virtual void Resume();
  /// Called when a context starts on an object that had none: the object's thread steps it.
  virtual void StartObjectThread() {}
  /// Forwards to the native expansion (slots 9 and 10).
  void ForwardMembersInitialised();
  void ForwardMembersReleased();

  /// Allocates the member block and builds every member from its initial value: the
  /// table's value for the members it names (null: none), else the type's own.
  void InitMembers(const InitialValueTable* initialValues = nullptr);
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
  /// Leaves the type's instance list (once): the object is no longer reinitialised.
  void LeaveInstanceList();
  /// The next object of the same type.
  ScriptObject* NextOfType() const { return nextOfType_; }
  /// The object whose members are being initialised now, or null.
  static ScriptObject* UnderConstruction();

  /// Starts the current state's entry method as a context, when the state has one.
  void StartState();
  /// Ends every running frame of the object and its contexts, then enters state `index`;
  /// nothing changes when releasing the contexts made new ones.
  void GotoState(uint32_t index);
  /// GotoState for 0 < index < the number of state names; otherwise nothing.
  void SetStateChecked(uint32_t index);
  /// Runs every context once; those no longer pending are released.
  void RunContexts(float timeStep);
  /// Releases every context.
  void ReleaseContexts();
  /// Puts a context (or a sequence) at the head of the context list; starts the object's
  /// thread when the list was empty.
  void AddContext(ScriptSequence* context);
  uint32_t ContextCount() const { return contexts_.Count(); }
  /// Calls a method on the object: a native at once, a script method in a context run at
  /// once (a function runs to its end inside the call; a latent method that waits stays in
  /// the context list). `arguments` and `result` are script addresses.
  void CallMethod(const MethodRecord* method, uint32_t argumentCount, const uint32_t* arguments, void* result);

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
  static void* operator new(size_t size, uint32_t memberRoom);
  static void operator delete(void* block, uint32_t memberRoom);
  ScriptObject(ScriptType* type, uint32_t memberRoom);
  void AttachMembers();
  /// The member room behind the object, null when it has none.
  uint8_t* MemberRoom();

  uint32_t memberRoom_ = 0;  // bytes of member room behind the object; 0: none
  ScriptType* type_;
  Array<ScriptSequence*> contexts_;  // newest first
  uint8_t running_ = 0;
  uint8_t* members_ = nullptr;
  NativeExpansion* expansion_ = nullptr;
  ScriptObject* nextOfType_ = nullptr;
  ScriptObject* previousOfType_ = nullptr;
  uint8_t destroyPending_ = 0;
  uint8_t inInstanceList_ = 1;
};

}  // namespace zyn

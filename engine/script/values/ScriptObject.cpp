/*
 * Makes, links, fills and tears down script objects whose member layout comes from their type.
 * Construction references the type and joins its instance list; InitMembers then builds the
 * members in a zeroed block whose first byte is the state index, and AttachMembers later hands the
 * native members their owner. Finalize releases the members and leaves the list, and the
 * destructor drops the type reference last. The by-name accessors work through the same member
 * descriptors and find nothing while the block is null.
 */
#include "engine/script/values/ScriptObject.h"

#include <cstdio>
#include <cstring>

#include "engine/script/types/NativeScriptType.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptInitialValue.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/types/ValueKindSets.h"

namespace zyn {
namespace {

ScriptObject* g_underConstruction = nullptr;

const char* TextAt(const uint8_t* place) { return Ptr32<const char>::FromWord(LoadWord(place)).Get(); }

}  // namespace

// Member blocks hold words and native values: the room starts on an 8-byte boundary.
constexpr size_t kMemberAlignment = 8;
// Rounds the object's size up to a multiple of 8: a size of 52 would give (52 + 7) & ~7 = 56, and
// 56 would stay 56.
constexpr size_t kMemberRoomOffset = (sizeof(ScriptObject) + kMemberAlignment - 1) & ~(kMemberAlignment - 1);

void* ScriptObject::operator new(size_t, uint32_t memberRoom) { return ScriptAlloc(kMemberRoomOffset + memberRoom); }
void ScriptObject::operator delete(void* block, uint32_t) { ScriptFree(block); }

ScriptObject* ScriptObject::CreateWithMemberRoom(ScriptType* type) {
  const uint32_t size = type->View().memberSize;
  // A type without members still needs one byte, since members_[0] holds the state index.
  // InitMembers applies the same minimum, so its block fits the room made here.
  const uint32_t room = size != 0 ? size : 1;
  return new (room) ScriptObject(type, room);
}

ScriptObject::ScriptObject(ScriptType* type, uint32_t memberRoom) : ScriptObject(type) { memberRoom_ = memberRoom; }

uint8_t* ScriptObject::MemberRoom() {
  return memberRoom_ != 0 ? reinterpret_cast<uint8_t*>(this) + kMemberRoomOffset : nullptr;
}

ScriptObject::ScriptObject(ScriptType* type) : GCObject(true, true), type_(type) {
  type_->AddRef();
  nextOfType_ = type_->FirstInstance();
  if (nextOfType_ != nullptr) nextOfType_->previousOfType_ = this;
  type_->SetFirstInstance(this);
}

ScriptObject::~ScriptObject() {
  // The expansion and the instance list are both reached through type_, so they are dealt with
  // before the Release.
  if (expansion_ != nullptr && type_->NativeType() != nullptr) type_->NativeType()->DestroyExpansion(expansion_);
  LeaveInstanceList();
  type_->Release();  // may unload the type
}

void ScriptObject::LeaveInstanceList() {
  // Finalize and the destructor both come here. Without this guard a second pass would find no
  // previous object and make the null nextOfType_ the type's first instance, dropping the rest of
  // the list.
  if (inInstanceList_ == 0) return;
  inInstanceList_ = 0;
  if (previousOfType_ != nullptr) previousOfType_->nextOfType_ = nextOfType_;
  else type_->SetFirstInstance(nextOfType_);
  if (nextOfType_ != nullptr) nextOfType_->previousOfType_ = previousOfType_;
  nextOfType_ = previousOfType_ = nullptr;
}

ScriptObject* ScriptObject::UnderConstruction() { return g_underConstruction; }

void ScriptObject::Mark() {
  for (ScriptSequence* context : contexts_) GCMark(context);
  if (members_ == nullptr) return;
  type_->ForEachMember([&](const MemberDescriptor& member) {
    if (HasKind(kTracedKinds, member.type)) MarkValue(member.type, members_ + member.offset);
  });
}

void ScriptObject::Finalize() {
  if (members_ != nullptr) ReleaseMembers();
  LeaveInstanceList();
}

const char* ScriptObject::GetTypeName() const {
  static char name[32];
  snprintf(name, sizeof name, "Script: %d", type_->NameSymbol());
  return name;
}


void ScriptObject::AttachMembers() {
  const CountedArray<AttachEntry>& attach = type_->View().attach;
  for (uint32_t i = 0; i < attach.Count(); ++i) {
    auto* descriptor = static_cast<NativeScriptType*>(attach[i].descriptor.Get());
    if (descriptor != nullptr) descriptor->Attach(members_ + attach[i].offset, this, nullptr);
  }
  type_->ForEachMember([&](const MemberDescriptor& member) {
    if (HasKind(kNativeHoldingKinds, member.type)) AttachNativeValues(member.type, members_ + member.offset, this, nullptr);
  });
}


void ScriptObject::ForwardMembersInitialised() {
  if (expansion_ != nullptr) expansion_->OnMembersInitialised();
}

void ScriptObject::ForwardMembersReleased() {
  if (expansion_ != nullptr) expansion_->OnMembersReleased();
}

void ScriptObject::InitMembers(const InitialValueTable* initialValues) {
  const uint32_t size = type_->View().memberSize != 0 ? type_->View().memberSize : 1;
  members_ = size <= memberRoom_ ? MemberRoom() : static_cast<uint8_t*>(ScriptAlloc(size));
  memset(members_, 0, size);
  // Building a member can create another object, whose own InitMembers replaces the global. Saving
  // the old value lets UnderConstruction name the outer object again afterwards.
  ScriptObject* outer = g_underConstruction;
  g_underConstruction = this;
  type_->ForEachMember([&](const MemberDescriptor& member) {
    const uint32_t* given = initialValues != nullptr ? initialValues->Find(member.nameSymbol) : nullptr;
    const uint32_t word = given != nullptr ? *given : member.initialValue;
    // The block is already zero, so a zero word needs no call for the kinds in kZeroBuiltKinds. A
    // table word of 0 still counts as given and replaces a non-zero word of the type.
    if (word != 0 || !HasKind(kZeroBuiltKinds, member.type)) ConstructFromInitialValue(member.type, members_ + member.offset, word);
  });
  g_underConstruction = outer;
}

void ScriptObject::ReleaseMembers() {
  // The expansion hears of the release first, while the members are still intact.
  ForwardMembersReleased();
  if (members_ == nullptr) return;
  type_->ForEachMember([&](const MemberDescriptor& member) {
    if (HasKind(kDestroyedKinds, member.type) && NeedsDestruction(member.type))
      DestroyValue(member.type, members_ + member.offset);
  });
  // MemberRoom() is null for an object without room, so a separately allocated block differs from
  // it and is freed.
  if (members_ != MemberRoom()) ScriptFree(members_);  // the room goes with the object
  members_ = nullptr;
}

MethodRecord* ScriptObject::GetStateHandler(uint32_t handler) const {
  // An object without members is treated as being in state 0.
  return type_->StateHandler(members_ != nullptr ? members_[0] : 0, handler);
}

bool ScriptObject::IsA(uint16_t nameSymbol) const { return type_->IsA(nameSymbol); }

bool ScriptObject::IsA(uint16_t packageSymbol, uint16_t nameSymbol) const {
  return type_->IsA(packageSymbol, nameSymbol);
}

// Bool, int and float come back as bits in `word`, and a string as a fresh copy that the caller
// must free. An object reference gives its own word, or the member's address when flagged by
// reference. The other kinds give the address of the member itself, which is good only as long as
// the block is.
ScriptTaggedValue ScriptObject::GetMemberValue(const char* name) const {
  ScriptTaggedValue result;
  const MemberDescriptor* member = members_ != nullptr ? type_->FindMemberByName(name) : nullptr;
  if (member == nullptr) return result;
  uint8_t* place = members_ + member->offset;
  const bool byReference = (member->type.Flags() & TypeDescriptor::kByReferenceFlag) != 0;
  switch (member->type.Kind()) {
    case ValueKind::kBool:
      result = {ScriptTaggedValue::kBool, nullptr, *place != 0 ? 1u : 0u};
      break;
    case ValueKind::kInt:
      result = {ScriptTaggedValue::kInt, nullptr, LoadWord(place)};
      break;
    case ValueKind::kFloat:
      result = {ScriptTaggedValue::kFloat, nullptr, LoadWord(place)};
      break;
    case ValueKind::kString:
      result = {ScriptTaggedValue::kString, CopyScriptString(TextAt(place)), 0};
      break;
    case ValueKind::kNativeValue:
      result = byReference ? ScriptTaggedValue{ScriptTaggedValue::kAddress, nullptr, reinterpret_cast<uintptr_t>(place)}
                           : ScriptTaggedValue{ScriptTaggedValue::kNative, nullptr, reinterpret_cast<uintptr_t>(place)};
      break;
    case ValueKind::kObjectReference:
      result = byReference ? ScriptTaggedValue{ScriptTaggedValue::kAddress, nullptr, reinterpret_cast<uintptr_t>(place)}
                           : ScriptTaggedValue{ScriptTaggedValue::kObject, nullptr, LoadWord(place)};
      break;
    default:
      result = {ScriptTaggedValue::kAddress, nullptr, reinterpret_cast<uintptr_t>(place)};
      break;
  }
  return result;
}

bool ScriptObject::SetMemberValue(const char* name, ScriptTaggedValue value) {
  const MemberDescriptor* member = members_ != nullptr ? type_->FindMemberByName(name) : nullptr;
  bool stored = member != nullptr;
  if (stored) {
    uint8_t* place = members_ + member->offset;
    switch (member->type.Kind()) {
      case ValueKind::kBool:
        *place = static_cast<uint8_t>(value.word);
        break;
      case ValueKind::kInt:
      case ValueKind::kFloat:
        StoreWord(place, static_cast<uint32_t>(value.word));
        break;
      case ValueKind::kString: {
        // AssignValue expects a place that holds the text's 32-bit word, so the pointer is put in
        // a local one. It stores a copy, which is why the text is still freed below after a
        // successful store.
        const uint32_t word = Ptr32<char>(value.text).Word();
        AssignValue(member->type, place, reinterpret_cast<const uint8_t*>(&word));
        break;
      }
      default:
        stored = false;
        break;
    }
  }
  ScriptFree(value.text);
  return stored;
}

}  // namespace zyn

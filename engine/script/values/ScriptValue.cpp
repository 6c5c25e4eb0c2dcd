/*
 * Builds, copies, assigns, destroys, marks and attaches values held in untyped bytes, choosing the
 * handling by the descriptor's kind. Structs and fixed arrays recurse through ForEachMember and
 * ForEachElement, so a nested value gets the treatment of its own kind. Storage must go through
 * ConstructValue or CopyConstructValue before AssignValue or DestroyValue, which may free or
 * release the old contents. Ownership differs by kind: a string value owns its text, struct
 * references share a counted holder, and containers and objects are left to the collector, which
 * learns of them through MarkValue.
 */
#include "engine/script/values/ScriptValue.h"

#include <cstring>

#include "engine/script/gc/GCObject.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptDtpStructRef.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {
namespace {

// Values keep pointers as 32-bit words through Ptr32, which is why the pointer kinds take 4 bytes
// in ValueSize.
template <class T>
T* LoadPointer(const uint8_t* place) {
  return Ptr32<T>::FromWord(LoadWord(place)).Get();
}

template <class T>
void StorePointer(uint8_t* place, T* pointer) {
  StoreWord(place, Ptr32<T>(pointer).Word());
}

// Calls `each` (member type, offset) for every member of a struct type.
template <class Each>
void ForEachMember(const TypeDescriptor& type, Each each) {
  const StructTypeRecord* record = type.StructType();
  if (record == nullptr) return;
  const uint32_t count = record->members.Count();
  for (uint32_t i = 0; i < count; ++i) {
    const MemberDescriptor& member = record->members[i];
    each(member.type, member.offset);
  }
}

// Calls `each` (element offset) for every element of a fixed array.
template <class Each>
void ForEachElement(const TypeDescriptor& type, Each each) {
  const TypeDescriptor* element = type.ElementType();
  if (element == nullptr) return;
  const uint32_t size = ValueSize(*element);
  // Elements are packed without padding: three 4-byte elements sit at offsets 0, 4 and 8.
  for (uint32_t i = 0; i < type.FixedCount(); ++i) each(*element, i * size);
}

// The bound descriptor of a native value's type; null before linking or without a type.
NativeScriptType* NativeOf(const TypeDescriptor& type) {
  const ScriptType* native = type.ReferencedType();
  return native != nullptr ? native->NativeType() : nullptr;
}

// Without a struct type the flags read as 0, so such a struct neither needs destruction nor holds
// references.
uint8_t StructFlags(const TypeDescriptor& type) {
  const StructTypeRecord* record = type.StructType();
  return record == nullptr ? 0 : record->flags;
}

// Declared ahead because SameType and SameLayout call each other for nested structs.
bool SameLayout(const StructTypeRecord* a, const StructTypeRecord* b);

}  // namespace

// Null stays null instead of becoming an empty text. The caller owns the copy and gives it back
// with ScriptFree.
char* CopyScriptString(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t size = strlen(text) + 1;
  auto* copy = static_cast<char*>(ScriptAlloc(size));
  memcpy(copy, text, size);
  return copy;
}

// Counts the bytes the value takes in its block, not what it points to. A struct's size is read
// from its record, and a fixed array multiplies: 5 bools take 5 bytes, and 3 structs of 12 bytes
// take 36. The default of 4 covers ints, floats and the kinds kept as a pointer word: strings,
// containers, object references and struct references.
uint32_t ValueSize(const TypeDescriptor& type) {
  switch (type.Kind()) {
    case ValueKind::kVoid:
      return 0;
    case ValueKind::kBool:
    case ValueKind::kByte:
    case ValueKind::kElementPlaceholder:
      return 1;
    case ValueKind::kNativeValue: {  // one byte until a descriptor is bound
      const NativeScriptType* descriptor = NativeOf(type);
      return descriptor != nullptr ? descriptor->ValueSize() : 1;
    }
    case ValueKind::kFixedArray:
      return type.ElementType() == nullptr ? 0 : ValueSize(*type.ElementType()) * type.FixedCount();
    case ValueKind::kStruct:
      return type.StructType() == nullptr ? 0 : type.StructType()->size;
    default:
      return 4;
  }
}

// Containers and object references answer false because the collector frees them, while a struct
// reference answers true because its count must be dropped. A native value answers true even
// without a bound descriptor; DestroyValue then does nothing for it.
bool NeedsDestruction(const TypeDescriptor& type) {
  switch (type.Kind()) {
    case ValueKind::kString:
    case ValueKind::kStructReference:
    case ValueKind::kNativeValue:
      return true;
    case ValueKind::kFixedArray:
      return type.ElementType() != nullptr && NeedsDestruction(*type.ElementType());
    case ValueKind::kStruct:
      return (StructFlags(type) & StructTypeRecord::kNeedsDestruction) != 0;
    default:
      return false;
  }
}

// True for the kinds whose word points to a collected object, directly or in a nested value. A
// container counts whatever its elements are, since the container itself is collected. For a
// struct the record's flag decides, so its members are not walked.
bool HoldsReferences(const TypeDescriptor& type) {
  switch (type.Kind()) {
    case ValueKind::kDynamicArray:
    case ValueKind::kMap:
    case ValueKind::kObjectReference:
      return true;
    case ValueKind::kFixedArray:
      return type.ElementType() != nullptr && HoldsReferences(*type.ElementType());
    case ValueKind::kStruct:
      return (StructFlags(type) & StructTypeRecord::kHoldsReferences) != 0;
    default:
      return false;
  }
}

// Containers match only when their elements do: a map of int differs from a map of float, and a
// fixed array of 3 ints from one of 4. Kinds without further detail, such as int or string, match
// on the kind alone.
bool SameType(const TypeDescriptor& a, const TypeDescriptor& b) {
  if (a.Kind() != b.Kind()) return false;
  const auto sameElements = [&] {
    if (a.ElementType() == nullptr || b.ElementType() == nullptr) return a.ElementType() == b.ElementType();
    return SameType(*a.ElementType(), *b.ElementType());
  };
  switch (a.Kind()) {
    case ValueKind::kFixedArray:
      return a.FixedCount() == b.FixedCount() && sameElements();
    case ValueKind::kDynamicArray:
    case ValueKind::kMap:
      return sameElements();
    case ValueKind::kNativeValue:  // one descriptor: values of one size and handling
      return a.nameSymbol == b.nameSymbol && a.Flags() == b.Flags() && NativeOf(a) == NativeOf(b);
    case ValueKind::kObjectReference:  // by value and by reference differ
      return a.nameSymbol == b.nameSymbol && a.Flags() == b.Flags();
    case ValueKind::kStruct:
    case ValueKind::kStructReference:
      return a.nameSymbol == b.nameSymbol && SameLayout(a.StructType(), b.StructType());
    default:
      return true;
  }
}

namespace {

// Two struct types of one name lay out the same bytes: a struct named alike by two types
// must not be read through the other's layout.
bool SameLayout(const StructTypeRecord* a, const StructTypeRecord* b) {
  if (a == b) return true;
  // Equal member counts are settled first, so the loop can index both lists with i. Members are
  // then compared in order by offset and type; their names play no part.
  if (a == nullptr || b == nullptr || a->size != b->size || a->members.Count() != b->members.Count()) return false;
  for (uint32_t i = 0; i < a->members.Count(); ++i) {
    const MemberDescriptor& x = a->members[i];
    const MemberDescriptor& y = b->members[i];
    if (x.offset != y.offset || !SameType(x.type, y.type)) return false;
  }
  return true;
}

}  // namespace

// Expects raw storage: old contents are overwritten without being looked at, so calling this on a
// live string would lose its text. Containers and struct references get a real empty object at
// once instead of null.
void ConstructValue(const TypeDescriptor& type, uint8_t* value) {
  switch (type.Kind()) {
    case ValueKind::kVoid:
    case ValueKind::kElementPlaceholder:
      return;
    case ValueKind::kNativeValue:
      if (NativeScriptType* descriptor = NativeOf(type)) descriptor->Construct(value, nullptr);
      return;
    case ValueKind::kBool:
    case ValueKind::kByte:
      *value = 0;
      return;
    case ValueKind::kFixedArray:
      ForEachElement(type, [&](const TypeDescriptor& element, uint32_t offset) { ConstructValue(element, value + offset); });
      return;
    case ValueKind::kDynamicArray:
      StorePointer(value, ScriptDynArrayImpl::Create(type.ElementType()));
      return;
    case ValueKind::kMap:
      StorePointer(value, ScriptMapImpl::Create(type.ElementType()));
      return;
    case ValueKind::kStruct:
      ForEachMember(type, [&](const TypeDescriptor& member, uint32_t offset) { ConstructValue(member, value + offset); });
      return;
    case ValueKind::kStructReference:
      StorePointer(value, ScriptDtpStructRef::CreateEmpty());
      return;
    default:  // int, float, string (null), object reference (null), plain words
      StoreWord(value, 0);
      return;
  }
}

void CopyConstructValue(const TypeDescriptor& type, uint8_t* value, const uint8_t* source) {
  switch (type.Kind()) {
    // AssignValue cannot serve here, because it would free whatever the raw storage happens to
    // hold as if it were an old text.
    case ValueKind::kString:
      StorePointer(value, CopyScriptString(LoadPointer<const char>(source)));
      return;
    case ValueKind::kFixedArray:
      ForEachElement(type, [&](const TypeDescriptor& element, uint32_t offset) {
        CopyConstructValue(element, value + offset, source + offset);
      });
      return;
    case ValueKind::kDynamicArray: {
      const auto* from = LoadPointer<const ScriptDynArrayImpl>(source);
      // A null container in the source becomes an empty one in the copy.
      StorePointer(value, from == nullptr ? ScriptDynArrayImpl::Create(type.ElementType()) : ScriptDynArrayImpl::Copy(*from));
      return;
    }
    case ValueKind::kMap: {
      const auto* from = LoadPointer<const ScriptMapImpl>(source);
      StorePointer(value, from == nullptr ? ScriptMapImpl::Create(type.ElementType()) : ScriptMapImpl::Copy(*from));
      return;
    }
    case ValueKind::kStruct:
      ForEachMember(type, [&](const TypeDescriptor& member, uint32_t offset) {
        CopyConstructValue(member, value + offset, source + offset);
      });
      return;
    case ValueKind::kStructReference: {
      auto* holder = LoadPointer<ScriptDtpStructRef>(source);
      // The holder is shared, not copied: both values refer to it afterwards, and each owns one
      // count.
      if (holder != nullptr) holder->AddRef();
      StorePointer(value, holder);
      return;
    }
    case ValueKind::kNativeValue:
      // The descriptor's Assign gets a built value to work on, so the raw storage is constructed
      // first.
      ConstructValue(type, value);
      AssignValue(type, value, source);
      return;
    default:
      // The bytes, plain words and object references that end up here own nothing, so AssignValue
      // can overwrite raw storage with them.
      AssignValue(type, value, source);
      return;
  }
}

void AssignValue(const TypeDescriptor& type, uint8_t* value, const uint8_t* source) {
  switch (type.Kind()) {
    case ValueKind::kVoid:
    case ValueKind::kElementPlaceholder:
      return;
    case ValueKind::kNativeValue:
      if (NativeScriptType* descriptor = NativeOf(type)) descriptor->Assign(value, source);
      return;
    case ValueKind::kBool:
    case ValueKind::kByte:
      *value = *source;
      return;
    case ValueKind::kString: {
      char* copy = CopyScriptString(LoadPointer<const char>(source));  // before freeing: they may be one
      ScriptFree(LoadPointer<char>(value));
      StorePointer(value, copy);
      return;
    }
    case ValueKind::kFixedArray:
      ForEachElement(type, [&](const TypeDescriptor& element, uint32_t offset) {
        AssignValue(element, value + offset, source + offset);
      });
      return;
    case ValueKind::kDynamicArray:
    case ValueKind::kMap:  // a new container holding copies; the old one is left to the collector
      CopyConstructValue(type, value, source);
      return;
    case ValueKind::kObjectReference: {
      GCObject* object = LoadPointer<GCObject>(source);
      StoreWord(value, LoadWord(source));
      // A mark in progress may already have passed the place that holds this value; marking the
      // object now keeps it from being missed.
      GCMarkIfMarking(object);
      return;
    }
    case ValueKind::kStruct:
      ForEachMember(type, [&](const TypeDescriptor& member, uint32_t offset) {
        AssignValue(member, value + offset, source + offset);
      });
      return;
    case ValueKind::kStructReference: {
      auto* holder = LoadPointer<ScriptDtpStructRef>(source);
      auto* old = LoadPointer<ScriptDtpStructRef>(value);
      // Covers assigning a value to itself. Otherwise the new holder is counted and stored before
      // the old one is released, so whatever that release frees is no longer reachable through
      // this value.
      if (holder == old) return;
      if (holder != nullptr) holder->AddRef();
      StorePointer(value, holder);
      if (old != nullptr) old->Release();
      return;
    }
    default:
      StoreWord(value, LoadWord(source));
      return;
  }
}

void DestroyValue(const TypeDescriptor& type, uint8_t* value) {
  switch (type.Kind()) {
    case ValueKind::kNativeValue:
      if (NativeScriptType* descriptor = NativeOf(type)) descriptor->Destroy(value);
      return;
    case ValueKind::kString:
      ScriptFree(LoadPointer<char>(value));
      // Zeroed so that the value does not go on pointing at the freed text.
      StoreWord(value, 0);
      return;
    case ValueKind::kFixedArray:
      if (!NeedsDestruction(type)) return;
      ForEachElement(type, [&](const TypeDescriptor& element, uint32_t offset) { DestroyValue(element, value + offset); });
      return;
    case ValueKind::kStruct:
      if (!NeedsDestruction(type)) return;
      ForEachMember(type, [&](const TypeDescriptor& member, uint32_t offset) { DestroyValue(member, value + offset); });
      return;
    case ValueKind::kStructReference: {
      auto* holder = LoadPointer<ScriptDtpStructRef>(value);
      // Cleared before the release, so code that the release sets off finds null here.
      StoreWord(value, 0);
      if (holder != nullptr) holder->Release();
      return;
    }
    default:  // containers and objects belong to the collector
      return;
  }
}

void MarkValue(const TypeDescriptor& type, const uint8_t* value) {
  switch (type.Kind()) {
    case ValueKind::kDynamicArray:
    case ValueKind::kMap:
    case ValueKind::kObjectReference:
      GCMark(LoadPointer<GCObject>(value));
      return;
    case ValueKind::kFixedArray:
      // An array of 1000 floats ends here instead of having each element visited.
      if (!HoldsReferences(type)) return;
      ForEachElement(type, [&](const TypeDescriptor& element, uint32_t offset) { MarkValue(element, value + offset); });
      return;
    case ValueKind::kStruct:
      if (!HoldsReferences(type)) return;
      ForEachMember(type, [&](const TypeDescriptor& member, uint32_t offset) { MarkValue(member, value + offset); });
      return;
    default:
      return;
  }
}

// Goes into the elements of containers, unlike DestroyValue, because native values inside them
// need their owner too. Struct references are not entered. The owner and method are handed down
// unchanged at every depth; ScriptObject passes itself and a null method.
void AttachNativeValues(const TypeDescriptor& type, uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  switch (type.Kind()) {
    case ValueKind::kNativeValue: {
      NativeScriptType* descriptor = NativeOf(type);
      if (descriptor != nullptr && descriptor->NeedsAttach()) descriptor->Attach(value, owner, method);
      return;
    }
    case ValueKind::kFixedArray:
      ForEachElement(type, [&](const TypeDescriptor& element, uint32_t offset) {
        AttachNativeValues(element, value + offset, owner, method);
      });
      return;
    case ValueKind::kDynamicArray:
      if (auto* array = LoadPointer<ScriptDynArrayImpl>(value)) {
        for (uint32_t i = 0; i < array->Count(); ++i) AttachNativeValues(array->ElementType(), array->At(i), owner, method);
      }
      return;
    case ValueKind::kMap:
      // A map created untyped can take on another type in Assign, so the walk uses the map's own
      // value type and not the one in the descriptor.
      if (auto* map = LoadPointer<ScriptMapImpl>(value)) {
        for (uint32_t i = 0; i < map->Count(); ++i)
          AttachNativeValues(map->ValueType(), map->At(static_cast<int32_t>(i)), owner, method);
      }
      return;
    case ValueKind::kStruct:
      ForEachMember(type, [&](const TypeDescriptor& member, uint32_t offset) {
        AttachNativeValues(member, value + offset, owner, method);
      });
      return;
    default:
      return;
  }
}

}  // namespace zyn

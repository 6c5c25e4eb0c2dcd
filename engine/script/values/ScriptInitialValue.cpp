/*
 * Builds values from the initial-value words of script types. A word is either the value's own
 * bits or the address of something that describes it: a text, a script type, a native record or a
 * list of key and word pairs. ConstructFromInitialValue picks the reading by value kind and calls
 * itself for struct members and, through ApplyElement, for array elements. It expects raw memory,
 * so a place that already holds a value must be destroyed first.
 */
#include "engine/script/values/ScriptInitialValue.h"

#include "engine/core/log/Log.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptDtpStructRef.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

// Objects whose members create objects of their own nest no deeper than this (a class
// whose member creates an object of the same class would never end).
constexpr uint32_t kMaxCreationNesting = 32;
uint32_t g_creationNesting = 0;

// The {key, word} pairs of a composite initial-value record.
struct InitialPairs {
  // The count comes first, then the pairs: {2, 0, 5, 3, 7} gives key 0 the word 5 and key 3 the
  // word 7.
  const uint32_t* words;
  uint32_t Count() const { return words[0]; }
  uint32_t Key(uint32_t i) const { return words[1 + 2 * i]; }
  uint32_t Word(uint32_t i) const { return words[2 + 2 * i]; }
};

InitialPairs PairsOf(uint32_t word) { return InitialPairs{Ptr32<const uint32_t>::FromWord(word).Get()}; }

void CreateObjectMember(uint8_t* value, uint32_t word) {
  // Stored first so that each early return below leaves an empty reference rather than raw memory.
  StoreWord(value, 0);
  ScriptType* type = Ptr32<ScriptType>::FromWord(word).Get();
  if (!type->IsLinked() || type->IsNativeValueType() || type->NativeType() == nullptr) return;
  if (g_creationNesting >= kMaxCreationNesting) {
    Log("Script type %u: members create objects too deep; the member stays empty", type->Id());
    return;
  }
  // The count covers only CreateObject; Init below runs after it has dropped again.
  ++g_creationNesting;
  ScriptObject* object = type->CreateObject();
  --g_creationNesting;
  if (object == nullptr) return;
  // The reference is in place before Init runs, so script code started there already finds the
  // member set.
  StoreWord(value, Ptr32<GCObject>(object).Word());
  GCMarkIfMarking(object);
  object->Init();
}

void ApplyElement(const TypeDescriptor& element, uint8_t* place, uint32_t word) {
  // The place was default-constructed with the rest of its array; without this, whatever that
  // default value owns would be lost when it is overwritten.
  DestroyValue(element, place);
  ConstructFromInitialValue(element, place, word);
}

}  // namespace

void ConstructFromInitialValue(const TypeDescriptor& type, uint8_t* value, uint32_t word) {
  // A struct without a record still takes its members' own initial values; an array is
  // made below either way (a local array, made at every call, skips a call that way).
  if (word == 0 && type.Kind() != ValueKind::kNativeValue && type.Kind() != ValueKind::kStruct &&
      type.Kind() != ValueKind::kDynamicArray) {
    ConstructValue(type, value);
    return;
  }
  switch (type.Kind()) {
    case ValueKind::kBool:
    case ValueKind::kByte:
      *value = static_cast<uint8_t>(word);
      return;
    case ValueKind::kString:
      // The value gets its own copy of the text, because destroying a string value must not touch
      // the text in the type's record.
      StoreWord(value, Ptr32<char>(CopyScriptString(Ptr32<const char>::FromWord(word).Get())).Word());
      return;
    case ValueKind::kObjectReference:
      CreateObjectMember(value, word);
      return;
    case ValueKind::kNativeValue: {
      ScriptType* native = type.ReferencedType();
      NativeScriptType* descriptor = native != nullptr ? native->NativeType() : nullptr;
      // Reached for a zero word too, since a native value has to be constructed even without a
      // record.
      if (descriptor != nullptr) descriptor->Construct(value, Ptr32<const void>::FromWord(word).Get());
      return;
    }
    case ValueKind::kFixedArray: {
      // Every element gets its default first, because the pairs list only some indexes and the
      // rest must still be valid values.
      ConstructValue(type, value);
      const TypeDescriptor& element = *type.ElementType();
      const InitialPairs pairs = PairsOf(word);
      for (uint32_t i = 0; i < pairs.Count(); ++i)
        ApplyElement(element, value + pairs.Key(i) * ValueSize(element), pairs.Word(i));
      return;
    }
    case ValueKind::kDynamicArray: {
      ScriptDynArrayImpl* array = ScriptDynArrayImpl::Create(type.ElementType());
      StoreWord(value, Ptr32<GCObject>(array).Word());
      if (word == 0) return;
      const InitialPairs pairs = PairsOf(word);
      // The array is made just long enough for the highest key: keys 0 and 4 give five elements,
      // with 1 to 3 left at their defaults.
      uint32_t size = 0;
      for (uint32_t i = 0; i < pairs.Count(); ++i) size = pairs.Key(i) + 1 > size ? pairs.Key(i) + 1 : size;
      array->Resize(size);
      for (uint32_t i = 0; i < pairs.Count(); ++i) ApplyElement(array->ElementType(), array->At(pairs.Key(i)), pairs.Word(i));
      return;
    }
    case ValueKind::kMap: {
      ScriptMapImpl* map = ScriptMapImpl::Create(type.ElementType());
      StoreWord(value, Ptr32<GCObject>(map).Word());
      const InitialPairs pairs = PairsOf(word);
      for (uint32_t i = 0; i < pairs.Count(); ++i)
        map->Insert(Ptr32<const char>::FromWord(pairs.Key(i)).Get(), pairs.Word(i));
      return;
    }
    case ValueKind::kStruct: {
      const CountedArray<MemberDescriptor>& members = type.StructType()->members;
      // A lone zero count reads as a record without pairs, so the loop below needs no separate
      // case for a zero word.
      static const uint32_t kNoPairs = 0;
      const InitialPairs pairs = word == 0 ? InitialPairs{&kNoPairs} : PairsOf(word);
      for (uint32_t m = 0; m < members.Count(); ++m) {
        // Pair keys are member positions here. With the single pair {1, 9}, member 1 is built from
        // 9 and the others from their own initial values; if a key repeats, the last pair wins.
        uint32_t memberWord = members[m].initialValue;
        for (uint32_t i = 0; i < pairs.Count(); ++i)
          if (pairs.Key(i) == m) memberWord = pairs.Word(i);
        ConstructFromInitialValue(members[m].type, value + members[m].offset, memberWord);
      }
      return;
    }
    case ValueKind::kStructReference:  // takes no initial value: a new empty holder
      ConstructValue(type, value);
      return;
    case ValueKind::kVoid:
    case ValueKind::kElementPlaceholder:
      return;
    default:
      // The word is the value's bits as they stand, so a float is stored without conversion.
      StoreWord(value, word);
      return;
  }
}

// Returns the address of the word, so an entry whose word is 0 can be told from a missing one. The
// first entry with the name wins.
const uint32_t* InitialValueTable::Find(uint16_t memberName) const {
  const InitialValueEntry* entries = Entries();
  for (uint32_t i = 0; i < count; ++i)
    if (entries[i].memberName == memberName) return &entries[i].word;
  return nullptr;
}

}  // namespace zyn

/*
 * Provides the methods scripts can call on maps and dynamic arrays. Constant rows pair each thunk
 * with its name and types, and the first call of NativeBuiltIn::Get turns them into method and
 * signature records on the script heap. Resolve goes from an encoded method word to its record,
 * while Identify goes from a record back to its container kind and index. Both depend on row
 * order, because a row's position is its method index. The thunks take a raw receiver and 32-bit
 * argument words and do nothing, or answer zero, for a null container.
 */
#include "engine/script/types/NativeBuiltIn.h"

#include <cstring>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/gc/ScriptHeap.h"

namespace zyn {
namespace {

constexpr uint32_t kArrayKind = static_cast<uint32_t>(ValueKind::kDynamicArray);
constexpr uint32_t kMapKind = static_cast<uint32_t>(ValueKind::kMap);
constexpr uint32_t kMaxArguments = 2;

// The cast is unchecked: the caller must pair the receiver with a method from its own container's
// table.
template <class T>
T* Receiver(void* self) {
  return static_cast<T*>(self);
}
// Reads the first word without looking at the argument count, so the caller must supply at least
// one.
const char* BuiltInTextArgument(const uint32_t* arguments) { return Ptr32<const char>::FromWord(arguments[0]).Get(); }
void StoreInt(void* result, int32_t value) {
  if (result != nullptr) memcpy(result, &value, sizeof value);
}

void MapSize(void* self, uint32_t, const uint32_t*, void* result) {
  auto* map = Receiver<ScriptMapImpl>(self);
  StoreInt(result, map == nullptr ? 0 : static_cast<int32_t>(map->Count()));
}
void MapClear(void* self, uint32_t, const uint32_t*, void*) {
  if (auto* map = Receiver<ScriptMapImpl>(self)) map->Clear();
}
void MapFind(void* self, uint32_t, const uint32_t* arguments, void* result) {
  auto* map = Receiver<ScriptMapImpl>(self);
  const char* key = BuiltInTextArgument(arguments);
  // Exactly one byte is written, 0 or 1; the caller must not read a wider result. A null map or
  // key counts as not found.
  if (result != nullptr)
    *static_cast<uint8_t*>(result) = map != nullptr && key != nullptr && map->Find(key) != nullptr ? 1 : 0;
}
void MapErase(void* self, uint32_t, const uint32_t* arguments, void*) {
  auto* map = Receiver<ScriptMapImpl>(self);
  const char* key = BuiltInTextArgument(arguments);
  if (map != nullptr && key != nullptr) map->Erase(key);
}

void ArraySize(void* self, uint32_t, const uint32_t*, void* result) {
  auto* array = Receiver<ScriptDynArrayImpl>(self);
  StoreInt(result, array == nullptr ? 0 : static_cast<int32_t>(array->Count()));
}
void ArrayClear(void* self, uint32_t, const uint32_t*, void*) {
  if (auto* array = Receiver<ScriptDynArrayImpl>(self)) array->Clear();
}
void ArrayResize(void* self, uint32_t, const uint32_t* arguments, void*) {
  auto* array = Receiver<ScriptDynArrayImpl>(self);
  // The word is read as signed, so 0xFFFFFFFF becomes -1 and is ignored instead of asking for over
  // four billion elements.
  const auto size = static_cast<int32_t>(arguments[0]);
  if (array != nullptr && size >= 0) array->Resize(static_cast<uint32_t>(size));
}
void ArrayRemove(void* self, uint32_t, const uint32_t* arguments, void*) {
  if (auto* array = Receiver<ScriptDynArrayImpl>(self)) array->RemoveAt(static_cast<int32_t>(arguments[0]));
}
// How the argument word is read depends on the array's element kind: for the kinds listed in the
// switch it is an address, for the rest it is the value.
void ArrayPush(void* self, uint32_t, const uint32_t* arguments, void*) {
  auto* array = Receiver<ScriptDynArrayImpl>(self);
  if (array == nullptr) return;
  switch (array->ElementType().Kind()) {
    case ValueKind::kVoid:
    case ValueKind::kFixedArray:
    case ValueKind::kElementPlaceholder:
    case ValueKind::kNativeValue:
    case ValueKind::kStruct: {  // the word is the value's address
      const uint8_t* value = Ptr32<const uint8_t>::FromWord(arguments[0]).Get();
      // A null address adds no element, so the count may stay unchanged after a push.
      if (value != nullptr) array->PushBack(value);
      return;
    }
    default:
      // The word is itself the value, so its own address is passed: pushing the integer 7 hands
      // over a pointer to a word holding 7.
      array->PushBack(reinterpret_cast<const uint8_t*>(&arguments[0]));
      return;
  }
}
void ArrayPop(void* self, uint32_t, const uint32_t*, void*) {
  if (auto* array = Receiver<ScriptDynArrayImpl>(self)) array->Pop();
}

struct Argument {
  const char* name;
  ValueKind kind;
};
struct MethodRow {
  NativeThunk thunk;
  const char* name;
  ValueKind result;
  // Unused entries have a null name, which is how BuildTable finds the argument count.
  Argument arguments[kMaxArguments];
};

// Row order must follow MapMethod, as the method index selects the row. The assertion below
// compares only the counts, so two swapped rows would compile and call the wrong thunk.
constexpr MethodRow kMapRows[] = {
    {&MapSize, "Size", ValueKind::kInt, {}},
    {&MapClear, "Clear", ValueKind::kVoid, {}},
    {&MapFind, "Find", ValueKind::kBool, {{"key", ValueKind::kString}}},
    {&MapErase, "Erase", ValueKind::kVoid, {{"key", ValueKind::kString}}},
};
// The same order rule holds for ArrayMethod: index 4 is Push. Its argument has a placeholder kind
// because the element type differs from array to array.
constexpr MethodRow kArrayRows[] = {
    {&ArraySize, "Size", ValueKind::kInt, {}},
    {&ArrayClear, "Clear", ValueKind::kVoid, {}},
    {&ArrayResize, "Resize", ValueKind::kVoid, {{"size", ValueKind::kInt}}},
    {&ArrayRemove, "Remove", ValueKind::kVoid, {{"index", ValueKind::kInt}}},
    {&ArrayPush, "Push", ValueKind::kVoid, {{"value", ValueKind::kElementPlaceholder}}},
    {&ArrayPop, "Pop", ValueKind::kVoid, {}},
};
static_assert(std::size(kMapRows) == static_cast<size_t>(MapMethod::kCount));
static_assert(std::size(kArrayRows) == static_cast<size_t>(ArrayMethod::kCount));

// A counted array in the game heap: the count word, then the elements, cleared.
template <class T>
CountedArray<T> NewCountedArray(uint32_t count) {
  // With three 4-byte elements this takes 16 bytes, and first points 4 bytes in, just past the
  // count. No constructors run, so T must be usable when all zero. A count of 0 still gets its
  // count word.
  auto* words = static_cast<uint32_t*>(ScriptAlloc(sizeof(uint32_t) + count * sizeof(T)));
  memset(words, 0, sizeof(uint32_t) + count * sizeof(T));
  words[0] = count;
  CountedArray<T> array;
  array.first = reinterpret_cast<T*>(words + 1);
  return array;
}

// The bare id returned holds no reference of its own, so the one added here keeps it valid after
// the local symbol is gone.
uint16_t HeldSymbol(const char* name) {
  Symbol symbol;
  Symbol::FromName(symbol, name, true);
  GetSymbolManager().AddRef(symbol.Id());  // the tables live as long as the program
  return symbol.Id();
}

// Both arrays have their final size before any record is filled, so the signature addresses stored
// in the methods stay valid. The loop keeps the row order, making each row's position its method
// index.
template <size_t N>
CountedArray<MethodRecord> BuildTable(const MethodRow (&rows)[N]) {
  CountedArray<MethodRecord> methods = NewCountedArray<MethodRecord>(N);
  CountedArray<SignatureRecord> signatures = NewCountedArray<SignatureRecord>(N);
  for (uint32_t i = 0; i < N; ++i) {
    const MethodRow& row = rows[i];
    uint32_t argumentCount = 0;
    while (argumentCount < kMaxArguments && row.arguments[argumentCount].name != nullptr) ++argumentCount;
    SignatureRecord& signature = signatures[i];
    signature.nameSymbol = HeldSymbol(row.name);
    signature.result.typeWord = static_cast<uint32_t>(row.result);
    signature.arguments = NewCountedArray<MemberDescriptor>(argumentCount);
    for (uint32_t a = 0; a < argumentCount; ++a) {
      MemberDescriptor& argument = signature.arguments[a];
      argument.type.typeWord = static_cast<uint32_t>(row.arguments[a].kind);
      // Each argument takes one 32-bit word: the first lies at offset 0, a second would lie at 4.
      argument.offset = static_cast<uint16_t>(4 * a);
      argument.nameSymbol = HeldSymbol(row.arguments[a].name);
    }
    MethodRecord& method = methods[i];
    method.signature = &signature;
    method.flags = MethodRecord::kNative;
    method.thunk = Ptr32<void>(reinterpret_cast<void*>(row.thunk)).Word();
  }
  return methods;
}

bool InTable(const CountedArray<MethodRecord>& table, const MethodRecord* method, uint32_t* index) {
  // The end is exclusive, and index is left untouched when the record lies outside.
  if (method < &table[0] || method >= &table[0] + table.Count()) return false;
  *index = static_cast<uint32_t>(method - &table[0]);
  return true;
}

}  // namespace

// Bit 0 marks a method word, bits 8 to 15 give the container kind and the upper 16 bits the method
// index. Index 4 is accepted with the array kind as Push, but refused with the map kind, which has
// just four methods.
bool IsBuiltInMethodWord(uint32_t word) {
  const uint32_t kind = (word >> 8) & 0xFF;
  const uint32_t index = word >> 16;
  // A listed-native word is odd too; its list index 7 or 8 must not pass for a container kind.
  if ((word & 1) == 0 || IsListedNativeWord(word)) return false;
  if (kind == kArrayKind) return index < static_cast<uint32_t>(ArrayMethod::kCount);
  if (kind == kMapKind) return index < static_cast<uint32_t>(MapMethod::kCount);
  return false;
}

NativeBuiltIn& NativeBuiltIn::Get() {
  // Held by pointer, so no destructor runs at exit and the records stay in place. The script heap
  // and symbol manager must be ready before the first call.
  static auto* builtIn = new (ScriptAlloc(sizeof(NativeBuiltIn))) NativeBuiltIn;
  return *builtIn;
}

NativeBuiltIn::NativeBuiltIn() : arrayMethods_(BuildTable(kArrayRows)), mapMethods_(BuildTable(kMapRows)) {}

CountedArray<MethodRecord> NativeBuiltIn::GetMethods(uint32_t containerKind) const {
  if (containerKind == kArrayKind) return arrayMethods_;
  if (containerKind == kMapKind) return mapMethods_;
  // Other kinds get an array with a null first pointer, which must not be indexed or counted.
  return CountedArray<MethodRecord>{nullptr};
}

const MethodRecord* NativeBuiltIn::Resolve(uint32_t word) const {
  // This check must come first: it limits both kind and index, so the lookup below stays inside a
  // real table.
  if (!IsBuiltInMethodWord(word)) return nullptr;
  return &GetMethods((word >> 8) & 0xFF)[word >> 16];
}

// Records are recognised by address, so a copy of a built-in record is not found. The outputs are
// set only when the result is true.
bool NativeBuiltIn::Identify(const MethodRecord* method, uint32_t* containerKind, uint32_t* index) const {
  if (InTable(mapMethods_, method, index)) {
    *containerKind = kMapKind;
    return true;
  }
  if (InTable(arrayMethods_, method, index)) {
    *containerKind = kArrayKind;
    return true;
  }
  return false;
}

}  // namespace zyn

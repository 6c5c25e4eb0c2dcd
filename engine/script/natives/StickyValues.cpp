/*
 * Implements script values that are each a PersistentVariableRef placed directly in script memory.
 * The descriptor's class name selects the bool, int or float table; Construct builds the ref from
 * name and mode, Attach gives it the table and its owner, and Destroy ends it. The natives are
 * instantiated per table, so they need no descriptor and reach the variable through the ref alone.
 */
#include "engine/script/natives/StickyValues.h"

#include <cstring>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/variables/PersistentVariableRef.h"

namespace zyn {

namespace {

constexpr uint32_t kInitialNameWord = 0;
constexpr uint32_t kInitialModeWord = 1;

PersistentVariableRef& RefAt(void* value) { return *static_cast<PersistentVariableRef*>(value); }

template <PersistentTable table>
void SetValue(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t word = WordArgument(n, a, 0);
  // Just the low byte decides a bool, and it is stored as 0 or 1: 0x02 is stored as 1, 0x100 as 0.
  if (table == PersistentTable::kBool) word = (word & 0xFFu) != 0 ? 1 : 0;
  RefAt(self).Set(table, word);
}

template <PersistentTable table>
void GetValue(void* self, uint32_t, const uint32_t*, void* result) {
  const uint32_t word = RefAt(self).Get(table);
  if (result == nullptr) return;
  if (table == PersistentTable::kBool) StoreBoolResult(result, word != 0);
  else memcpy(result, &word, sizeof word);
}

void SameVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr) StoreBoolResult(result, RefAt(self).SameVariable(*reinterpret_cast<const PersistentVariableRef*>(other)));
}

template <PersistentTable table>
constexpr BuiltNative kStickyNatives[] = {
    {0, &SetValue<table>}, {1, &GetValue<table>}, {2, &GetValue<table>}, {3, &SameVariable}};

struct StickyRow {
  const char* className;
  PersistentTable table;
};
constexpr StickyRow kStickyRows[] = {
    {"NtStickyBool", PersistentTable::kBool},
    {"NtStickyInt", PersistentTable::kInt},
    {"NtStickyFloat", PersistentTable::kFloat},
};

}  // namespace

std::span<const BuiltNative> StickyBoolNatives() { return kStickyNatives<PersistentTable::kBool>; }
std::span<const BuiltNative> StickyIntNatives() { return kStickyNatives<PersistentTable::kInt>; }
std::span<const BuiltNative> StickyFloatNatives() { return kStickyNatives<PersistentTable::kFloat>; }

// The base constructor has already stored the row, so Row() can be used here. A row outside the
// three sticky classes leaves the table at kNone.
StickyNativeType::StickyNativeType(uint32_t row) : TableNativeType(row), table_(PersistentTable::kNone) {
  for (const StickyRow& sticky : kStickyRows)
    if (strcmp(sticky.className, Row().className) == 0) table_ = sticky.table;
}

void StickyNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  memset(value, 0, ValueSize());
  PersistentVariableRef& ref = RefAt(value);
  if (initialValue == nullptr) {
    ref.ConstructDefault();
    return;
  }
  const auto* words = static_cast<const uint8_t*>(initialValue);
  const uint32_t name = LoadWord(words + 4 * kInitialNameWord);
  const uint32_t mode = LoadWord(words + 4 * kInitialModeWord);
  // Both words are narrowed, the name to 16 bits and the mode to 8; {0x12, 1} names global
  // variable 0x12.
  ref.Construct(static_cast<uint16_t>(name), static_cast<uint8_t>(mode));
}

void StickyNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) RefAt(value).Destroy();
}

void StickyNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr)
    RefAt(destination).Assign(*reinterpret_cast<const PersistentVariableRef*>(source));
}

void StickyNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // The initialiser record does not say which table it means, so the ref learns it here, together
  // with the owner.
  if (value != nullptr) RefAt(value).Attach(table_, owner);
}

}  // namespace zyn

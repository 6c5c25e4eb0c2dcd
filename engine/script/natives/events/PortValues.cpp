/*
 * Implements the script "any" value: its lifetime with a counted string, and the natives that test
 * its kind or read its payload. AnyNativeType builds, copies and destroys values, and string
 * counts change only in SetString. The native table maps indexes to small readers that take the
 * value as self; a null self leaves the result unwritten.
 */
#include "engine/script/natives/events/PortValues.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/events/ActionGraphValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeArguments.h"

namespace zyn {

namespace {

constexpr uint32_t kSignal = AGValue::kSignal;
constexpr uint32_t kBool = AGValue::kBool;
constexpr uint32_t kInt = AGValue::kInt;
constexpr uint32_t kFloat = AGValue::kFloat;
constexpr uint32_t kUnsigned = AGValue::kUnsigned;
constexpr uint32_t kVector = AGValue::kVector;
constexpr uint32_t kPosition = AGValue::kPosition;
constexpr uint32_t kString = AGValue::kString;
// The header's default kind must equal the action graph's bool, or a new value would fail its own
// bool test.
static_assert(kPortValueBool == kBool);

// Counts the new string before releasing the old one, so setting the string a value already holds
// cannot drop its last reference in between.
void SetString(ScriptPortValue& value, AGRCString* string) {
  AGRCString* old = PortValueString(value);
  if (string != nullptr) string->AddRef();
  value.stringWord = Ptr32<AGRCString>(string).Word();
  if (old != nullptr) old->Release();
}

const ScriptPortValue* SelfValue(const void* self) {
  return self != nullptr ? &PortValueAt(static_cast<const uint8_t*>(self)) : nullptr;
}

// Takes two kinds so that int and unsigned both pass native 2, and vector and position both pass
// native 4. A test for one kind names it twice.
template <uint32_t first, uint32_t second>
void KindIs(void* self, uint32_t, const uint32_t*, void* result) {
  if (const ScriptPortValue* value = SelfValue(self)) StoreBoolResult(result, value->kind == first || value->kind == second);
}

// Only the low 8 bits count: a payload of 0x100 reads as false, 0x101 as true.
void LowByte(void* self, uint32_t, const uint32_t*, void* result) {
  if (const ScriptPortValue* value = SelfValue(self)) StoreBoolResult(result, (value->words[0] & 0xFF) != 0);
}

// A payload word as it is: the int and float readers differ only in how scripts take it.
template <uint32_t word>
void PayloadWord(void* self, uint32_t, const uint32_t*, void* result) {
  if (const ScriptPortValue* value = SelfValue(self)) StoreIntResult(result, static_cast<int32_t>(value->words[word]));
}

// A reference value of two words: the first payload word and 0.
void PayloadReference(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptPortValue* value = SelfValue(self);
  if (value == nullptr || result == nullptr) return;
  const uint32_t words[2] = {value->words[0], 0};
  memcpy(result, words, sizeof words);
}

void Text(void* self, uint32_t, const uint32_t*, void* result) {
  if (const ScriptPortValue* value = SelfValue(self)) StoreTextResult(result, PortValueText(*value));
}

// Natives 7, 8 and 9 share the first payload word; 10 and 11 read the second and third.
constexpr BuiltNative kAnyNatives[] = {
    {0, &KindIs<kSignal, kSignal>},
    {1, &KindIs<kBool, kBool>},
    {2, &KindIs<kInt, kUnsigned>},
    {3, &KindIs<kFloat, kFloat>},
    {4, &KindIs<kVector, kPosition>},
    {5, &KindIs<kString, kString>},
    {6, &LowByte},
    {7, &PayloadWord<0>},
    {8, &PayloadWord<0>},
    {9, &PayloadWord<0>},
    {10, &PayloadWord<1>},
    {11, &PayloadWord<2>},
    {12, &PayloadReference},
    {13, &Text},
};

}  // namespace

ScriptPortValue& PortValueAt(uint8_t* value) { return *reinterpret_cast<ScriptPortValue*>(value); }
const ScriptPortValue& PortValueAt(const uint8_t* value) { return *reinterpret_cast<const ScriptPortValue*>(value); }

AGRCString* PortValueString(const ScriptPortValue& value) { return Ptr32<AGRCString>::FromWord(value.stringWord).Get(); }

const char* PortValueText(const ScriptPortValue& value) {
  const AGRCString* string = PortValueString(value);
  return string != nullptr && string->Text() != nullptr ? string->Text() : "";
}

void AnyNativeType::Construct(uint8_t* value, const void*) {
  if (value == nullptr) return;
  // Treats the bytes as raw memory and releases no string, so a live value has to go through
  // Destroy first.
  memset(value, 0, ValueSize());
  PortValueAt(value) = ScriptPortValue{};
}

void AnyNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  SetString(PortValueAt(value), nullptr);
  // The value ends as the bool false with string word 0, so a second Destroy releases nothing.
  PortValueAt(value) = ScriptPortValue{};
}

void AnyNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  const ScriptPortValue& from = PortValueAt(source);
  ScriptPortValue& to = PortValueAt(destination);
  // The string goes through SetString, not a plain word copy, so that each value holds its own
  // count.
  SetString(to, PortValueString(from));
  to.kind = from.kind;
  memcpy(to.words, from.words, sizeof to.words);
  to.spare = from.spare;
}

std::span<const BuiltNative> AnyNatives() { return kAnyNatives; }

}  // namespace zyn

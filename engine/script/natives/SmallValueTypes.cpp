/*
 * Supplies the construction, copying and script natives of values that are a few words long. A
 * descriptor's Construct lays the value out from its initialiser record, and the natives later
 * read those same bytes through the self pointer, so layout and natives must change together.
 * Natives take their arguments as 32-bit words; where an argument is another value, ScriptAddress
 * first turns the word into a pointer. The constant arrays near the end pair native numbers with
 * functions, and the span functions give them to the rest of the engine.
 */
#include "engine/script/natives/SmallValueTypes.h"

#include <cstring>

#include <cstdio>

#include "engine/core/text/EnumDescriptor.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"

namespace zyn {

namespace {

constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
constexpr uint32_t kIndexedForm = 1;

// Counts in words, so word 2 is read at byte 8. The record carries no length here, so a caller may
// ask only for words that its form holds.
uint32_t InitialWord(const void* initial, uint32_t word) {
  return LoadWord(static_cast<const uint8_t*>(initial) + 4 * word);
}

// Equality over the first `words` words; a missing argument leaves the result.
template <uint32_t words>
void WordsEqual(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr) StoreBoolResult(result, memcmp(self, other, 4 * words) == 0);
}

void FirstValue(void* self, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(LoadWord(static_cast<uint8_t*>(self))));
}

void SecondValue(void* self, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(LoadWord(static_cast<uint8_t*>(self) + 4)));
}

// No voice system plays lines yet: a vocal's voice has always ended.
void VoicePlaying(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }
void VoiceText(void*, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, ""); }

// Writes false when the other value's first word is non-zero; for a zero word or a missing
// argument the result keeps what the caller put there.
void TimelineCompare(void*, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr && LoadWord(other) != 0) StoreBoolResult(result, false);
}

// The same symbol id; the argument's symbol stays held by the argument for the comparison.
void SameSymbol(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (self == nullptr || other == nullptr) return;
  uint16_t mine = 0;
  uint16_t theirs = 0;
  memcpy(&mine, self, sizeof mine);
  memcpy(&theirs, other, sizeof theirs);
  StoreBoolResult(result, mine == theirs);
}

// A localized string value is a signed 16-bit string index (-1: none).
int16_t StringIndexOf(const void* value) {
  int16_t index = 0;
  // memcpy keeps the read valid at any alignment, and the signed type makes stored bits 0xFFFF
  // come back as -1, which stays -1 when widened for the script.
  memcpy(&index, value, sizeof index);
  return index;
}

void SameStringIndex(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (self != nullptr && other != nullptr) StoreBoolResult(result, StringIndexOf(self) == StringIndexOf(other));
}

void StringIndex(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreIntResult(result, StringIndexOf(self));
}

// The table's own texts for -1 and for indices outside it.
void LocalizedText(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreTextResult(result, GetLocalizedString(StringIndexOf(self)));
}

// An ammunition type is the integer that names it.
void AmmoTypeIs(void* self, uint32_t n, const uint32_t* a, void* result) {
  // The argument here is the integer itself, not the address of another value as in native 0.
  if (self != nullptr) StoreBoolResult(result, LoadWord(static_cast<const uint8_t*>(self)) == WordArgument(n, a, 0));
}

// The event types' names, built once on first use. No event type of the game's data is named
// yet, so every one prints its number.
const EnumDescriptor& EventTypeNames() {
  static const EnumDescriptor names = {"EnumEvent", nullptr};
  return names;
}

constexpr size_t kEventTypeTextSize = 96;

// A log print of the event type's name, "dtp::" before it; `end` ends the line.
void LogEventType(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  const int32_t type = static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(self)));
  char text[kEventTypeTextSize];
  // A type without a name falls to its number: type 12 prints "dtp::12". snprintf cuts a long name
  // to fit the buffer, terminator included.
  if (const char* name = EventTypeNames().NameOf(type, 0)) snprintf(text, sizeof text, "dtp::%s", name);
  else snprintf(text, sizeof text, "dtp::%i", type);
  AppendLogLine(text, BoolArgument(n, a, 0));
}

void AnswerNo(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }
void DoNothing(void*, uint32_t, const uint32_t*, void*) {}

constexpr BuiltNative kDamagePrimNatives[] = {{0, &WordsEqual<2>}};
constexpr BuiltNative kDamageModifierNatives[] = {{0, &WordsEqual<3>}};
constexpr BuiltNative kSymbolNatives[] = {{0, &SameSymbol}};
constexpr BuiltNative kLocalStringNatives[] = {{0, &SameStringIndex}, {1, &StringIndex}, {2, &LocalizedText}};
constexpr BuiltNative kUnlockableNatives[] = {{0, &FirstWordEqualsNative}, {1, &DoNothing}};
constexpr BuiltNative kAmmoTypeNatives[] = {{0, &FirstWordEqualsNative}, {1, &AmmoTypeIs}};
constexpr BuiltNative kEventTypeNatives[] = {{0, &FirstWordEqualsNative}, {1, &LogEventType}};
// Two words leave the owner out, so nodes held by different owners compare equal when both values
// match.
constexpr BuiltNative kWaypointNodeNatives[] = {{0, &WordsEqual<2>}, {1, &FirstValue}, {2, &SecondValue}};
// The third word and the voice reference take no part in equality.
constexpr BuiltNative kVocalNatives[] = {{0, &WordsEqual<2>}, {1, &VoicePlaying}, {2, &VoiceText}};
constexpr BuiltNative kColorTimelineNatives[] = {
    {0, &TimelineCompare}, {1, &AnswerNo},   {2, &DoNothing},  {3, &DoNothing}, {4, &DoNothing},
    {5, &DoNothing},       {6, &DoNothing},  {7, &AnswerNo},   {8, &DoNothing}, {9, &AnswerNo},
    {10, &DoNothing},      {11, &DoNothing}, {12, &DoNothing}, {13, &DoNothing}, {14, &AnswerNo},
};

}  // namespace

void DamagePrimNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  // Clearing first matters: the kind fills just one byte of its word, and native 0 compares that
  // whole word, so leftovers in the other three bytes would make equal values differ.
  memset(value, 0, ValueSize());
  uint32_t kind = 0;
  uint32_t index = kNoIndex;
  if (initialValue != nullptr) {
    // Form 1 puts the index ahead of the kind: {1, 7, 3} gives kind 3 and index 7, while {0, 3}
    // gives kind 3 and keeps the index at -1.
    const bool indexed = InitialWord(initialValue, 0) == kIndexedForm;
    kind = InitialWord(initialValue, indexed ? 2 : 1);
    if (indexed) index = InitialWord(initialValue, 1);
  }
  // Narrowed to the low byte, so 0x103 would be stored as 3.
  value[0] = static_cast<uint8_t>(kind);
  StoreWord(value + 4, index);
}

void DamageModifierNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  uint32_t words[3] = {0, 0, kNoIndex};
  if (initialValue != nullptr) {
    // {1, 7, 4, 5} becomes {4, 5, 7}, and {0, 4, 5} becomes {4, 5, -1}. The 12-byte copy below
    // sets the whole part that native 0 compares.
    const bool indexed = InitialWord(initialValue, 0) == kIndexedForm;
    words[0] = InitialWord(initialValue, indexed ? 2 : 1);
    words[1] = InitialWord(initialValue, indexed ? 3 : 2);
    if (indexed) words[2] = InitialWord(initialValue, 1);
  }
  memcpy(value, words, sizeof words);
}

void WaypointNodeNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  StoreWord(value, initialValue != nullptr ? InitialWord(initialValue, 0) : kNoIndex);
  StoreWord(value + 4, initialValue != nullptr ? InitialWord(initialValue, 1) : kNoIndex);
  if (initialValue == nullptr) StoreWord(value + 8, 0);
}

void WaypointNodeNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Eight bytes cover the two values and stop before the owner word, so the destination keeps its
  // own owner; copying ValueSize() bytes would overwrite it.
  if (destination != nullptr && source != nullptr && destination != source) memmove(destination, source, 8);
}

void VocalNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  memset(value, 0, ValueSize());
  // The 12 bytes are the three initialiser words; what follows them stays zero from the clear
  // above, which means no voice.
  if (initialValue != nullptr) memcpy(value, initialValue, 12);
}

std::span<const BuiltNative> DamagePrimNatives() { return kDamagePrimNatives; }
std::span<const BuiltNative> DamageModifierNatives() { return kDamageModifierNatives; }
std::span<const BuiltNative> SymbolNatives() { return kSymbolNatives; }
std::span<const BuiltNative> LocalStringNatives() { return kLocalStringNatives; }
std::span<const BuiltNative> UnlockableNatives() { return kUnlockableNatives; }
std::span<const BuiltNative> AmmoTypeNatives() { return kAmmoTypeNatives; }
std::span<const BuiltNative> EventTypeNatives() { return kEventTypeNatives; }
std::span<const BuiltNative> WaypointNodeNatives() { return kWaypointNodeNatives; }
std::span<const BuiltNative> VocalNatives() { return kVocalNatives; }
std::span<const BuiltNative> ColorTimelineNatives() { return kColorTimelineNatives; }

}  // namespace zyn

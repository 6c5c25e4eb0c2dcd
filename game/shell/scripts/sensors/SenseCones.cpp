/*
 * Gives sense-cone values deep-copy behaviour, with each value owning a name block and an entries
 * block on the script heap. Construct and Assign both fill a value through CopyCones, which
 * overwrites the words without freeing anything, so Assign has to call ClearCones first.
 */
#include "game/shell/scripts/sensors/SenseCones.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

namespace {

// The value's words, and those of the set an initial value names: name, count, entries.
constexpr uint32_t kConesNameAt = 0;
constexpr uint32_t kConesCountAt = 4;
constexpr uint32_t kConesEntriesAt = 8;
constexpr uint32_t kConesSetWords = 3;
// Sets larger than this are taken as broken data.
constexpr uint32_t kMaxSenseCones = 4096;

void ClearCones(uint8_t* value) {
  ScriptFree(const_cast<uint8_t*>(ScriptAddress(LoadWord(value + kConesNameAt))));
  ScriptFree(const_cast<uint8_t*>(ScriptAddress(LoadWord(value + kConesEntriesAt))));
  // Zeroed so that the freed blocks can't be reached, or freed again, through this value.
  memset(value, 0, kConesSetWords * sizeof(uint32_t));
}

// Copies a set (name, count, entries words) into the value, which holds nothing.
void CopyCones(uint8_t* value, const uint8_t* set) {
  memset(value, 0, kConesSetWords * sizeof(uint32_t));
  if (set == nullptr) return;
  if (const uint8_t* name = ScriptAddress(LoadWord(set + kConesNameAt))) {
    const size_t length = strlen(reinterpret_cast<const char*>(name));
    if (auto* copy = static_cast<char*>(ScriptAlloc(length + 1))) {
      // The extra byte carries the terminating zero across.
      memcpy(copy, name, length + 1);
      StoreWord(value + kConesNameAt, Ptr32<char>(copy).Word());
    }
  }
  const uint32_t count = LoadWord(set + kConesCountAt);
  const uint8_t* entries = ScriptAddress(LoadWord(set + kConesEntriesAt));
  // A count of 0, a count above 4096 or missing entries leaves a value with just its name and a
  // count of 0.
  if (count == 0 || count > kMaxSenseCones || entries == nullptr) return;
  // Three cones take 3 * 5 * 4 = 60 bytes.
  const size_t bytes = static_cast<size_t>(count) * kSenseConeEntryWords * sizeof(uint32_t);
  auto* copy = static_cast<uint8_t*>(ScriptAlloc(bytes));
  if (copy == nullptr) return;
  memcpy(copy, entries, bytes);
  // Stored only once the array exists, so a non-zero count implies an entries block.
  StoreWord(value + kConesCountAt, count);
  StoreWord(value + kConesEntriesAt, Ptr32<uint8_t>(copy).Word());
}

}  // namespace

void SenseConesNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  // The initial value holds the address of a set, one step further away than the source of Assign,
  // which is itself the three words.
  const uint8_t* set =
      initialValue != nullptr ? ScriptAddress(LoadWord(static_cast<const uint8_t*>(initialValue))) : nullptr;
  CopyCones(value, set);
}

void SenseConesNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) ClearCones(value);
}

void SenseConesNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Clearing a value assigned to itself would destroy the source before it was copied.
  if (destination == nullptr || destination == source) return;
  ClearCones(destination);
  CopyCones(destination, source);
}

}  // namespace zyn

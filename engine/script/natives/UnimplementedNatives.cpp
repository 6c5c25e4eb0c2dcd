/*
 * Gives each native of the type table its own pair of thunks, made at compile time from its index.
 * When one is called, the index leads through the slot table to a row and position, which name the
 * native in the log and find its method record for the result type. The slot table is built on
 * first use and then only read, while the reported bits change with each first call and with
 * ForgetUnimplementedNativeReports.
 */
#include "engine/script/natives/UnimplementedNatives.h"

#include <array>
#include <bitset>
#include <cstring>
#include <utility>

#include "engine/core/log/Log.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeTypeTable.h"

namespace zyn {

namespace {

struct NativeSlot {
  uint16_t row;
  uint16_t position;
};

// Flattens rows and positions into one numbering. If the first two rows hold 3 and 2 natives,
// firstOfRow begins 0, 3, 5 and index 4 is the second native of row 1. The extra last entry holds
// the total, so a row's end is the next row's start.
struct NativeSlotTable {
  std::array<NativeSlot, kNativeMethodCount> slots{};
  std::array<uint32_t, kNativeTypeCount + 1> firstOfRow{};
  NativeSlotTable() {
    uint32_t next = 0;
    const auto rows = NativeTypeRows();
    for (uint32_t row = 0; row < rows.size(); ++row) {
      firstOfRow[row] = next;
      uint16_t positions[kMaxNativesPerType];
      const uint32_t count = NativePositions(rows[row], positions);
      // The second test keeps writes inside slots should the rows list more natives than
      // kNativeMethodCount.
      for (uint32_t i = 0; i < count && next < kNativeMethodCount; ++i)
        slots[next++] = NativeSlot{static_cast<uint16_t>(row), positions[i]};
    }
    firstOfRow[rows.size()] = next;
  }
};

const NativeSlotTable& Slots() {
  static const NativeSlotTable table;
  return table;
}

std::bitset<kNativeMethodCount>& Reported() {
  static std::bitset<kNativeMethodCount> reported;
  return reported;
}

// The method the native stands for, when its type is registered and bound.
const MethodRecord* BoundMethod(const NativeSlot& slot) {
  const NativeTypeRow& row = NativeTypeRows()[slot.row];
  const NativeScriptType* descriptor = GetScriptRegistry().FindNativeType(row.packagePath, row.typeName);
  if (descriptor == nullptr || descriptor->BoundType() == nullptr || descriptor->BoundType()->Record() == nullptr)
    return nullptr;
  const TypeRecord& record = descriptor->BoundType()->View();
  // The table's position may lie beyond the bound record's method list, so it is checked before
  // indexing.
  return slot.position < record.methods.Count() ? &record.methods[slot.position] : nullptr;
}

// Only the log line is limited to the first call; the result is reset on each one. Without a
// result, or while the type is unbound, nothing further is touched.
void ReportUnimplemented(uint32_t index, void* result) {
  const NativeSlot slot = Slots().slots[index];
  if (!Reported().test(index)) {
    Reported().set(index);
    Log("[Script] unimplemented native %s.%u", NativeTypeRows()[slot.row].typeName, slot.position);
  }
  const MethodRecord* method = result != nullptr ? BoundMethod(slot) : nullptr;
  if (method == nullptr || method->signature.Get() == nullptr) return;
  const TypeDescriptor& type = method->signature->result;
  auto* storage = static_cast<uint8_t*>(result);
  // The result already holds a value, so it is destroyed before its bytes are cleared; clearing
  // first would lose whatever it owns. Construction then starts from zeroed storage.
  DestroyValue(type, storage);
  memset(storage, 0, ValueSize(type));
  ConstructValue(type, storage);
}

template <size_t I>
void UnimplementedPlain(void*, uint32_t, const uint32_t*, void* result) {
  ReportUnimplemented(I, result);
}

template <size_t I>
ScriptSequence* UnimplementedLatent(void*, uint32_t, const uint32_t*) {
  ReportUnimplemented(I, nullptr);
  return nullptr;
}

// Expands the index pack into one function address per native, so entry 5 is
// UnimplementedPlain<5>.
template <size_t... I>
constexpr std::array<NativeThunk, sizeof...(I)> PlainThunks(std::index_sequence<I...>) {
  return {&UnimplementedPlain<I>...};
}

template <size_t... I>
constexpr std::array<LatentThunk, sizeof...(I)> LatentThunks(std::index_sequence<I...>) {
  return {&UnimplementedLatent<I>...};
}

constexpr auto kPlainThunks = PlainThunks(std::make_index_sequence<kNativeMethodCount>());
constexpr auto kLatentThunks = LatentThunks(std::make_index_sequence<kNativeMethodCount>());

}  // namespace

NativeThunk UnimplementedNativeThunk(uint32_t index) {
  return index < kNativeMethodCount ? kPlainThunks[index] : nullptr;
}

LatentThunk UnimplementedLatentThunk(uint32_t index) {
  return index < kNativeMethodCount ? kLatentThunks[index] : nullptr;
}

// A row equal to kNativeTypeCount is accepted and gives the end of the last row.
uint32_t FirstNativeIndex(uint32_t row) { return row <= kNativeTypeCount ? Slots().firstOfRow[row] : kNativeMethodCount; }

void ForgetUnimplementedNativeReports() { Reported().reset(); }

}  // namespace zyn

/*
 * Lets scripts start leaderboard reads and look at the rows that come back. A started read carries
 * the value's reader; on delivery the reader swaps the stored result and raises the owner's event,
 * after which the natives count rows, fill an array with entry values or open a user's page. An
 * entry value is just a row's address, so the shared list of kept results decides whether it may
 * still be read. Results must therefore enter through Keep and leave through Close.
 */
#include "engine/script/natives/online/LeaderboardNatives.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "engine/script/natives/online/OnlineLayer.h"
#include "engine/script/natives/online/ScriptRankingServices.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

namespace {

/// Room for the "%d" of any 32-bit integer.
constexpr size_t kNumberTextSize = 16;

void Write(void* value, const LeaderboardsValue& fields) { std::memcpy(value, &fields, sizeof fields); }

ScriptLeaderboardResult* ResultOf(const LeaderboardsValue& fields) {
  return Ptr32<ScriptLeaderboardResult>::FromWord(fields.result).Get();
}

/// The results some value keeps: an entry value's row is read only while its result is here.
std::vector<const ScriptLeaderboardResult*>& KeptResults() {
  static std::vector<const ScriptLeaderboardResult*> kept;
  return kept;
}

void Keep(const ScriptLeaderboardResult* result) { KeptResults().push_back(result); }

// Takes the result off the list before freeing it, so entries that still hold its row addresses
// find no match and read as no row. Null, the state before a first result, is accepted.
void Close(ScriptLeaderboardResult* result) {
  if (result == nullptr) return;
  std::vector<const ScriptLeaderboardResult*>& kept = KeptResults();
  kept.erase(std::remove(kept.begin(), kept.end(), result), kept.end());
  delete result;
}

/// The row an entry value names while a kept result holds it; null otherwise. The word is
/// compared as an address first: one left from a closed result may point anywhere, even into
/// the middle of a row of a newer result.
const ScriptLeaderboardRow* RowOf(const void* entry) {
  if (entry == nullptr) return nullptr;
  // A Ptr32 word is the address itself.
  const uintptr_t address = LoadWord(static_cast<const uint8_t*>(entry));
  if (address == 0) return nullptr;
  for (const ScriptLeaderboardResult* result : KeptResults()) {
    const std::vector<ScriptLeaderboardRow>& rows = result->rows;
    const auto first = reinterpret_cast<uintptr_t>(rows.data());
    // This wraps to a huge number when the address lies below the rows, which the first test on
    // the next line rules out. An offset of two row sizes gives row 2; two and a half fails the
    // remainder test.
    const uintptr_t offset = address - first;
    if (address >= first && offset < rows.size() * sizeof(ScriptLeaderboardRow) && offset % sizeof(ScriptLeaderboardRow) == 0)
      return &rows[offset / sizeof(ScriptLeaderboardRow)];
  }
  return nullptr;
}

/// The callback a value's reads deliver to: it keeps the new result in place of the last
/// and tells the owner how many rows it has.
class LeaderboardReader final : public ScriptLeaderboardListener {
 public:
  // The raw address is kept for later deliveries, so the value must stay where it was constructed
  // while the reader lives.
  explicit LeaderboardReader(uint8_t* value) : value_(value) {}

  void OnLeaderboardResult(std::unique_ptr<ScriptLeaderboardResult> result) override {
    LeaderboardsValue fields = ReadLeaderboardsValue(value_);
    Close(ResultOf(fields));
    // Counted while the pointer still owns the result; -1 reports a read that brought none, 0 one
    // that brought no rows.
    const int32_t rows = result != nullptr ? static_cast<int32_t>(result->rows.size()) : -1;
    // The address is taken before release() empties the pointer; from then on the value owns the
    // result and Close frees it.
    fields.result = Ptr32<ScriptLeaderboardResult>(result.get()).Word();
    if (result != nullptr) Keep(result.release());
    // Stored before the event is raised, so a handler that asks this value for its rows gets the
    // new result and not the freed one.
    Write(value_, fields);
    const uint32_t word = static_cast<uint32_t>(rows);
    RaiseGameEvent(Ptr32<ScriptObject>::FromWord(fields.owner).Get(), kLeaderboardResultEvent, 1, &word);
  }

 private:
  uint8_t* value_;
};

LeaderboardReader* ReaderOf(const LeaderboardsValue& fields) {
  return Ptr32<LeaderboardReader>::FromWord(fields.reader).Get();
}

// 0 and 1: a read for the signed-in user.
void StartRead(void* self, uint32_t n, const uint32_t* a, void* result) {
  LeaderboardReader* reader = self != nullptr ? ReaderOf(ReadLeaderboardsValue(self)) : nullptr;
  ScriptOnlineLayer& online = GetScriptOnlineLayer();
  int32_t started = ScriptRankingServices::kReadNotStarted;
  // Only a layer that exists and reports no sign-in blocks the read; with no layer at all the
  // request still goes to the ranking services.
  if (reader != nullptr && !(online.Exists() && !online.IsSignedIn())) {
    const ScriptLeaderboardQuery query{IntArgument(n, a, 0), IntArgument(n, a, 1), IntArgument(n, a, 2),
                                       IntArgument(n, a, 3)};
    started = GetScriptRankingServices().StartLeaderboardRead(query, *reader);
  }
  StoreIntResult(result, started);
}

const ScriptLeaderboardResult* KeptResultOf(const void* self) {
  return self != nullptr ? ResultOf(ReadLeaderboardsValue(self)) : nullptr;
}

// 2: the last result's rows; -1 before one.
void RowCount(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptLeaderboardResult* kept = KeptResultOf(self);
  StoreIntResult(result, kept != nullptr ? static_cast<int32_t>(kept->rows.size()) : -1);
}

// 3: the last result succeeded.
void Succeeded(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptLeaderboardResult* kept = KeptResultOf(self);
  StoreBoolResult(result, kept != nullptr && kept->succeeded);
}

/// Entry values go only into an array of entry values.
bool HoldsEntries(const ScriptDynArrayImpl& array) {
  const TypeDescriptor& element = array.ElementType();
  const ScriptType* type = element.Kind() == ValueKind::kNativeValue ? element.ReferencedType() : nullptr;
  // Without the null test, an element type lacking a native type would match a lookup that gave
  // null.
  return type != nullptr && type->NativeType() != nullptr &&
         type->NativeType() == GetScriptRegistry().FindNativeType(kGameScriptPackage, "leaderboardentry");
}

// 4: appends an entry value per row of the last result, in order.
void AppendEntries(void* self, uint32_t n, const uint32_t* a, void* result) {
  const ScriptLeaderboardResult* kept = KeptResultOf(self);
  ScriptDynArrayImpl* array = ObjectOf<ScriptDynArrayImpl>(WordArgument(n, a, 0));
  int32_t appended = 0;
  if (kept != nullptr && array != nullptr) {
    if (HoldsEntries(*array)) {
      for (const ScriptLeaderboardRow& row : kept->rows) {
        // The entry stores the address of the row inside the kept result, not a copy, so the row
        // vector must not change while the result is kept.
        const uint32_t word = Ptr32<const ScriptLeaderboardRow>(&row).Word();
        array->PushBack(reinterpret_cast<const uint8_t*>(&word));
        ++appended;
      }
    } else {
      Log("[Script] leaderboard entries not appended: the array does not hold leaderboard entries");
    }
  }
  StoreIntResult(result, appended);
}

// 5: the store overlay's page of a row's user.
void OpenUserPage(void* self, uint32_t n, const uint32_t* a, void*) {
  const ScriptLeaderboardResult* kept = KeptResultOf(self);
  if (kept == nullptr) return;
  const int32_t index = IntArgument(n, a, 0);
  // Rows count from 0: with 3 rows, 0 to 2 pass and 3 is logged and refused.
  if (index < 0 || static_cast<size_t>(index) >= kept->rows.size()) {
    Log("[Script] leaderboard entry %d refused: the result has %zu entries", index, kept->rows.size());
    return;
  }
  GetScriptRankingServices().OpenUserPage(kept->rows[static_cast<size_t>(index)].userId);
}

void StoreNumberText(void* result, int32_t number) {
  char text[kNumberTextSize];
  // The longest text, -2147483648, takes 11 characters and a terminator, 12 of the 16 bytes.
  std::snprintf(text, sizeof text, "%" PRId32, number);
  StoreTextResult(result, text);
}

// Entry 0 to 2: the rank, the score's low 32 bits, the player's name; "" for no row.
void EntryRank(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptLeaderboardRow* row = RowOf(self);
  if (row != nullptr) StoreNumberText(result, row->rank);
  else StoreTextResult(result, "");
}
void EntryScore(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptLeaderboardRow* row = RowOf(self);
  // A score of 4294967295 prints as -1, and 4294967301 as 5, because the upper half is dropped and
  // the rest read as signed.
  if (row != nullptr) StoreNumberText(result, static_cast<int32_t>(static_cast<uint32_t>(row->score)));
  else StoreTextResult(result, "");
}
void EntryName(void* self, uint32_t, const uint32_t*, void* result) {
  const ScriptLeaderboardRow* row = RowOf(self);
  StoreTextResult(result, row != nullptr ? row->playerName.c_str() : "");
}

constexpr BuiltNative kLeaderboardsNatives[] = {{0, &StartRead},     {1, &StartRead},     {2, &RowCount},
                                                {3, &Succeeded},     {4, &AppendEntries}, {5, &OpenUserPage}};
constexpr BuiltNative kEntryNatives[] = {{0, &EntryRank}, {1, &EntryScore}, {2, &EntryName}};

}  // namespace

LeaderboardsValue ReadLeaderboardsValue(const void* value) {
  LeaderboardsValue fields;
  // A byte copy asks no alignment of the value; a null one leaves the fields at 0, read elsewhere
  // as no reader, result or owner.
  if (value != nullptr) std::memcpy(&fields, value, sizeof fields);
  return fields;
}

void LeaderboardsNativeType::Construct(uint8_t* value, const void*) {
  if (value == nullptr) return;
  LeaderboardsValue fields;
  fields.reader = Ptr32<LeaderboardReader>(new LeaderboardReader(value)).Word();
  Write(value, fields);
}

void LeaderboardsNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  const LeaderboardsValue fields = ReadLeaderboardsValue(value);
  if (LeaderboardReader* reader = ReaderOf(fields)) {
    // Cancelled first, since a delivery after the delete would call into freed memory.
    GetScriptRankingServices().CancelLeaderboardReads(*reader);
    delete reader;
  }
  Close(ResultOf(fields));
  // Zeroed words make a repeated Destroy find nothing left to free.
  Write(value, LeaderboardsValue{});
}

// Copied words would leave two values owning one reader and one result, and each would free them.
void LeaderboardsNativeType::Assign(uint8_t*, const uint8_t*) {}

void LeaderboardsNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // A null owner fails the cast too, so the owner recorded earlier stays.
  if (value == nullptr || dynamic_cast<NsGameBase*>(owner) == nullptr) return;
  LeaderboardsValue fields = ReadLeaderboardsValue(value);
  fields.owner = Ptr32<ScriptObject>(owner).Word();
  Write(value, fields);
}

std::span<const BuiltNative> LeaderboardsNatives() { return kLeaderboardsNatives; }
std::span<const BuiltNative> LeaderboardEntryNatives() { return kEntryNatives; }

}  // namespace zyn

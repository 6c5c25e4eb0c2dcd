/*
 * Keeps one table from method position to state-handler row for the game base. Recording fills it
 * from the bound type, forgetting resets it, and raising looks up the row and hands it to
 * RunEventRow. The table is shared by all callers, so it holds the rows of one game base at a
 * time.
 */
#include "engine/script/natives/events/GameEvents.h"

#include <array>

#include "engine/script/types/ScriptRecords.h"
#include "engine/script/natives/events/EventRows.h"

namespace zyn {

namespace {

constexpr uint32_t kFirstEventMethod = 43;
constexpr uint32_t kLastEventMethodOfFirstBlock = 65;
constexpr uint32_t kFirstEventMethodOfSecondBlock = 91;

bool IsEventMethod(uint32_t method) {
  return (method >= kFirstEventMethod && method <= kLastEventMethodOfFirstBlock) ||
         (method >= kFirstEventMethodOfSecondBlock && method < kGameEventMethodLimit);
}

std::array<int32_t, kGameEventMethodLimit>& GameHandlers() {
  static std::array<int32_t, kGameEventMethodLimit> handlers = [] {
    std::array<int32_t, kGameEventMethodLimit> none{};
    // Zeroed entries would read as row 0, so each starts as kNoEventRow instead.
    none.fill(kNoEventRow);
    return none;
  }();
  return handlers;
}

}  // namespace

void RecordGameEventHandlers(const TypeRecord& gameBase) {
  // Clearing first leaves no old rows behind when the new base has fewer methods.
  ForgetGameEventHandlers();
  for (uint32_t method = 0; method < kGameEventMethodLimit && method < gameBase.methods.Count(); ++method) {
    if (IsEventMethod(method)) GameHandlers()[method] = EventRowOf(gameBase, method);
  }
}

void ForgetGameEventHandlers() { GameHandlers().fill(kNoEventRow); }

bool HasGameEventHandler(uint32_t method) {
  return method < kGameEventMethodLimit && GameHandlers()[method] != kNoEventRow;
}

void RaiseGameEvent(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments) {
  if (method < kGameEventMethodLimit) RunEventRow(object, GameHandlers()[method], argumentCount, arguments);
}

}  // namespace zyn

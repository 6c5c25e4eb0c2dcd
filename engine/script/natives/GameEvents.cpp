/*
 * Maps method numbers of the game's base type to handler numbers, then raises events on script
 * objects through that map. Recording replaces the whole map, and an event whose entry is -1 is
 * dropped silently. The map is shared by all objects, but the method to call is looked up on the
 * object at each raise.
 */
#include "engine/script/natives/GameEvents.h"

#include <array>

#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptRecords.h"

namespace zyn {

namespace {

constexpr int32_t kNoGameHandler = -1;
constexpr uint32_t kFirstEventMethod = 43;
constexpr uint32_t kLastEventMethodOfFirstBlock = 65;
constexpr uint32_t kFirstEventMethodOfSecondBlock = 91;

// Methods 43 to 65 and those from 91 up to the limit count; 66 to 90 are refused even when they
// have a signature.
bool IsEventMethod(uint32_t method) {
  return (method >= kFirstEventMethod && method <= kLastEventMethodOfFirstBlock) ||
         (method >= kFirstEventMethodOfSecondBlock && method < kGameEventMethodLimit);
}

std::array<int32_t, kGameEventMethodLimit>& GameHandlers() {
  static std::array<int32_t, kGameEventMethodLimit> handlers = [] {
    // Braces alone would leave zeros, and 0 is a usable handler number, so the array is filled
    // with -1 before its first use.
    std::array<int32_t, kGameEventMethodLimit> none{};
    none.fill(kNoGameHandler);
    return none;
  }();
  return handlers;
}

}  // namespace

void RecordGameEventHandlers(const TypeRecord& gameBase) {
  // Clearing first matters when the new type has fewer methods: entries past its end would
  // otherwise keep the old numbers.
  ForgetGameEventHandlers();
  for (uint32_t method = 0; method < kGameEventMethodLimit && method < gameBase.methods.Count(); ++method) {
    if (!IsEventMethod(method) || gameBase.methods[method].signature.Get() == nullptr) continue;
    GameHandlers()[method] = gameBase.methods[method].signature->handlerIndex;
  }
}

void ForgetGameEventHandlers() { GameHandlers().fill(kNoGameHandler); }

bool HasGameEventHandler(uint32_t method) {
  // The range test comes first and guards the array read, here and in RaiseGameEvent, which
  // indexes only after this has passed.
  return method < kGameEventMethodLimit && GameHandlers()[method] != kNoGameHandler;
}

void RaiseGameEvent(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments) {
  if (object == nullptr || !HasGameEventHandler(method) || object->Members() == nullptr) return;
  const MethodRecord* handler = object->GetStateHandler(static_cast<uint32_t>(GameHandlers()[method]));
  if (handler != nullptr) object->CallMethod(handler, argumentCount, arguments, nullptr);
}

}  // namespace zyn

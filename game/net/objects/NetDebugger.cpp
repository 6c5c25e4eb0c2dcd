/*
 * Tallies the kit's operations while they run, and keeps assertion ignore counts and a bounded
 * debug text writer beside them. Once AttachToKit has registered the callback, OnOperation reduces
 * an operation to an object key, a kind, a station index and a method id. CountOperation stores
 * these in the table that FindOperationStats reads. Destroying the debugger detaches the callback.
 */
#include "game/net/objects/NetDebugger.h"

#include <cstdarg>
#include <cstdio>

#include "net/objects/DOCore.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Station.h"

namespace zyn {
namespace {

constexpr uint32_t kNoStation = 0xFFFFFFFFu;

// The station's place among the session's stations in their iteration order; kNoStation when
// the handle names no station (the typed reference records the kit's error).
uint32_t StationIndex(Corvane::DOHandle station) {
  if (!Corvane::RefTemplate<Corvane::Station>(station).IsValid()) return kNoStation;
  auto* filter = new Corvane::IsAKindOfDOFilter(Corvane::Station::kClassId);
  uint32_t index = 0;
  bool found = false;
  {
    // The inner scope destroys the iterator before the filter it uses is released.
    Corvane::DOIterator it(true, true);
    it.SetFilter(filter);
    it.Rewind();
    for (; !it.IsAtEnd() && !found; it.Advance()) {
      if (it.GetCurrentHandle() == station) {
        found = true;
      } else {
        // The third station visited gets index 2. The index is worked out anew on each call and is
        // a place in the iteration, not a lasting identity.
        ++index;
      }
    }
  }
  filter->Release();
  return found ? index : kNoStation;
}

}  // namespace

int AppendNetDebugText(NetDebugText& text, const char* format, ...) {
  if (text.IsFull()) return -1;
  // With count 4090 the room is 6: five characters and the terminator fit, while six characters
  // are refused.
  const size_t room = static_cast<size_t>(NetDebugText::kCapacity - text.count);
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(text.chars + text.count, room, format, arguments);
  va_end(arguments);
  // vsnprintf always terminates; text that needed the last byte or more did not fit.
  if (written < 0 || static_cast<size_t>(written) >= room) {
    // Cuts off the partial text, so the buffer still ends after the last append that fitted. From
    // here count marks the buffer as full and is no longer the text's length, until Clear resets
    // it.
    text.chars[text.count] = '\0';
    text.count = NetDebugText::kCapacity;
    return -1;
  }
  text.count += written;
  return written;
}

void NetDebugger::NetOperationCallback::OnOperation(Corvane::Operation& operation) {
  auto* objectOperation = dynamic_cast<Corvane::DOOperation*>(&operation);
  Corvane::DuplicatedObject* target = objectOperation != nullptr ? objectOperation->GetTarget() : nullptr;
  const uint32_t objectKey = target != nullptr ? target->PeekHandle().GetValue() : 0;
  if (objectKey == 0) return;
  // An operation of no other station runs on behalf of this one.
  Corvane::DOHandle station = operation.GetOrigin();
  if (station.GetValue() == 0) station = Corvane::DOCore::GetLocalStation();
  const uint32_t stationIndex = StationIndex(station);
  if (stationIndex == kNoStation || stationIndex >= kCountedStations) return;
  // The cast relies on the kind id alone, so kKindCallMethod must stay equal to the kit's id for
  // remote calls.
  const uint16_t methodId =
      operation.GetID() == kKindCallMethod ? static_cast<Corvane::CallMethodOperation&>(operation).GetMethodID() : 0;
  debugger_.CountOperation(objectKey, operation.GetID(), stationIndex, methodId);
}

NetDebugger::~NetDebugger() { DetachFromKit(); }

void NetDebugger::AttachToKit() {
  Corvane::OperationRegistry* registry = Corvane::OperationRegistry::GetInstance();
  if (registry == nullptr || registry == registry_) return;
  // Here registry_ is null or a registry no longer in force, so this only forgets the old one.
  DetachFromKit();
  registry->RegisterOperationCallback(&callback_);
  registry_ = registry;
}

void NetDebugger::DetachFromKit() {
  // A registry that is no longer in force went with its kit, and its list with it.
  if (registry_ != nullptr && registry_ == Corvane::OperationRegistry::GetInstance()) {
    registry_->UnregisterOperationCallback(&callback_);
  }
  registry_ = nullptr;
}

void NetDebugger::CountOperation(uint32_t objectKey, uint32_t kind, uint32_t stationIndex, uint16_t methodId) {
  // The entry is added before the range check, so an object seen only with a kind of 20 or more
  // still has an entry, with zero counts.
  OperationStats& stats = operationStats_[objectKey];
  if (kind >= kCountedKinds || stationIndex >= kCountedStations) return;
  // Kinds stay below 20, so the shift fits the 32-bit mask; kind 7 sets 0x80.
  stats.mask |= 1u << kind;
  ++stats.counts[kind][stationIndex];
  if (kind == kKindCallMethod) ++stats.methodCalls[methodId];
}

const NetDebugger::OperationStats* NetDebugger::FindOperationStats(uint32_t objectKey) const {
  auto it = operationStats_.find(objectKey);
  return it != operationStats_.end() ? &it->second : nullptr;
}

void NetDebugger::IgnoreAssertOneTime(uint32_t assertId) {
  auto [entry, inserted] = assertTable_.emplace(assertId, 1);
  // Adding one to the forever mark of -1 would give 0, the same answer as for an absent assertion.
  if (!inserted && entry->second != kIgnoredForever) ++entry->second;
}

void NetDebugger::IgnoreAssertForever(uint32_t assertId) { assertTable_[assertId] = kIgnoredForever; }

int32_t NetDebugger::GetAssertIgnoreCount(uint32_t assertId) const {
  auto it = assertTable_.find(assertId);
  return it != assertTable_.end() ? it->second : 0;
}

}  // namespace zyn

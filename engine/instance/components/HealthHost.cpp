/*
 * Provides the fallback behind the health host slot, so callers get a usable host through one
 * accessor. Events need an event manager, and named values need a valid symbol and a table; when
 * one is absent the call ends quietly, with nothing to tell the caller.
 */
#include "engine/instance/components/HealthHost.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableTable.h"

namespace zyn {

namespace {

class LeastHealthHost final : public HealthHost {
 public:
  void SendEvent(Instance& owner, EventId id, const void* payload, uint32_t size) override {
    EventManager* events = GetEventManager();
    if (events == nullptr) return;
    // A null payload picks the call without one, and size is then ignored.
    if (payload == nullptr) {
      events->SendWithoutPayload(id, &owner, 0);
    } else {
      events->Send(id, &owner, static_cast<int32_t>(size), payload, 0);
    }
  }
  void WriteNamedValue(Instance& owner, const char* name, const VariableSlot& value) override {
    Symbol symbol;
    Symbol::FromName(symbol, name, true);
    // Id 0 gives no key to store under, so the write stops before a table is looked up or made.
    if (symbol.Id() == 0) return;
    uint32_t words[2];
    VariableOwners& owners = VariableOwnersSlot().Get();
    owners.OwnerWordsOf(owner, words);
    if (VariableTable* table = owners.FindTable(words, true)) table->FindOrAdd(symbol) = value;
  }
  void ScriptHealthHook(Instance& /*owner*/, int32_t /*delta*/) override {}
  void OnRegenerationStart(Instance& /*player*/, const DamageInfo& /*lastDamage*/) override {}
  void SetAttachedSegmentBit(Instance& /*owner*/, int32_t /*segment*/, bool /*on*/) override {}
};

}  // namespace

ServiceSlot<HealthHost>& HealthHostSlot() {
  static LeastHealthHost least;
  static ServiceSlot<HealthHost> slot(least);
  return slot;
}

}  // namespace zyn

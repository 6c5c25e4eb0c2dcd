/*
 * Supplies the health host that is in force until another is installed. Events go to the event
 * manager, and named values live in a variable table found through the owner's words; the
 * remaining hooks do nothing, so components can call them unconditionally.
 */
#include "engine/instance/components/health/HealthHost.h"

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
    // Without an event manager the event is dropped silently.
    if (events == nullptr) return;
    // The null test decides the call, so a size passed with a null payload is ignored.
    if (payload == nullptr) {
      events->SendWithoutPayload(id, &owner, 0);
    } else {
      events->Send(id, &owner, static_cast<int32_t>(size), payload, 0);
    }
  }
  // Passes true to both lookups, where ReadNamedValue passes false: a write may make the owner's
  // table, a read must not. An existing value is overwritten, and a name without a symbol or an
  // owner without a table makes the write a silent no-op.
  void WriteNamedValue(Instance& owner, const char* name, const VariableSlot& value) override {
    Symbol symbol;
    Symbol::FromName(symbol, name, true);
    if (symbol.Id() == 0) return;
    uint32_t words[2];
    VariableOwners& owners = VariableOwnersSlot().Get();
    owners.OwnerWordsOf(owner, words);
    if (VariableTable* table = owners.FindTable(words, true)) table->FindOrAdd(symbol) = value;
  }
  // An unknown name, a missing table and a missing entry all give integer 0, so a caller cannot
  // tell them from a stored 0. The slot is returned by value, so later changes to the table do not
  // reach the caller.
  VariableSlot ReadNamedValue(Instance& owner, const char* name) override {
    Symbol symbol;
    Symbol::FromName(symbol, name, false);
    if (symbol.Id() == 0) return VariableSlot::Int(0);
    uint32_t words[2];
    VariableOwners& owners = VariableOwnersSlot().Get();
    owners.OwnerWordsOf(owner, words);
    VariableTable* table = owners.FindTable(words, false);
    const VariableSlot* slot = table != nullptr ? table->Find(symbol) : nullptr;
    return slot != nullptr ? *slot : VariableSlot::Int(0);
  }
  void ScriptHealthHook(Instance& /*owner*/, int32_t /*delta*/) override {}
  void ScriptArmourHook(Instance& /*owner*/, bool /*destroyed*/) override {}
  void ScriptDamageHook(Instance* /*attacker*/, Instance& /*victim*/, int32_t /*amount*/, int32_t /*type*/) override {}
  void ScriptDeathHook(Instance& /*owner*/) override {}
  void OnRegenerationStart(Instance& /*player*/, const DamageInfo& /*lastDamage*/) override {}
  void SetAttachedSegmentBit(Instance& /*owner*/, int32_t /*segment*/, bool /*on*/) override {}
  void ShowPlayerMarker(Instance& /*owner*/, int32_t /*state*/) override {}
};

}  // namespace

ServiceSlot<HealthHost>& HealthHostSlot() {
  static LeastHealthHost least;
  static ServiceSlot<HealthHost> slot(least);
  return slot;
}

}  // namespace zyn

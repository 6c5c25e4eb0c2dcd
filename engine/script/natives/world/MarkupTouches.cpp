#include "engine/script/natives/world/MarkupTouches.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/events/ScriptDispatcherManager.h"
#include "engine/script/natives/world/UnitEvents.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"

namespace zyn {

namespace {

// The owner events of an instance script object for a markup touched and released.
constexpr uint32_t kInstanceMarkupTouched = 87;
constexpr uint32_t kInstanceMarkupReleased = 88;
// Where a markup value's initialiser keeps the markup id.
constexpr uint32_t kInitialiserIdOffset = 4;

struct LiveValue {
  uint8_t* value;
  uint64_t serial;  ///< tells a value from a later one at the same address
};

struct LiveValues {
  std::vector<LiveValue> values;
  uint64_t nextSerial = 1;
};

LiveValues& Live() {
  static LiveValues live;
  return live;
}

bool IsListed(const LiveValue& entry) {
  const std::vector<LiveValue>& values = Live().values;
  return std::any_of(values.begin(), values.end(),
                     [&](const LiveValue& listed) { return listed.value == entry.value && listed.serial == entry.serial; });
}

// The id a value's initialiser names (its low 16 bits), or none without an initialiser.
bool ValueMarkupId(const uint8_t* value, uint16_t& id) {
  const auto& handle = *reinterpret_cast<const MarkupHandleValue*>(value);
  const uint8_t* initial = ScriptAddress(handle.initialiser);
  if (initial == nullptr) return false;
  id = static_cast<uint16_t>(LoadWord(initial + kInitialiserIdOffset));
  return true;
}

ScriptObject* HolderOf(const uint8_t* value) {
  return Ptr32<ScriptObject>::FromWord(reinterpret_cast<const MarkupHandleValue*>(value)->holder).Get();
}

const char* TouchEventName(bool owned, const Instance* toucher) {
  const bool player = (toucher->flags & Instance::kPlayerFlag) != 0;
  if (owned) return player ? "MarkupTouched" : "MarkupTouchedByOther";
  return player ? "MarkupTouched_unit" : "MarkupTouchedByOther_unit";
}

// Tells one value's owner and the dispatchers; the dispatchers get a copy of the value's
// words, which is not listed.
// The words are taken first: the owner's event may destroy the value.
void TellValue(uint8_t* value, bool began) {
  MarkupHandleValue words;
  memcpy(&words, value, sizeof words);
  ScriptObject* holder = HolderOf(value);
  const uint32_t arguments[2] = {Ptr32<uint8_t>(value).Word(), 0};
  int32_t ownerId = 0;
  if (GetScriptOwnerKinds().InstanceIntroId(*holder, &ownerId)) {
    CallInstanceMethod(holder, began ? kInstanceMarkupTouched : kInstanceMarkupReleased, 2, arguments);
  } else if (GetScriptOwnerKinds().UnitId(*holder, &ownerId)) {
    RaiseUnitEvent(holder, began ? kUnitMarkupTouchedEvent : kUnitMarkupReleasedEvent, 2, arguments);
  }
  ScriptDispatcherManager* dispatchers = CurrentDispatcherManager();
  if (dispatchers == nullptr) return;
  auto* copy = static_cast<uint8_t*>(ScriptAlloc(sizeof words));
  if (copy == nullptr) return;
  memcpy(copy, &words, sizeof words);
  const uint32_t copyWord = Ptr32<uint8_t>(copy).Word();
  if (began) dispatchers->BroadcastMarkupTouched(0, copyWord);
  else dispatchers->BroadcastMarkupReleased(0, copyWord);
  ScriptFree(copy);
}

}  // namespace

void ListMarkupValue(uint8_t* value) {
  if (value == nullptr) return;
  UnlistMarkupValue(value);  // made again in place: one entry, a new serial
  Live().values.push_back({value, Live().nextSerial++});
}

void UnlistMarkupValue(const uint8_t* value) {
  std::vector<LiveValue>& values = Live().values;
  const auto found = std::find_if(values.begin(), values.end(), [&](const LiveValue& entry) { return entry.value == value; });
  if (found != values.end()) values.erase(found);
}

uint32_t LiveMarkupValueCount() { return static_cast<uint32_t>(Live().values.size()); }

bool MarkupTouchId(const Markup& markup, uint16_t& id) {
  if (markup.unitRecord != nullptr) id = static_cast<uint16_t>(markup.unitRecord->markupId);
  else if (markup.data != nullptr) id = static_cast<uint16_t>(markup.data->markupId);
  else return false;
  return true;
}

// The owners' events may make and destroy markup values: the walk goes over a snapshot and
// skips values gone (or remade at the same address) before their turn.
void OnMarkupTouch(Markup* markup, Instance* toucher, bool began) {
  uint16_t id = 0;
  if (markup == nullptr || !MarkupTouchId(*markup, id)) return;
  const std::vector<LiveValue> snapshot = Live().values;
  for (const LiveValue& entry : snapshot) {
    if (!IsListed(entry) || HolderOf(entry.value) == nullptr) continue;
    uint16_t named = 0;
    if (!ValueMarkupId(entry.value, named) || named != id || ResolveMarkupValue(entry.value) != markup) continue;
    TellValue(entry.value, began);
  }
  EventManager* events = GetEventManager();
  if (toucher == nullptr || events == nullptr) return;
  const MarkupTouchPayload payload = {toucher, id, static_cast<uint8_t>(began ? 1 : 0)};
  events->SendByName(TouchEventName(markup->owner != nullptr, toucher), markup->owner, static_cast<int32_t>(sizeof payload),
                     &payload, 0);
}

}  // namespace zyn

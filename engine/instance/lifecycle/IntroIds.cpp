/*
 * Answers whether a placement's id is taken and feeds saved data back into a newly born instance.
 * Both jobs go through the one SavedIntroState held in the slot, which starts out with a fallback
 * that knows no ids.
 */
#include "engine/instance/lifecycle/IntroIds.h"

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {
// Leaves the output record untouched and returns false, so RestoreSavedState stops before reading
// it.
class LeastSavedIntroState final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t, SavedInstanceRecord&) override { return false; }
  bool HasSavedInstanceRecord(uint32_t) override { return false; }
  bool IsIntroDead(uint32_t) override { return false; }
};
}  // namespace

ServiceSlot<SavedIntroState>& SavedIntroStateSlot() {
  // Declared before the slot because the slot is built on it; statics are destroyed in reverse
  // order, so it also outlives the slot.
  static LeastSavedIntroState least;
  static ServiceSlot<SavedIntroState> slot(least);
  return slot;
}

bool IsIntroIdInUse(uint32_t uniqueId) {
  if (FindInstanceByIntroID(uniqueId) != nullptr) return true;
  SavedIntroState& saved = SavedIntroStateSlot().Get();
  return saved.HasSavedInstanceRecord(uniqueId) || saved.IsIntroDead(uniqueId);
}

bool MarkIntroBornIfInUse(IntroRecord& record) {
  // A free id leaves the record unchanged.
  if (!IsIntroIdInUse(record.uniqueId)) return false;
  record.birthFlags |= kIntroBorn;
  return true;
}

void RestoreSavedState(Instance& instance) {
  SavedInstanceRecord record;
  if (!SavedIntroStateSlot().Get().FindInstanceState(instance.uniqueId, record)) return;
  ApplySavedData(instance, record.savedData, record.savedBytes, record.state, record.stateBytes);
}

// The two parts are independent. With savedBytes 0 and stateBytes 12 no event is sent, yet
// LoadState still reads the 12 bytes; without an event manager only the message is skipped.
void ApplySavedData(Instance& instance, const void* savedData, uint32_t savedBytes, const uint8_t* state,
                    uint32_t stateBytes) {
  // Saved data no payload could hold is not sent; the state is still loaded.
  if (savedBytes > 0 && savedBytes <= static_cast<uint32_t>(kMaxEventPayload)) {
    // The event manager copies the saved data into a pooled payload for the message.
    if (EventManager* events = GetEventManager())
      events->Send(kControlSaveDataEvent, &instance, static_cast<int32_t>(savedBytes), savedData, 0);
  }
  if (stateBytes > 0) {
    StateReader reader(state, stateBytes);
    instance.LoadState(reader);
  }
}

}  // namespace zyn

/*
 * Builds an NPC's state controllers from its data, wires them to each other and to the NPC handler
 * lists, and carries them through start, frame updates and stop. The expected order is
 * construction, Start, EnterInitialStates, Update every frame, then Stop before destruction.
 * Controller slots may be null after construction, so the loops test for that. Change tracking
 * rests on each controller's running count of entered states, compared across an update or against
 * the value noted at start. Property reads go to controller 0 alone.
 */
#include "game/npc/statecontrol/NpcStateControl.h"

#include <new>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcHandlerLists.h"
#include "game/player/melee/ContactPriority.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

// The object's section as the loader keeps it; empty without one.
zyn::StateControlSection ObjectSection(const zyn::Instance& instance) {
  // An instance without object data has no id to look up, so it ends with the empty section as
  // well.
  const zyn::ObjectRecord* record =
      instance.objectData != nullptr ? zyn::FindObjectRecord(instance.objectData->objectId) : nullptr;
  if (record == nullptr || record->data == nullptr) return {};
  return {reinterpret_cast<const uint8_t*>(record->data), static_cast<uint32_t>(record->dataSize)};
}

}  // namespace

NpcStateControl::NpcStateControl(zyn::Instance& instance) : NpcStateControl(instance, ObjectSection(instance)) {}

NpcStateControl::NpcStateControl(zyn::Instance& instance, zyn::StateControlSection section) {
  npc = GetInstanceNpcComponent(&instance);
  npcData = npc != nullptr ? npc->npcData : nullptr;
  // Already capped at the slot count, which keeps the index into the controllers array within
  // bounds.
  const uint32_t built = npcData != nullptr ? NpcStateControlsBuilt(*npcData) : 0;
  zyn::StateControlDefinition* definitions = built != 0 ? npcData->stateControlDefinitions.Get() : nullptr;
  for (uint32_t i = 0; i < built; ++i) {
    auto* control = new (std::nothrow) zyn::StateControl(&instance, definitions + i, section);
    // A failed allocation leaves this slot null and the others are still built.
    if (control == nullptr) continue;
    control->CopyTemplateEntries();
    const zyn::HandlerSetLists& own = NpcHandlerLists();
    control->LoadConditionHandlers(own.conditions);
    control->LoadOnSetHandlers(own.onSets);
    control->LoadStateHandlers(own.states);
    control->heldLastUpdate = 0;
    controllers[i] = control;
  }
  // Needs the finished array, since a leader may sit at a higher index than its follower.
  Link(built);
  auxRecord = new (std::nothrow) NpcStateAuxRecord();
}

// Pairs controllers by the address of their definitions: a definition names its leader's
// definition, and the controller built from that one becomes the leader. Both directions are set
// together. A leader whose definition was not built leaves the controller unlinked.
void NpcStateControl::Link(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (controllers[i] == nullptr) continue;
    const zyn::StateControlDefinition* linked = controllers[i]->definition->leader.Get();
    if (linked == nullptr) continue;
    for (uint32_t j = 0; j < count; ++j) {
      if (controllers[j] == nullptr || controllers[j]->definition != linked) continue;
      controllers[i]->SetLeader(controllers[j]);
      controllers[j]->SetFollower(controllers[i]);
    }
  }
}

NpcStateControl::~NpcStateControl() {
  for (zyn::StateControl*& control : controllers) {
    delete control;
    control = nullptr;
  }
  if (auxRecord != nullptr) {
    // The buffer goes first because its pointer and ownership mark live in the record.
    if (auxRecord->ownsBuffer != 0) delete[] auxRecord->buffer;
    delete auxRecord;
    auxRecord = nullptr;
  }
}

uint32_t NpcStateControl::Count() const {
  uint32_t count = 0;
  for (const zyn::StateControl* control : controllers) count += control != nullptr ? 1 : 0;
  return count;
}

void NpcStateControl::Start() {
  for (uint32_t i = 0; i < kNpcStateControlSlots; ++i) {
    zyn::StateControl* control = controllers[i];
    if (control == nullptr) continue;
    // The binding itself asks for an animated component.
    zyn::Instance* instance = npc != nullptr ? npc->instance : nullptr;
    // Bound before the controller starts, and for slot 0 only. The context is a member of this
    // object, so the binding points into it and depends on its lifetime.
    if (i == 0 && instance != nullptr) zyn::BindDefenderMeleeCollision(&meleeContext_, *instance, control);
    control->SetOwnerData(kNpcOwnerKind, npc, static_cast<uint8_t>(i));
    control->Start();
    // Taken after Start, so the states entered by starting fall into the baseline that
    // StateChanges subtracts.
    enteredAtStart_[i] = control->statesEntered;
  }
}

// Two separate passes: no controller posts its graph events until all ready ones have made their
// transition check.
void NpcStateControl::EnterInitialStates() {
  for (zyn::StateControl* control : controllers)
    if (control != nullptr && control->IsReady()) control->CheckTransitions(true);
  for (zyn::StateControl* control : controllers)
    if (control != nullptr && control->IsReady()) control->SendAnimGraphStartEvent();
}

void NpcStateControl::Update() {
  for (uint32_t i = 0; i < kNpcStateControlSlots; ++i) {
    zyn::StateControl* control = controllers[i];
    // Cleared ahead of the ready test, so a controller that is skipped this frame does not keep
    // reporting an old change.
    changed_[i] = 0;
    if (control == nullptr || !control->IsReady()) continue;
    const uint32_t before = control->statesEntered;
    control->Update();
    // A flag, not a count: going from 7 to 9 entered states in one update still gives 1.
    changed_[i] = control->statesEntered != before ? 1 : 0;
  }
  // Runs after the loop, so a contact priority left pending by this frame's update is applied in
  // the same frame.
  if (controllers[0] != nullptr) zyn::ApplyPendingContactPriority(controllers[0]);
}

const zyn::StateControlEntry* NpcStateControl::GetProperty(int16_t index) const {
  const zyn::StateControl* control = controllers[0];
  if (control == nullptr || !control->IsReady() || index < 0 || index >= zyn::kStateControlEntryCount) return nullptr;
  return &control->Entry(index);
}

bool NpcStateControl::GetFloat(int16_t index, float* out) const {
  const zyn::StateControlEntry* entry = GetProperty(index);
  // Read into a local first; that is what keeps the caller's variable unchanged when the read
  // fails.
  float value = 0.0f;
  if (entry == nullptr || !entry->ReadFloat(&value, controllers[0])) return false;
  *out = value;
  return true;
}

bool NpcStateControl::GetBool(int16_t index, bool* out) const {
  const zyn::StateControlEntry* entry = GetProperty(index);
  uint8_t value = 0;
  if (entry == nullptr || !entry->ReadBool(&value, controllers[0])) return false;
  *out = value != 0;
  return true;
}

// All listeners are dropped before the first controller stops, so an event raised while one stops
// cannot reach another through its subscriptions.
void NpcStateControl::Stop() {
  for (zyn::StateControl* control : controllers) {
    if (control != nullptr) control->UnsubscribeAll();
  }
  for (zyn::StateControl* control : controllers) {
    if (control != nullptr) control->Stop();
  }
}

uint32_t NpcStateControl::StateChanges() const {
  uint32_t changes = 0;
  for (uint32_t i = 0; i < kNpcStateControlSlots; ++i)
    if (controllers[i] != nullptr) changes += controllers[i]->statesEntered - enteredAtStart_[i];
  return changes;
}

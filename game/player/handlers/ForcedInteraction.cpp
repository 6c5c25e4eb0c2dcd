// Forced interactions and the interaction confirm.

#include "game/player/handlers/ForcedInteraction.h"

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "game/components/interact/AdvertiseEntry.h"
#include "game/components/interact/ForcedInteractionRequest.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {
namespace forced_interaction {

// Frames of the cooldown operand to milliseconds, as the cooldown has always counted them.
constexpr float kMsPerFrame = 33.333332f;

// Test 1 asks the predicate, any other test its opposite; then the negate bit.
bool TestOneOrOpposite(const StateControlCondition* cond, bool predicate) {
  // A handler that gives up early passes false here, so under test 0 it answers true, and the
  // negate bit can turn that round again.
  return cond->Negate(cond->Selector() == 1 ? predicate : !predicate);
}

Instance* LiveInstance(const InstanceHandle& handle) {
  // The result is null for an unset handle as well as for one whose instance is not found, so
  // callers need a single check for both.
  return handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
}

// The record hangs from the state control's activity data, and either link may be absent; callers
// test the result before use.
PlayerInteractionRecord* RecordOf(const Player& player) {
  PlayerActivityData* data = player.stateControl != nullptr ? player.stateControl->activityData : nullptr;
  return data != nullptr ? &data->interaction : nullptr;
}

// The interaction profile entry of the object with that name, or null.
const InteractProfileEntry* FindProfileEntry(const Instance& object, const char* name) {
  const InteractComponent* component = FindInteractComponent(&object);
  if (component == nullptr) return nullptr;
  // Entries without a profile or a name are skipped, and the first equal name wins. The comparison
  // is exact, upper and lower case included.
  for (const InteractProfileEntry* entry : component->entries) {
    const char* own = entry != nullptr && entry->profile != nullptr ? entry->profile->name.Get() : nullptr;
    if (own != nullptr && std::strcmp(own, name) == 0) return entry;
  }
  return nullptr;
}

// The event that started the current transition check: false when none is stored; else the
// request its payload carries (null without a payload).
bool TriggeringRequest(const StateControl* ctx, const ForcedInteractionRequest** request) {
  *request = nullptr;
  // False here means that no event is stored. An event without a payload still returns true with a
  // null request, which NamesBoth then turns down, so the two cases reach the caller's answer by
  // different ways.
  if (ctx->work.lastEvent == 0) return false;
  const Msg* message = ctx->work.lastEventMessage;
  // The payload is read as a ForcedInteractionRequest, so the conditions that use this belong on
  // transitions whose event carries one.
  if (message != nullptr) *request = static_cast<const ForcedInteractionRequest*>(message->GetPayload());
  return true;
}

bool NamesBoth(const ForcedInteractionRequest* request) {
  return request != nullptr && request->instance != nullptr && request->profile != nullptr;
}

// The check's diagnostic block ("ForceInteractStartValid!" or "ForceInteractEndValid!", then
// the event, the object's name and the profile) belongs to a debug print channel that builds
// for players leave silent; this program keeps no such channel, so the block is not formed.

bool NetObjectBusy(Instance& hero) {
  PlayerNetObjectState net;
  return GetPlayerInteractionServices().NetObject(hero, &net) && net.busy;
}

}  // namespace forced_interaction

using namespace forced_interaction;

// All refusals come before the first write, so a false result leaves the pending interaction and
// the record as they were. The section supplies the profile, while the instance is what gets
// recorded and sent; for a composite the two are different objects.
bool ForcedInteraction::Start(Instance* instance, Instance& section, Player& player, const char* profile) {
  if (profile == nullptr || player.instance == nullptr) return false;
  const InteractProfileEntry* entry = FindProfileEntry(section, profile);
  if (entry == nullptr) return false;
  Instance& hero = *player.instance;
  PlayerInteractionServices& services = GetPlayerInteractionServices();
  PlayerNetObjectState net;
  const bool online = !GetPlayerNetwork().IsOffline();
  // When online without a network object she still starts the interaction locally; just the
  // request is left out.
  const bool hasNet = online && services.NetObject(hero, &net);
  if (hasNet && net.busy) return false;
  const auto id = static_cast<uint16_t>(entry->index);
  // Only a replicated profile's request goes out, and only through her network object.
  if (hasNet && (entry->profile->flags & InteractProfile::kReplicated) != 0 && instance != nullptr)
    services.SendInteractionRequest(hero, *instance, id);
  // A null instance is allowed and is stored as the zero handle.
  const InstanceHandle handle = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
  PlayerInteraction& pending = player.interaction;
  pending.found = true;
  pending.instance = handle;
  pending.data = entry->profile;
  pending.index = static_cast<int16_t>(id);
  // The pending interaction alone is enough for success; the record is filled in when there is
  // one. Its started flag is not set here, so ForceInteract_IsEndValid does not accept an end on
  // the strength of this call.
  if (PlayerInteractionRecord* record = RecordOf(player)) {
    record->object = handle;
    record->entry = entry->profile;
    record->entryIndex = id;
    record->spare = 0;
    record->valid = 1;
    record->slot = {};
  }
  return true;
}

const InteractionEntry* Advertise::SelectEntry(Instance* instance) {
  const Player* player = Player::Of(instance);
  if (player == nullptr) return nullptr;
  // The default type is set beforehand so that the search has a defined type if the controller
  // supplies no value.
  int32_t type = PlayerInteraction::kDefaultType;
  player->GetStateControlInt(PlayerInteraction::kTypeEntry, &type, Player::kMergedController);
  const InteractionEntry* best = nullptr;
  int32_t bestPriority = 0;
  for (const InteractionEntry& entry : player->interaction.entries) {
    const auto* record = reinterpret_cast<const AdvertiseEntry*>(entry.value);
    if (record == nullptr || !record->Answers(static_cast<uint32_t>(type))) continue;
    // The lowest priority number wins, and the strict comparison keeps the earlier entry on a tie:
    // of priorities 5, 2, 2 the second entry is chosen. Testing best for null lets the first match
    // in whatever its number, as bestPriority holds nothing meaningful until then.
    if (best == nullptr || record->priority < bestPriority) {
      best = &entry;
      bestPriority = record->priority;
    }
  }
  // The result points into the player's own entry list, so it is good only while that list stays
  // unchanged.
  return best;
}

// Evaluating this condition has an effect: a request that passes is started on the spot. The test
// number and the negate bit change just the answer, so under test 0 a successful start reads as
// false unless negated.
bool ForceInteract_IsStartValid(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const ForcedInteractionRequest* request = nullptr;
  // With no stored event the answer is false outright, past both the test number and the negate
  // bit; the later refusals go through them.
  if (!TriggeringRequest(ctx, &request)) return false;
  if (!NamesBoth(request)) return TestOneOrOpposite(cond, false);
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return TestOneOrOpposite(cond, false);
  Instance* instance = request->instance;
  bool started = false;
  if (Instance::Query(instance, kQueryIsUberComposite) != 0) {
    // A composite's profiles belong to its sections: the first section that has it starts.
    if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance)) {
      // The loop stops at the first section that starts, so a later section with the same profile
      // name cannot overwrite the record.
      for (size_t i = 0; i < composite->sections.size() && !started; ++i) {
        Instance* section = composite->GetSectionInstance(static_cast<int32_t>(i));
        started = section != nullptr && ForcedInteraction::Start(instance, *section, *player, request->profile);
      }
    }
  } else {
    started = ForcedInteraction::Start(instance, *instance, *player, request->profile);
  }
  return TestOneOrOpposite(cond, started);
}

bool ForceInteract_IsEndValid(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const ForcedInteractionRequest* request = nullptr;
  if (!TriggeringRequest(ctx, &request)) return false;
  if (!NamesBoth(request)) return TestOneOrOpposite(cond, false);
  const Player* player = activity::PlayerOf(ctx);
  const PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  const char* name = record != nullptr && record->entry != nullptr ? record->entry->name.Get() : nullptr;
  // The interaction has to be running and its recorded profile has to bear the requested name. The
  // request's instance must be present but is not compared with the recorded object.
  const bool ends = record != nullptr && record->started != 0 && name != nullptr &&
                    std::strcmp(name, request->profile) == 0;
  return TestOneOrOpposite(cond, ends);
}

// Copies the pending interaction into the activity record as a side effect of the test, whatever
// the test number then makes of the answer. The started flag and the slot stay untouched.
bool ForceInteract_Commit(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  if (record == nullptr || ctx->owner == nullptr) return TestOneOrOpposite(cond, false);
  // While her network object is busy the predicate is true but nothing is copied, so a true
  // predicate does not prove that the record holds the pending interaction.
  if (!GetPlayerNetwork().IsOffline() && NetObjectBusy(*ctx->owner)) return TestOneOrOpposite(cond, true);
  const PlayerInteraction& pending = player->interaction;
  // The object is resolved again here because it may have gone since the interaction was stored;
  // in that case the record keeps its former contents.
  Instance* object = pending.found ? LiveInstance(pending.instance) : nullptr;
  if (pending.data == nullptr || object == nullptr) return TestOneOrOpposite(cond, false);
  record->valid = 1;
  record->object = object->handle;
  record->entry = static_cast<const InteractProfile*>(pending.data);
  record->entryIndex = static_cast<uint16_t>(pending.index);
  return TestOneOrOpposite(cond, true);
}

bool ForceInteract_IsReplicatedProfile(StateControl* ctx, StateControlConditionCache*,
                                       const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const auto* profile = player != nullptr ? static_cast<const InteractProfile*>(player->interaction.data) : nullptr;
  // No pending profile counts as not replicated, so any test other than 1 holds then, before the
  // negate bit.
  return TestOneOrOpposite(cond, profile != nullptr && (profile->flags & InteractProfile::kReplicated) != 0);
}

bool ForceInteract_IsFinished(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  if (record == nullptr) return TestOneOrOpposite(cond, false);
  // An armed wait decides alone, even if the interaction is still marked as started. The
  // comparison is strict: with a deadline of 5000 it is unfinished at 5000 ms and finished at
  // 5001.
  const bool finished = record->waitArmed != 0 ? record->waitDeadline < activity::NowMs() : record->started == 0;
  return TestOneOrOpposite(cond, finished);
}

// The test number plays no part here; only the negate bit shapes the answer.
bool ForceInteract_HasCooledDown(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  if (record == nullptr) return cond->Negate(false);
  const int32_t frames = StateControlCondition::OperandInt(cond, ctx);
  // The product is cut down to whole milliseconds, so 30 frames become 999 ms and not 1000.
  const auto wait = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(frames) * kMsPerFrame));
  // The wait counts from the time ForceInteract_End puts into waitDeadline. With a stamp of 10000
  // and 30 frames this is false at 10998 and true from 10999 on, provided nothing has started
  // again.
  return cond->Negate(record->started == 0 && activity::NowMs() >= record->waitDeadline + wait);
}

bool Advertise_SelectEntry(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  // A missing record leaves the entry null, which leaves the object null too; the single object
  // check below therefore also guards the write to the record.
  const InteractionEntry* entry = record != nullptr ? Advertise::SelectEntry(ctx->owner) : nullptr;
  Instance* object = entry != nullptr ? LiveInstance(entry->handle) : nullptr;
  if (object == nullptr) return TestOneOrOpposite(cond, false);
  // The choice is written only on success, so after a failed selection the record still holds the
  // previous one.
  record->advertise = {object->handle, reinterpret_cast<const AdvertiseEntry*>(entry->value), entry->kind};
  return TestOneOrOpposite(cond, true);
}

// Rebuilds the pending interaction from the record, the reverse of ForceInteract_Commit. After
// ForceInteract_End the recorded entry is null, and a resume would then store a pending
// interaction without a profile.
void ForceInteract_Resume(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  if (record == nullptr || !ctx->owner->IsNetMaster()) return;
  PlayerInteraction& pending = player->interaction;
  pending.data = record->entry;
  pending.found = true;
  // If the record is not valid or its object is gone, the profile and index are still restored,
  // with the zero handle in place of the object.
  Instance* object = record->valid != 0 ? LiveInstance(record->object) : nullptr;
  pending.instance = object != nullptr ? object->handle : InstanceHandle{0, 0};
  pending.index = static_cast<int16_t>(record->entryIndex);
  if (Instance* owner = LiveInstance(record->slot.owner))
    GetPlayerInteractionServices().NotifySlot(*owner, record->slot.slotKey, record->slot.slotIndex,
                                              ForcedInteraction::kResumeSlotNotification);
  // The slot is cleared after its owner has been told, so another resume does not notify that
  // owner for the same slot again.
  record->slot = {};
}

void ForceInteract_Confirm(StateControl* ctx) {
  // The confirm event is sent only offline; in a network session this handler does nothing.
  if (!GetPlayerNetwork().IsOffline() || ctx->owner == nullptr) return;
  if (EventManager* events = GetEventManager())
    events->Send(EventManager::MakeEventId(ForcedInteraction::kConfirmEvent), ctx->owner, 0, nullptr, 0);
}

void ForceInteract_End(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  PlayerInteractionRecord* record = player != nullptr ? RecordOf(*player) : nullptr;
  if (record == nullptr || ctx->owner == nullptr) return;
  Instance& hero = *ctx->owner;
  PlayerInteractionServices& services = GetPlayerInteractionServices();
  // The object has to be resolved before the fields below are cleared, because both the valid flag
  // and the entry index are still needed to tell it that she left.
  Instance* object = record->valid != 0 ? LiveInstance(record->object) : nullptr;
  if (object != nullptr && GetPlayerNetwork().IsHost())
    services.TellEntryLeft(*object, static_cast<uint16_t>(record->entryIndex & 0xFF), hero);
  PlayerNetObjectState net;
  // The replicated state is cleared and the object released only if she is its idle master;
  // otherwise the network object is left alone and just the local record is reset.
  if (services.NetObject(hero, &net) && net.IdleMaster()) {
    services.ClearReplicatedInteraction(hero);
    services.ReleaseNetObject(hero);
  }
  // Only the record is reset; the pending interaction in the player keeps its values.
  record->started = 0;
  record->valid = 0;
  record->entry = nullptr;
  record->slot = {};
  // This stamp starts the cooldown that ForceInteract_HasCooledDown measures. The waitArmed flag
  // is not changed here, so if it is set ForceInteract_IsFinished holds once the clock has moved
  // past the stamp.
  record->waitDeadline = activity::NowMs();
  record->entryIndex = PlayerInteractionRecord::kNoEntryIndex;
}

}  // namespace zyn

/*
 * Decides whether a requested line may be spoken, starts its sound and feeds the speaker's mouth
 * variables while it plays. PlayInstanceVocal finds the speaker and the bark entry, then TryPlay
 * builds a record, has Arbitrate judge it, and either starts the line, queues it or refuses it.
 * Each component keeps its own line and history, while the global history, team switches, pending
 * queue and last status text sit in one shared BarkSystem. UpdateBarkComponents drives the rest:
 * components first, so that finished lines give up their groups, then the history clean-up, then
 * the retries of pending barks.
 */
#include "game/sound/BarkComponent.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/events/EventSystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/LoudnessMeter.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/sound/BarkGroups.h"
#include "game/sound/SoundComponent.h"

namespace zyn {

namespace {

constexpr uint32_t kLongMessageSize = 2048;
constexpr uint32_t kShortMessageSize = 256;
constexpr float kMeterDspLimit = 60.0f;
// An expired entry no longer affects arbitration, so this only decides how long it takes up
// memory. One that expired at 10000 ms is erased once the clock is past 70000.
constexpr uint32_t kHistoryLingerMs = 60000;
// Turns an update step, counted in 30 Hz frames, into seconds: a step of 3 is 0.1 s.
constexpr float kFramesPerSecond = 30.0f;
// Integer sound variables a bark line receives.
constexpr uint32_t kVoiceVariantVariable = 1;
constexpr uint32_t kSpeakerObjectVariable = 2;

constexpr const char* kTeamNames[kBarkTeams] = {"None",     "TeamA",       "TeamB",        "Human",     "Survivor",
                                                "Invader",  "Scavenger",   "Zor",          "Animal",    "Animal_Bird",
                                                "Animal_Small", "Animal_Large", "Animal_Aggressive"};

// Formats a refusal into the vocal status text, at most `size` bytes.
[[gnu::format(printf, 2, 3)]] void Status(uint32_t size, const char* format, ...) {
  char buffer[kLongMessageSize];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts the text to the given size, terminator included, so a long bark or object name
  // cannot overrun the buffer. Each call replaces the previous status.
  std::vsnprintf(buffer, size < sizeof buffer ? size : sizeof buffer, format, arguments);
  va_end(arguments);
  GetBarkSystem().status = buffer;
}

// An entry without a sound id gives a null key, which makes Arbitrate skip the repeat delays and
// the groups.
const SoundDefinition* BarkSound(const BarkEntry& entry) {
  return entry.soundId != 0 ? static_cast<const SoundDefinition*>(FindDTPData(entry.soundId)) : nullptr;
}

// The result goes to a %s conversion, which must not be given a null pointer.
const char* ObjectName(const Instance& instance) {
  const char* name = instance.GetObjectName();
  return name != nullptr ? name : "?";
}

}  // namespace

// A measuring event on the owner switches the loudness measuring on or off.
class BarkComponent::MeasuringListener final : public EventListener {
 public:
  // Reads the component's owner_, so a listener may only be created once that member is set. It
  // also keeps a reference to the component and must be destroyed before it.
  MeasuringListener(BarkComponent& component, EventId id, bool start)
      : EventListener(id, component.owner_->uniqueId, nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate),
        component_(component),
        start_(start) {}
  void HandleEvent(EventId, Msg*) override {
    if (start_) {
      component_.StartMeasuring();
    } else {
      component_.StopMeasuring();
    }
  }

 private:
  BarkComponent& component_;
  bool start_;
};

const char* BarkTeamName(int32_t team) {
  // The sign is tested before the cast, since -1 would otherwise turn into a huge unsigned index.
  return team >= 0 && static_cast<uint32_t>(team) < kBarkTeams ? kTeamNames[team] : "???";
}

// Both delays start counting when the record is made, before arbitration. The record matters to
// later requests only if TryPlay stores it in the histories.
BarkRecord BarkRecord::Start(const BarkEntry& entry, const Instance* speaker) {
  BarkRecord record;
  record.entry = &entry;
  record.speaker = speaker != nullptr ? speaker->handle : InstanceHandle{0, 0};
  record.priority = entry.priority;
  record.speakerTimer = BarkGameTimer::After(entry.speakerDelay);
  record.globalTimer = BarkGameTimer::After(entry.globalDelay);
  record.name = entry.name.Get();
  return record;
}

BarkComponent::BarkComponent(Instance& owner, const VocalData* data) : data_(data), owner_(&owner) {
  // Without data the component has no listeners and no registered table. It can still play an
  // entry passed to TryPlay, but PlayBarkByIndex fails and the mouth variables are not written.
  if (data_ == nullptr) return;
  attachment_ = data_->attachment;
  measuring_ = data_->measuringOn != 0;
  levelHold_ = data_->holdTime;
  if (data_->startEvent != 0) startListener_ = std::make_unique<MeasuringListener>(*this, data_->startEvent, true);
  if (data_->stopEvent != 0) endListener_ = std::make_unique<MeasuringListener>(*this, data_->stopEvent, false);
  registeredTable_ = FindBarkTable(data_->barkTableId);
  if (registeredTable_ != nullptr) GetBarkGroupRegistry().RegisterTable(*registeredTable_);
}

BarkComponent::~BarkComponent() {
  speakerHistory_.clear();
  // The listeners call back into this component, so they go before the state they would touch.
  startListener_.reset();
  endListener_.reset();
  // The line's group must not stay full for the level: the bark ends with its speaker.
  EndCurrentBark();
  if (registeredTable_ != nullptr) GetBarkGroupRegistry().UnregisterTable(*registeredTable_);
  playing_.Reset();
}

void BarkComponent::EndCurrentBark() {
  // The null entry marks that no bark is current, so repeated calls report the end to the groups
  // only once. Update, StartBark and the destructor can all call this without checking first.
  if (current_.entry == nullptr) return;
  GetBarkGroupRegistry().OnBarkEnded(current_.entry);
  current_.entry = nullptr;
  current_.speaker = {0, 0};
  current_.name = nullptr;
}

int32_t BarkComponent::TryPlay(const BarkEntry& entry, const BarkRequester* requester) {
  BarkSystem& system = GetBarkSystem();
  const BarkRecord record = BarkRecord::Start(entry, owner_);
  const SoundDefinition* key = BarkSound(entry);
  const int32_t verdict = Arbitrate(key, record);
  if (verdict == kBarkPlayed) {
    // Histories are keyed by the sound definition and not by the entry, so two entries that name
    // the same sound share their repeat delays.
    speakerHistory_[key] = record;
    system.globalHistory[key] = record;
    if (entry.enabled != 0) StartBark(key, record);
    ++system.played;
    return kBarkPlayed;
  }
  // A blocked bark waits only if someone asked for it and its group grants a queue time. Retries
  // pass a null requester, so they cannot queue themselves again and come back as refused.
  if (verdict == kBarkQueued && requester != nullptr) {
    const float queueTime = GetBarkGroupRegistry().QueueTime(&entry);
    if (queueTime > 0.0f && QueuePendingBark(entry, requester, queueTime, owner_)) {
      ++system.queued;
      return kBarkQueued;
    }
  }
  ++system.refused;
  return kBarkRefused;
}

bool BarkComponent::PlayBarkByIndex(uint32_t index) {
  if (data_ == nullptr || index >= data_->ownBarkCount) return false;
  return TryPlay(data_->ownBarks.Get()[index], nullptr) == kBarkPlayed;
}

// The checks run from the speaker's own line through team, repeat delays and groups, and the first
// failure sets both the status text and the result. kBarkQueued here means blocked, not yet
// queued: TryPlay decides whether the bark really waits.
int32_t BarkComponent::Arbitrate(const SoundDefinition* key, const BarkRecord& record) {
  // A lower number is more urgent, and a tie keeps the current line. Against a current priority of
  // 10, a new 20 or 10 is blocked while a 5 goes on and may interrupt, unless the current line has
  // the never-interrupted priority.
  if (playing_.Get() != nullptr &&
      (current_.priority == kNeverInterruptedPriority || current_.priority <= record.priority)) {
    Status(kLongMessageSize, "Bark failed because something higher priority is already playing: (PRI %d) \"%s\"",
                             static_cast<int>(current_.priority), current_.name != nullptr ? current_.name : "");
    return kBarkQueued;
  }
  const TeamComponent* teamComponent = FindTeamComponent(owner_);
  const int32_t team = teamComponent != nullptr ? teamComponent->team : 0;
  const char* teamName = teamComponent != nullptr ? BarkTeamName(team) : "???";
  BarkSystem& system = GetBarkSystem();
  if (team >= 0 && static_cast<uint32_t>(team) < kBarkTeams) {
    if (!system.teamEnabled[team]) {
      Status(kLongMessageSize, "Bark failed because barks for team '%s' are disabled.", teamName);
      return kBarkRefused;
    }
    // Larger numbers are culled: with a limit of 50, a bark of priority 60 is refused and one of
    // 50 passes.
    if (system.teamCullPriority[team] < record.priority) {
      Status(kLongMessageSize, "Bark failed because barks for team '%s' are culled below '%d' priority.", teamName,
                               static_cast<int>(system.teamCullPriority[team]));
      return kBarkRefused;
    }
  }
  if (key == nullptr) return kBarkPlayed;
  auto global = system.globalHistory.find(key);
  if (global != system.globalHistory.end() && !global->second.globalTimer.Expired()) {
    Status(kShortMessageSize, "Bark failed because not enough time has passed since somebody last played it. (%f sec left)",
                              static_cast<double>(global->second.globalTimer.RemainingMs()) * 0.001);
    return kBarkRefused;
  }
  auto own = speakerHistory_.find(key);
  if (own != speakerHistory_.end() && !own->second.speakerTimer.Expired()) {
    Status(kShortMessageSize, 
        "Bark failed because not enough time has passed since this instance last played it. (%f sec left)",
        static_cast<double>(own->second.speakerTimer.RemainingMs()) * 0.001);
    return kBarkRefused;
  }
  BarkGroupRegistry& groups = GetBarkGroupRegistry();
  // Unlike the repeat delays, which refuse outright, a group block is reported as kBarkQueued so
  // that the bark can be retried.
  if (!groups.AllowsBark(record.entry)) {
    const BarkGroupRegistry::Membership* membership = groups.Find(record.entry);
    Status(kShortMessageSize, "Bark failed because %s.",
                              membership != nullptr && membership->reason != nullptr ? membership->reason->c_str() : "");
    return kBarkQueued;
  }
  return kBarkPlayed;
}

bool BarkComponent::StartBark(const SoundDefinition* key, const BarkRecord& record) {
  if (owner_ == nullptr) return false;
  const bool enabled = record.entry != nullptr && record.entry->enabled != 0;
  if (SoundOwner* line = playing_.Get(); line != nullptr && enabled) line->Stop(kSoundStopNormal);
  // Set before the sound starts, because the meter decision further down reads forced_.
  SetForceMeasuring(record.entry != nullptr && record.entry->measureWholeLine != 0);
  SoundHandle started;
  StartSound(&started, key, 0.0f);
  if (SoundOwner* line = started.Get()) {
    const MarkerRef ref = {attachment_ >= 0 ? MarkerRef::kSegment : uint8_t{0}, 0, static_cast<uint16_t>(attachment_)};
    const Vector3 at = SoundComponentEmitterPosition(owner_, ref);
    // The variables and the position are set before Unfreeze, so the line does not run on without
    // them.
    line->IntVariable(kSpeakerObjectVariable) =
        owner_->objectData != nullptr ? static_cast<int32_t>(owner_->objectData->objectId) : 0;
    line->IntVariable(kVoiceVariantVariable) = voiceVariant;
    const float position[4] = {at.x, at.y, at.z, 1.0f};
    line->SetPosition(position);
    line->Unfreeze();
    line->setUp = 1;
    SoundComponent* sounds = GetSoundComponent(owner_);
    if (sounds == nullptr) sounds = CreateSoundComponent(owner_->handle.slotIndex, owner_->handle.uniqueId, nullptr);
    // Tracking lets the line follow the speaker or its segment. If no sound component can be had,
    // the line still plays, from the position set above.
    if (sounds != nullptr) sounds->Track(started)->SetFollow(ref);
    meterAttached_ = false;
    // Measuring is decided once, as the line starts. If a start event arrives later, this line
    // stays without a meter and the mouth follows only from the next one.
    if (attachment_ != 0 && SoundDspUsage() < kMeterDspLimit && (measuring_ || forced_) &&
        AttachLoudnessMeter(line->group, kMeterGroup)) {
      levelHold_ = 1.0f;
      meterAttached_ = true;
    }
  }
  playing_ = started;
  // The previous bark has to leave its group before current_ is overwritten, since EndCurrentBark
  // finds the group through current_.entry. If no sound started, playing_ is empty and the next
  // Update ends the new bark too.
  EndCurrentBark();
  current_ = record;
  GetBarkGroupRegistry().OnBarkStarted(owner_, record.entry);
  return true;
}

void BarkComponent::SetForceMeasuring(bool forced) {
  // Measuring runs while either flag is set. When the last one drops, Update stops writing the
  // variables, so the mouth is closed here; StopMeasuring does the same for the other flag.
  if (!measuring_ && forced_ && !forced) SetMouthVariables(0.0f, false);
  forced_ = forced;
}

void BarkComponent::StopMeasuring() {
  if (measuring_ && !forced_) SetMouthVariables(0.0f, false);
  measuring_ = false;
}

void BarkComponent::Update(float step) {
  // This is where a line that ended by itself is noticed and its group freed. meterAttached_ stays
  // set, so GetLevel then gives 0 and the hold below can run out and clear the talking flag.
  if (playing_.Get() == nullptr) {
    playing_.Reset();
    EndCurrentBark();
  }
  if (!meterAttached_ || !(measuring_ || forced_) || data_ == nullptr) return;
  const float level = GetLevel();
  if (level > 0.0f) {
    levelHold_ = data_->holdTime;
    SetMouthVariables(level * data_->levelScale, true);
  } else if (levelHold_ > level) {
    // Keeps the talking flag set through short gaps between words. With a hold time of 0.25 and a
    // step of 1, each silent update takes off 0.033, so the flag clears on the eighth.
    levelHold_ -= step / kFramesPerSecond;
    SetMouthVariables(levelHold_, levelHold_ > level);
  }
}

float BarkComponent::GetLevel() {
  SoundOwner* line = playing_.Get();
  if (line == nullptr) return 0.0f;
  if (!meterAttached_) return 0.0f;
  // A meter is attached only below the limit and released only above it, so at exactly 60 existing
  // meters stay and no new one is added. Once released, it is not attached again for this line.
  if (SoundDspUsage() > kMeterDspLimit) {
    line->group.ReleaseHeadUnit();
    meterAttached_ = false;
    return 0.0f;
  }
  return line->group.GetLevel();
}

void BarkComponent::SetMouthVariables(float level, bool talking) {
  if (owner_ == nullptr || data_ == nullptr) return;
  VariableRef(*owner_, Symbol(data_->levelVariable)).SetFloat(level);
  VariableRef(*owner_, Symbol(data_->talkingVariable)).SetBool(talking ? 1 : 0);
}

BarkSystem& GetBarkSystem() {
  // The team arrays have no default values in the struct, so they are filled on first use.
  // ResetBarkSystem sets the same values and must be kept in step.
  static BarkSystem system = [] {
    BarkSystem fresh;
    for (uint32_t team = 0; team < kBarkTeams; ++team) {
      fresh.teamEnabled[team] = true;
      fresh.teamCullPriority[team] = kNoBarkPriority;
    }
    return fresh;
  }();
  return system;
}

BarkComponentStore& BarkComponentArray() {
  static BarkComponentStore array;
  return array;
}

BarkComponent* CreateBarkComponent(uint32_t slot, uint32_t uniqueId, const VocalData* data) {
  Instance* instance = FindInstance(slot, uniqueId);
  if (instance == nullptr) return nullptr;
  return BarkComponentArray().Add(slot, uniqueId, *instance, data);
}

void RemoveBarkComponent(uint32_t slot) {
  BarkComponentStore& array = BarkComponentArray();
  const uint32_t owner = array.OwnerOf(slot);
  // A slot without a component is left alone, so removing twice does no harm.
  if (owner != 0 && array.Find(slot, owner) != nullptr) array.Remove(slot);
}

BarkComponent* FindBarkComponent(const Instance* instance) {
  return instance != nullptr ? BarkComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId)
                             : nullptr;
}

BarkComponent* FindVocalComponent(const Instance* instance) {
  if (BarkComponent* own = FindBarkComponent(instance)) return own;
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  return composite != nullptr ? FindBarkComponent(composite->GetSectionInstance(0)) : nullptr;
}

void UpdateBarkComponents(float step) {
  BarkComponentStore& array = BarkComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink;) {
    // The next slot is read before the update, so the walk no longer depends on this slot once its
    // component has run.
    const uint16_t next = array.NextUsedSlot(slot);
    array.FindUnchecked(slot)->Update(step);
    slot = next;
  }
  BarkSystem& system = GetBarkSystem();
  for (auto record = system.globalHistory.begin(); record != system.globalHistory.end();) {
    const BarkGameTimer& timer = record->second.globalTimer;
    // Expired() is tested first, so the subtraction is never made with an expiry that still lies
    // ahead.
    const bool stale = timer.Expired() && timer.GetTime() - timer.Expiry() > kHistoryLingerMs;
    record = stale ? system.globalHistory.erase(record) : std::next(record);
  }
  ProcessPendingBarks();
}

void ResetBarkSystem() {
  BarkSystem& system = GetBarkSystem();
  // Waiting barks are dropped without a result event, so their requesters hear nothing. The
  // counters, the status text and each component's own speaker history are left as they are.
  system.pendingCount = 0;
  system.globalHistory.clear();
  GetBarkGroupRegistry().Reset();
  for (uint32_t team = 0; team < kBarkTeams; ++team) {
    system.teamEnabled[team] = true;
    system.teamCullPriority[team] = kNoBarkPriority;
  }
}

bool QueuePendingBark(const BarkEntry& entry, const BarkRequester* requester, float queueTime, Instance* speaker) {
  BarkSystem& system = GetBarkSystem();
  // The comparison is written as a negation so that a NaN queue time is turned away too.
  // Duplicates are not looked for: the same bark asked for twice takes two of the eight places.
  if (speaker == nullptr || !(queueTime > 0.0f) || system.pendingCount >= kPendingBarks) return false;
  BarkSystem::Pending& pending = system.pending[system.pendingCount++];
  pending.speaker = speaker->handle;
  // An absolute time on the game clock: queued at 5000 ms with 2 seconds to wait, the bark is
  // retried until 7000.
  pending.expiry = GetSoundGameServices().GameClockMs() + BarkGameTimer::ToMs(queueTime);
  pending.requester = requester;
  // The owner's handle is copied now, because the requester pointer is not followed again and only
  // travels back in the payload. The entry pointer is used on each retry, so its table must stay
  // loaded.
  pending.requesterInstance = requester != nullptr ? requester->owner : InstanceHandle{0, 0};
  pending.entry = &entry;
  return true;
}

void ProcessPendingBarks() {
  BarkSystem& system = GetBarkSystem();
  uint32_t kept = 0;
  for (uint32_t i = 0; i < system.pendingCount; ++i) {
    // Works on a copy, because kept entries are moved down within the same array. If the second of
    // three plays, the third ends up in place 1 and the count becomes 2.
    const BarkSystem::Pending pending = system.pending[i];
    Instance* speaker = GetInstance(pending.speaker);
    BarkComponent* component = speaker != nullptr ? FindBarkComponent(speaker) : nullptr;
    const bool current = GetSoundGameServices().GameClockMs() < pending.expiry;
    int32_t result = kBarkRefused;
    if (speaker != nullptr && current && component != nullptr) {
      result = component->TryPlay(*pending.entry, nullptr);
      // The entry stays for the next frame until it plays, expires or loses its speaker or
      // component. Each failed retry also adds to the refused counter.
      if (result == kBarkRefused) {
        system.pending[kept++] = pending;
        continue;
      }
    }
    // Only finished entries get here. An expired one, or one whose speaker is gone, keeps the
    // refused result, so it reports failed = 1 and a null component. If the requester's instance
    // no longer exists, the event is not sent.
    if (GetInstance(pending.requesterInstance) != nullptr) {
      PendingBarkResult payload{result == kBarkPlayed ? 0u : 1u, pending.requester,
                                result != kBarkRefused ? component : nullptr};
      if (EventManager* events = GetEventManager())
        events->Broadcast(kPendingBarkResultEvent, nullptr, sizeof payload, &payload, 0);
    }
  }
  system.pendingCount = kept;
}

namespace {

// The speaker of a vocal: the instance's component, else a composite's section's; null with
// the refusal's message.
BarkComponent* VocalSpeaker(Instance& instance, int32_t section) {
  // A component on the instance itself wins, whatever section was asked for.
  if (BarkComponent* own = FindBarkComponent(&instance)) return own;
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  if (composite == nullptr) {
    Status(kShortMessageSize, "Cannot play Vocal, %s has no VocalComponent.", ObjectName(instance));
    return nullptr;
  }
  // -1 stands for no particular section and picks the first, as FindVocalComponent does.
  const int32_t index = section == -1 ? 0 : section;
  Instance* sectionInstance = composite->GetSectionInstance(index);
  if (sectionInstance == nullptr) {
    Status(kShortMessageSize, "UberObject %s failed to resolve sectionID %d", ObjectName(instance), index);
    return nullptr;
  }
  BarkComponent* component = FindBarkComponent(sectionInstance);
  if (component == nullptr)
    Status(kShortMessageSize, "Cannot play Vocal, %s has no VocalComponent.", ObjectName(*sectionInstance));
  return component;
}

}  // namespace

int32_t PlayInstanceVocal(SoundHandle* out, const VocalReference* vocal, Instance* instance, int32_t section,
                          const BarkRequester* requester) {
  BarkComponent* component = instance != nullptr && vocal != nullptr ? VocalSpeaker(*instance, section) : nullptr;
  // Counts only requests that were complete but found no speaker. The same request also reaches
  // the refused count below, so voiceless is a part of refused.
  if (instance != nullptr && vocal != nullptr && component == nullptr) ++GetBarkSystem().voiceless;
  const BarkTable* table = component != nullptr ? FindBarkTable(vocal->tableId) : nullptr;
  const BarkEntry* entry = table != nullptr ? BarkAt(*table, vocal->index) : nullptr;
  if (entry != nullptr && entry->enabled == 0) {
    Status(kShortMessageSize, "Bark is disabled.");
    entry = nullptr;
  }
  // A missing argument, speaker, table or entry and a disabled bark all end here, so component and
  // entry are both valid afterwards.
  if (entry == nullptr) {
    ++GetBarkSystem().refused;
    return kBarkRefused;
  }
  const int32_t result = component->TryPlay(*entry, requester);
  // `out` is written only when the line plays at once. For a queued bark it keeps its old value,
  // and the outcome comes later through the pending result event.
  if (result == kBarkPlayed && out != nullptr) *out = component->PlayingLine();
  return result;
}

}  // namespace zyn

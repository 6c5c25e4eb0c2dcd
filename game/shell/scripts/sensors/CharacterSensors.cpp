/*
 * Turns distance from an anchor into enter and leave events on the script object that owns the
 * sensor. A script value holds one counted reference to a record, and the record lists itself with
 * its kind's manager for as long as it lives. Each poll collects the kind's characters, sweeps
 * them against each enabled record and lets Track compare the result with the record's inside
 * list, so only a change can send an event. Handlers run script in the middle of a poll and may
 * move, destroy or create anything here, hence the serials, held references and retaken targets.
 */
#include "game/shell/scripts/sensors/CharacterSensors.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/senses/NpcSensorTargets.h"
#include "game/player/PlayerHooks.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

namespace {

constexpr uint32_t kCharacterValueWords = 1;

uint32_t EventOf(CharacterKind kind) { return kind == CharacterKind::kPlayer ? kPlayerSensorEvent : kNpcSensorEvent; }

CharacterSensorManager& ManagerOf(CharacterKind kind) {
  return kind == CharacterKind::kPlayer ? PlayerSensorManager() : NpcSensorManager();
}

// Each character of the kind's list, as the poll sees them.
template <class Visit>
void ForEachCharacter(CharacterKind kind, Visit visit) {
  if (kind == CharacterKind::kPlayer) {
    const uint32_t count = GetPlayerList().Count();
    for (uint32_t i = 0; i < count; ++i)
      if (Instance* player = FindPlayerInstance(static_cast<int32_t>(i))) visit(*player);
    return;
  }
  // Both branches pass over places without an instance, so the visitor gets live characters and no
  // place numbers.
  NpcSensorTargets& npcs = GetNpcSensorTargets();
  const uint32_t count = npcs.Count();
  for (uint32_t i = 0; i < count; ++i)
    if (Instance* npc = npcs.InstanceAt(i)) visit(*npc);
}

}  // namespace

CharacterSensorInst::CharacterSensorInst(CharacterKind kind, const SensorSettings& settings)
    : suspend(settings.suspend),
      notifyEnter(settings.notifyEnter),
      notifyLeave(settings.notifyLeave),
      oneShot(settings.oneShot),
      enabled(settings.enabled),
      kind_(kind) {
  SetRange(settings.range);
  ManagerOf(kind_).Add(this);
}

// Leaving the manager comes first, so a poll still walking its snapshot finds the record unlisted
// and passes it over.
CharacterSensorInst::~CharacterSensorInst() {
  ManagerOf(kind_).Remove(this);
  delete anchor_;
  SetOwner(0);
}

// Both final classes inherit this pair, so their records come from the script heap and must go
// back to it.
void* CharacterSensorInst::operator new(size_t size) { return ScriptAlloc(size); }
void CharacterSensorInst::operator delete(void* block) { ScriptFree(block); }

// The two fields must change together: tests use only the square, scripts read the plain range. A
// range of 5 is tested as 25.
void CharacterSensorInst::SetRange(float newRange) {
  range = newRange;
  rangeSquared = newRange * newRange;
}

// The old anchor is deleted before the new one is stored, so handing back the current anchor would
// leave the record with a deleted object.
void CharacterSensorInst::SetAnchor(IAnchor* anchor) {
  delete anchor_;
  anchor_ = anchor;
}

bool CharacterSensorInst::Centre(Vector3& centre) const {
  if (anchor_ == nullptr) return false;
  anchor_->GetPosition(&centre);
  return true;
}

// Centre must run before WithinRange, since it fills the point being measured from. The enabled
// flag is not looked at here; callers check it.
bool CharacterSensorInst::Test(const Instance* target) const {
  Vector3 centre = {};
  return target != nullptr && suspend == 0 && Centre(centre) && WithinRange(centre, target->position, rangeSquared);
}

bool CharacterSensorInst::IsInside(uint32_t targetId) const {
  return std::find(inside.begin(), inside.end(), targetId) != inside.end();
}

// Does not look for duplicates, so the caller asks IsInside first. The id and its slot bit go in
// together because the sweep filters by slot.
void CharacterSensorInst::AddInside(const Instance& target) {
  inside.insert(inside.begin(), target.uniqueId);
  insideSlots_.Set(target.handle.slotIndex);
}

// Sends no leave events. Characters still in range count as new arrivals at the next poll that
// tests them.
void CharacterSensorInst::ClearInside() {
  inside.clear();
  insideSlots_.Clear();
}

// Acts only on a change, and updates the inside list before sending, so a handler that looks at
// the sensor or sets off another poll finds the new state.
void CharacterSensorInst::Track(const SensorTarget& target, bool passes) {
  const bool wasInside = IsInside(target.uniqueId);
  if (passes == wasInside) return;
  const uint32_t slot = target.handle.slotIndex;
  if (passes) {
    inside.insert(inside.begin(), target.uniqueId);
    insideSlots_.Set(slot);
  } else {
    std::erase(inside, target.uniqueId);
    // The slot's bit stays while another id of it is inside (a slot reused meanwhile).
    if (slot < kInstanceSlots && !std::any_of(inside.begin(), inside.end(), [&](uint32_t id) {
          // An id that no longer finds an instance does not keep the bit set.
          const Instance* other = FindInstanceByIntroID(id);
          return other != nullptr && other->handle.slotIndex == slot;
        }))
      insideSlots_.Reset(slot);
  }
  // The list has changed by now even when this event is not wanted: a sensor that reports only
  // leaving must still know who came in.
  if ((passes ? notifyEnter : notifyLeave) == 0) return;
  if (Instance* instance = GetInstance(target.handle)) Send(*instance, passes);
}

// Callers hold a reference across this call, as the handler may drop the last script value of the
// sensor.
void CharacterSensorInst::Send(Instance& target, bool entered) {
  ScriptObject* owner = SensorOwner(owner_);
  if (owner == nullptr) return;
  // Cleared before the handler runs, so a handler that enables the sensor again has the last word.
  // Without an owner the shot is not used up.
  if (oneShot != 0) enabled = 0;
  ++eventsSent_;
  RaiseSensorEvent(*owner, EventOf(kind_), this, Ptr32<CharacterSensorInst>(this).Word(), kCharacterValueWords,
                   ScriptObjectOfInstance(&target), entered);
}

void CharacterSensorManager::Add(CharacterSensorInst* record) {
  records_.push_back(record);
  // The serial tells apart records that reuse an address: if record 7 is freed and record 8 is
  // made in its place, a snapshot entry with 7 no longer matches.
  serials_[record] = nextSerial_++;
}

void CharacterSensorManager::Remove(CharacterSensorInst* record) {
  std::erase(records_, record);
  serials_.erase(record);
}

// Uses the pointer only as a key and does not read through it, so it may be asked about a record
// already freed.
bool CharacterSensorManager::IsListed(CharacterSensorInst* record, uint64_t serial) const {
  const auto found = serials_.find(record);
  return found != serials_.end() && found->second == serial;
}

// Fills both lists in step, so index t means the same character in each, then notes the event
// count that dates them.
void CharacterSensorManager::TakeTargets() {
  targets_.Clear();
  targetIds_.clear();
  ForEachCharacter(kind_, [&](Instance& character) {
    targets_.Add(HandleOf(&character), character.position);
    targetIds_.push_back(character.uniqueId);
  });
  targetsTakenAt_ = SensorEventsRaised();
}

void CharacterSensorManager::PollRecord(CharacterSensorInst& record) {
  // The anchor and the targets are taken once; an event may move or remove them, so after
  // one both are taken again and the walk goes on at the next place (tracking a target
  // twice changes nothing). Most targets are outside and stay there: the sweep lists only
  // the others, and only they need the inside list.
  if (targetsTakenAt_ != SensorEventsRaised()) TakeTargets();
  Vector3 centre = {};
  // When this is false, every candidate fails its test, so a suspended sensor or one without an
  // anchor lets go of those inside.
  bool testable = record.Centre(centre) && record.suspend == 0;
  uint32_t listed = targets_.Sweep(0, centre, record.rangeSquared, testable, record.InsideSlots());
  uint32_t i = 0;
  while (i < listed) {
    const uint32_t t = targets_.Candidate(i++);
    // A candidate may be listed only because its slot was marked inside, so the distance still has
    // to be tested.
    const bool passes = testable && WithinRange(centre, targets_.PositionAt(t), record.rangeSquared);
    record.Track({targets_.HandleAt(t), targetIds_[t]}, passes);
    if (targetsTakenAt_ == SensorEventsRaised()) continue;
    TakeTargets();
    testable = record.Centre(centre) && record.suspend == 0;
    // Goes on after the target just tracked: an event at place 3 resumes at 4. Candidates are
    // listed anew, so their index restarts at 0.
    listed = targets_.Sweep(t + 1, centre, record.rangeSquared, testable, record.InsideSlots());
    i = 0;
  }
}

void CharacterSensorManager::Poll() {
  ++polls_;
  const uint32_t frame = frameCounter_++;
  // The snapshot's memory is kept for the next poll (a poll run inside this one starts
  // with a buffer of its own).
  std::vector<SnapshotEntry> snapshot = std::move(spareSnapshot_);
  snapshot.clear();
  // Pairs each record with its serial now, since records_ may change under the handlers.
  for (CharacterSensorInst* record : records_) snapshot.push_back({record, serials_[record]});
  TakeTargets();
  for (size_t k = 0; k < snapshot.size(); ++k) {
    // Player sensors: every second frame, neighbours on alternate frames.
    if (kind_ == CharacterKind::kPlayer && ((frame + static_cast<uint32_t>(k)) & 1u) != 0) continue;
    // Must come before the reference is taken, which would touch a freed record. With five player
    // sensors, frame 0 polls places 0, 2 and 4, frame 1 places 1 and 3.
    if (!IsListed(snapshot[k].record, snapshot[k].serial)) continue;
    RCObjectRef<CharacterSensorInst> held(snapshot[k].record);
    if (held->enabled != 0) PollRecord(*held);
  }
  spareSnapshot_ = std::move(snapshot);
}

// The managers live as long as the process: a sensor record let go late at exit still
// finds its manager.
CharacterSensorManager& PlayerSensorManager() {
  static auto* manager = new CharacterSensorManager(CharacterKind::kPlayer);
  return *manager;
}

CharacterSensorManager& NpcSensorManager() {
  static auto* manager = new CharacterSensorManager(CharacterKind::kNpc);
  return *manager;
}

// The pointer is borrowed; a caller that runs script or keeps it must take its own reference.
CharacterSensorInst* CharacterSensorOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<CharacterSensorInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

// Overwrites the word without releasing anything, so the value must not already hold a sensor. Any
// class name other than the player one makes an NPC sensor.
void CharacterSensorNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  const SensorSettings settings = ReadSensorSettings(initialValue);
  CharacterSensorInst* record = nullptr;
  if (strcmp(Row().className, "NtPlayerSensor") == 0) record = new NtPlayerSensorInst(settings);
  else record = new NtNPCSensorInst(settings);
  record->AddRef();
  StoreWord(value, Ptr32<CharacterSensorInst>(record).Word());
}

void CharacterSensorNativeType::Destroy(uint8_t* value) {
  if (CharacterSensorInst* record = CharacterSensorOf(value)) record->Release();
  if (value != nullptr) StoreWord(value, 0);
}

void CharacterSensorNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  CharacterSensorInst* incoming = CharacterSensorOf(source);
  // Adding before releasing keeps self-assignment sound: a count of 1 goes to 2 and back to 1,
  // where the reverse order would destroy the record.
  if (incoming != nullptr) incoming->AddRef();
  if (CharacterSensorInst* old = CharacterSensorOf(destination)) old->Release();
  StoreWord(destination, Ptr32<CharacterSensorInst>(incoming).Word());
}

void CharacterSensorNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  CharacterSensorInst* record = CharacterSensorOf(value);
  // A local of a method does not own its sensor.
  if (record == nullptr || method != nullptr) return;
  record->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
  // Only player sensors report characters already in range on being attached; NPC sensors leave
  // that to their poll.
  if (record->Kind() != CharacterKind::kPlayer || record->notifyEnter == 0 || record->enabled == 0) return;
  RCObjectRef<CharacterSensorInst> held(record);
  // Handles are gathered first because Send runs script that may change the player list during the
  // walk.
  std::vector<InstanceHandle> players;
  ForEachCharacter(CharacterKind::kPlayer, [&](Instance& player) { players.push_back(HandleOf(&player)); });
  for (const InstanceHandle& handle : players) {
    Instance* player = GetInstance(handle);
    if (player == nullptr || !record->Test(player) || record->IsInside(player->uniqueId)) continue;
    // Recorded before sending, so the next poll does not report the same arrival again.
    record->AddInside(*player);
    record->Send(*player, true);
  }
}

namespace {

CharacterSensorInst* SensorSelf(void* self) { return CharacterSensorOf(static_cast<const uint8_t*>(self)); }

void SensorSetEnabled(void* self, uint32_t n, const uint32_t* a, void*) {
  CharacterSensorInst* record = SensorSelf(self);
  if (record == nullptr) return;
  record->enabled = BoolArgument(n, a, 0) ? 1 : 0;
  // Happens even if the flag does not change, so enabling an enabled sensor makes it report those
  // in range again.
  record->ClearInside();
}

void SensorIsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  CharacterSensorInst* record = SensorSelf(self);
  StoreBoolResult(result, record != nullptr && record->enabled != 0);
}

void SensorSetAnchor(void* self, uint32_t n, const uint32_t* a, void*) {
  CharacterSensorInst* record = SensorSelf(self);
  const uint32_t address = WordArgument(n, a, 0);
  // An address that resolves to nothing keeps the present anchor, whereas a valid value without an
  // anchor removes it below.
  if (record == nullptr || ScriptAddress(address) == nullptr) return;
  IAnchor* anchor = AnchorOfValue(address);
  if (anchor != nullptr && anchor == record->Anchor()) return;
  // The record owns a copy, so the script's anchor value may go away on its own.
  record->SetAnchor(anchor != nullptr ? anchor->Clone() : nullptr);
}

// Compares records, not settings: two values are the same when they share one sensor. Without a
// readable argument the result is left unwritten.
void SensorSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr) StoreBoolResult(result, SensorSelf(self) == CharacterSensorOf(other));
}

// The inside list stays, so characters left outside by a smaller range get their leave event at a
// later poll.
void SensorSetRange(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CharacterSensorInst* record = SensorSelf(self)) record->SetRange(FloatArgument(n, a, 0));
}

void SensorRange(void* self, uint32_t, const uint32_t*, void* result) {
  CharacterSensorInst* record = SensorSelf(self);
  StoreFloatResult(result, record != nullptr ? record->range : 0.0f);
}

constexpr BuiltNative kCharacterSensorNatives[] = {
    {0, &SensorSetEnabled}, {1, &SensorIsEnabled}, {2, &SensorSetAnchor},
    {3, &SensorSame},       {4, &SensorSetRange},  {5, &SensorRange},
};

}  // namespace

std::span<const BuiltNative> CharacterSensorNatives() { return kCharacterSensorNatives; }

}  // namespace zyn

/*
 * Tells script objects when players or NPCs enter or leave a range around an anchor. Each sensor
 * is a reference-counted record that script values name by a 32-bit word, and it lists itself with
 * the manager of its kind while it exists. The manager's Poll runs Track on each enabled record,
 * which compares the range test with the list of ids already inside and sends an event on a
 * change. Events can run script that removes sensors or characters, so the loops that send them
 * work on copies, handles and held references.
 */
#include "game/shell/scripts/CharacterSensors.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/ScriptAddress.h"
#include "engine/script/ScriptHeap.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptValue.h"
#include "engine/script/natives/GameEvents.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/NsInstance.h"
#include "game/npc/NpcSensorTargets.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerLayer.h"

namespace zyn {

namespace {

// A sensor value is a single word, the Ptr32 of its record, and Send passes that word along with
// this count.
constexpr uint32_t kCharacterValueWords = 1;

uint32_t EventOf(CharacterKind kind) { return kind == CharacterKind::kPlayer ? kPlayerSensorEvent : kNpcSensorEvent; }

CharacterSensorManager& ManagerOf(CharacterKind kind) {
  return kind == CharacterKind::kPlayer ? PlayerSensorManager() : NpcSensorManager();
}

// Each character of the kind's list, as the poll sees them.
template <class Visit>
void ForEachCharacter(CharacterKind kind, Visit visit) {
  // Slots without an instance are skipped, so the visitor gets a reference that is not null.
  if (kind == CharacterKind::kPlayer) {
    const uint32_t count = GetPlayerLayer().PlayerCount();
    for (uint32_t i = 0; i < count; ++i)
      if (Instance* player = FindPlayerInstance(static_cast<int32_t>(i))) visit(*player);
    return;
  }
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

// Leaves the manager's list first, so a poll in progress finds the record unlisted and does not
// touch it.
CharacterSensorInst::~CharacterSensorInst() {
  ManagerOf(kind_).Remove(this);
  delete anchor_;
  SetOwner(0);
}

// Blocks from ScriptAlloc have to go back through ScriptFree, so the two operators must change
// together.
void* CharacterSensorInst::operator new(size_t size) { return ScriptAlloc(size); }
void CharacterSensorInst::operator delete(void* block) { ScriptFree(block); }

// Range and square must be set together, since Test compares against the square only: a range of 5
// stores 25.
void CharacterSensorInst::SetRange(float newRange) {
  range = newRange;
  rangeSquared = newRange * newRange;
}

// Takes ownership of the anchor and deletes the previous one, so callers pass a clone or null.
void CharacterSensorInst::SetAnchor(IAnchor* anchor) {
  delete anchor_;
  anchor_ = anchor;
}

bool CharacterSensorInst::Test(const Instance* target) const {
  // A suspended or anchorless sensor fails for everyone, so Track treats those still inside as
  // having left.
  if (anchor_ == nullptr || target == nullptr || suspend != 0) return false;
  Vector3 centre = {};
  anchor_->GetPosition(&centre);
  return WithinRange(centre, target->position, rangeSquared);
}

bool CharacterSensorInst::IsInside(uint32_t targetId) const {
  return std::find(inside.begin(), inside.end(), targetId) != inside.end();
}

// Only a change between the last result and this one sends an event. The list is updated before
// Send, and also when the notify flag is off, so a character that stays in range is not announced
// again.
void CharacterSensorInst::Track(Instance& target) {
  const bool passes = Test(&target);
  const bool wasInside = IsInside(target.uniqueId);
  if (passes && !wasInside) {
    inside.insert(inside.begin(), target.uniqueId);
    if (notifyEnter != 0) Send(target, true);
  } else if (!passes && wasInside) {
    std::erase(inside, target.uniqueId);
    if (notifyLeave != 0) Send(target, false);
  }
}

void CharacterSensorInst::Send(Instance& target, bool entered) {
  ScriptObject* owner = SensorOwner(owner_);
  if (owner == nullptr) return;
  // The one shot is spent only when there is an owner to tell. Disabling comes before the event,
  // so a handler that enables the sensor again is not overruled afterwards.
  if (oneShot != 0) enabled = 0;
  RaiseSensorEvent(*owner, EventOf(kind_), this, Ptr32<CharacterSensorInst>(this).Word(), kCharacterValueWords,
                   ScriptObjectOfInstance(&target), entered);
}

void CharacterSensorManager::Add(CharacterSensorInst* record) {
  records_.push_back(record);
  // The serial tells apart two records that were given the same address one after the other.
  serials_[record] = nextSerial_++;
}

void CharacterSensorManager::Remove(CharacterSensorInst* record) {
  std::erase(records_, record);
  serials_.erase(record);
}

// Looks the pointer up without dereferencing it, so it may be asked about a record that is already
// destroyed.
bool CharacterSensorManager::IsListed(CharacterSensorInst* record, uint64_t serial) const {
  const auto found = serials_.find(record);
  return found != serials_.end() && found->second == serial;
}

void CharacterSensorManager::PollRecord(CharacterSensorInst& record, const std::vector<InstanceHandle>& targets) {
  for (const InstanceHandle& handle : targets)
    if (Instance* target = GetInstance(handle)) record.Track(*target);
}

void CharacterSensorManager::Poll() {
  ++polls_;
  const uint32_t frame = frameCounter_++;
  struct Entry {
    CharacterSensorInst* record;
    uint64_t serial;
  };
  // Events may add or remove sensors and so change records_ during the loop. The copy keeps the
  // iteration valid, and the serials show which entries still stand.
  std::vector<Entry> snapshot;
  snapshot.reserve(records_.size());
  for (CharacterSensorInst* record : records_) snapshot.push_back({record, serials_[record]});
  // The characters by handle, resolved at each use: an event may remove some.
  std::vector<InstanceHandle> targets;
  // The characters are gathered once, so all sensors of this poll go through the same list.
  ForEachCharacter(kind_, [&](Instance& character) { targets.push_back(HandleOf(&character)); });
  for (size_t k = 0; k < snapshot.size(); ++k) {
    // Player sensors: every second frame, neighbours on alternate frames.
    if (kind_ == CharacterKind::kPlayer && ((frame + static_cast<uint32_t>(k)) & 1u) != 0) continue;
    if (!IsListed(snapshot[k].record, snapshot[k].serial)) continue;
    // Holds a reference while events run, so a script that drops its last value cannot destroy the
    // record in the middle of PollRecord.
    RCObjectRef<CharacterSensorInst> held(snapshot[k].record);
    if (held->enabled != 0) PollRecord(*held, targets);
  }
}

CharacterSensorManager& PlayerSensorManager() {
  static CharacterSensorManager manager(CharacterKind::kPlayer);
  return manager;
}

CharacterSensorManager& NpcSensorManager() {
  static CharacterSensorManager manager(CharacterKind::kNpc);
  return manager;
}

CharacterSensorInst* CharacterSensorOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<CharacterSensorInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

void CharacterSensorNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  const SensorSettings settings = ReadSensorSettings(initialValue);
  CharacterSensorInst* record = nullptr;
  // Any class name other than the player one makes an NPC sensor.
  if (strcmp(Row().className, "NtPlayerSensor") == 0) record = new NtPlayerSensorInst(settings);
  else record = new NtNPCSensorInst(settings);
  // This reference belongs to the script value, and Destroy or a later Assign gives it back.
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
  // The new reference is taken before the old one is dropped. When a value with the only reference
  // is assigned to itself, the count goes 1, 2, 1; the other order would reach 0 and destroy the
  // record.
  if (incoming != nullptr) incoming->AddRef();
  if (CharacterSensorInst* old = CharacterSensorOf(destination)) old->Release();
  StoreWord(destination, Ptr32<CharacterSensorInst>(incoming).Word());
}

void CharacterSensorNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  CharacterSensorInst* record = CharacterSensorOf(value);
  // A local of a method does not own its sensor.
  if (record == nullptr || method != nullptr) return;
  record->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
  // Only an enabled player sensor that notifies on entry goes on to announce the players already
  // in range, without waiting for a poll.
  if (record->Kind() != CharacterKind::kPlayer || record->notifyEnter == 0 || record->enabled == 0) return;
  RCObjectRef<CharacterSensorInst> held(record);
  std::vector<InstanceHandle> players;
  ForEachCharacter(CharacterKind::kPlayer, [&](Instance& player) { players.push_back(HandleOf(&player)); });
  for (const InstanceHandle& handle : players) {
    Instance* player = GetInstance(handle);
    if (player == nullptr || !record->Test(player) || record->IsInside(player->uniqueId)) continue;
    // Noted as inside before the event, so the next poll does not announce the same player again.
    record->inside.insert(record->inside.begin(), player->uniqueId);
    record->Send(*player, true);
  }
}

namespace {

CharacterSensorInst* SensorSelf(void* self) { return CharacterSensorOf(static_cast<const uint8_t*>(self)); }

void SensorSetEnabled(void* self, uint32_t n, const uint32_t* a, void*) {
  CharacterSensorInst* record = SensorSelf(self);
  if (record == nullptr) return;
  record->enabled = BoolArgument(n, a, 0) ? 1 : 0;
  // Forgets who was inside without sending leave events. A character still in range counts as
  // entering again at the next poll of an enabled sensor.
  record->inside.clear();
}

void SensorIsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  CharacterSensorInst* record = SensorSelf(self);
  StoreBoolResult(result, record != nullptr && record->enabled != 0);
}

void SensorSetAnchor(void* self, uint32_t n, const uint32_t* a, void*) {
  CharacterSensorInst* record = SensorSelf(self);
  const uint32_t address = WordArgument(n, a, 0);
  // A null address leaves the present anchor alone, whereas a valid address that yields no anchor
  // removes it below.
  if (record == nullptr || ScriptAddress(address) == nullptr) return;
  IAnchor* anchor = AnchorOfValue(address);
  if (anchor != nullptr && anchor == record->Anchor()) return;
  record->SetAnchor(anchor != nullptr ? anchor->Clone() : nullptr);
}

void SensorSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Compares the records and not the values' addresses, so two values are the same after one was
  // assigned to the other.
  if (other != nullptr) StoreBoolResult(result, SensorSelf(self) == CharacterSensorOf(other));
}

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

/*
 * Turns impacts, slides and joint motion into sounds and object events, one update at a time.
 * Records from a fixed pool gather in current_ under a key made from a body pair or a joint.
 * Update adds the awake registered joints, sorts and merges by key, then lets a record take over
 * the sound slots and event time of its namesake in previous_. Previous records without a
 * successor have their slide stopped and return to the pool. The current records then drive the
 * sound layer, raise events and become the previous ones.
 */
#include "engine/physics/sound/PhysicsSoundManager.h"

#include <cmath>
#include <cstring>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

// Null before Create and after Destroy, and Get hands that null out.
PhysicsSoundManager* g_manager = nullptr;

/// Sound-owner parameters.
enum : uint32_t {
  kParamImpactSpeed = 0,
  kParamSlideSpeed = 1,
  kParamRollSpeed = 2,
  kParamMass = 5,
  kParamImpactStrength = 6,
  kParamSlideParam = 7,
};
/// Integer parameters from the owning object: its collide component's last material and
/// its object type.
enum : uint32_t { kIntParamMaterial = 0, kIntParamObjectType = 2 };

/// Object events and their speed thresholds.
enum : uint32_t { kImpactEvent = 1, kSlideEvent = 2, kJointEvent = 3 };
constexpr float kSlideEventSpeed = 2.0f;
constexpr float kJointEventSpeed = 1.6f;
constexpr float kTensionPercent = 100.0f;

// Body B decides whenever there is one; body A counts only in its absence.
PhysicsWorld* WorldOf(const PhysicsBody* a, const PhysicsBody* b) {
  return b != nullptr ? b->world : a != nullptr ? a->world : nullptr;
}

bool Asleep(const PhysicsBody* body) { return body != nullptr && body->IsAsleep(); }

/// Stable by key; the frame's records are few and mostly in order already.
void SortByKey(PhysicsSoundRecord** records, uint32_t count) {
  for (uint32_t i = 1; i < count; ++i) {
    PhysicsSoundRecord* record = records[i];
    uint32_t j = i;
    for (; j > 0 && records[j - 1]->key > record->key; --j) records[j] = records[j - 1];
    records[j] = record;
  }
}

void SetOwnerObjectParams(PhysicsSoundLayer& layer, SoundOwnerHandle sound, Instance* object) {
  if (object == nullptr) return;
  const CollideComponent* collide = FindCollideComponent(object);
  layer.SetIntParam(sound, kIntParamMaterial, collide != nullptr ? static_cast<int32_t>(collide->lastMaterial) : 0);
  layer.SetIntParam(sound, kIntParamObjectType, object->objectData != nullptr ? object->objectData->objectType : 0);
}

/// The slot's owner, made from the definition when the slot is empty; 0 when it cannot be.
SoundOwnerHandle SlotOwner(PhysicsSoundLayer& layer, SoundSlots& slots, uint8_t key, const SoundDefinition& definition) {
  if (const SoundOwnerHandle owner = slots.Find(key)) return owner;
  const int32_t entry = slots.Acquire(key);
  // No slot to be had: callers take 0 as a sign to leave this sound out.
  if (entry < 0) return 0;
  const SoundOwnerHandle owner = layer.CreateOwner(definition);
  slots.Assign(entry, owner);
  return owner;
}

}  // namespace

// While a manager exists, a second call changes nothing and its settings are ignored.
void PhysicsSoundManager::Create(const PhysicsSoundSettings& settings) {
  if (g_manager == nullptr) g_manager = new PhysicsSoundManager(settings);
}

void PhysicsSoundManager::Destroy() {
  delete g_manager;
  g_manager = nullptr;
}

PhysicsSoundManager* PhysicsSoundManager::Get() { return g_manager; }

PhysicsSoundManager::PhysicsSoundManager(const PhysicsSoundSettings& settings)
    : settings_(settings),
      current_(new PhysicsSoundRecord*[settings.recordCapacity + 1]),
      previous_(new PhysicsSoundRecord*[settings.recordCapacity + 1]),
      // A frame's records and the previous frame's live together.
      pool_(new PhysicsSoundRecord[2 * settings.recordCapacity + 1]),
      joints_(new JointSoundEntry[settings.jointEntries + 1]) {
  // current_ and previous_ hold at most recordCapacity records each, so a capacity of 64 takes
  // 128. The pool's extra last element never goes on the free list.
  for (uint32_t i = 0; i < 2 * settings.recordCapacity; ++i) FreeRecord(&pool_[i]);
  // A null joint marks an unused entry, which Update passes over.
  std::memset(static_cast<void*>(joints_.get()), 0, (settings.jointEntries + 1) * sizeof(JointSoundEntry));
}

PhysicsSoundManager::~PhysicsSoundManager() {
  for (uint32_t i = 0; i < currentCount_; ++i) current_[i]->soundSlots.ReleaseAll();
  for (uint32_t i = 0; i < previousCount_; ++i) previous_[i]->soundSlots.ReleaseAll();
}

PhysicsSoundRecord* PhysicsSoundManager::TakeRecord() {
  PhysicsSoundRecord* record = free_;
  if (record == nullptr) return nullptr;
  // The link must be read before the clearing wipes it. The zeros matter later: no flags, no
  // second definition, and a lastEventTime of 0, which RaiseObjectEvents takes as never raised.
  free_ = record->nextFree;
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  return record;
}

// Releases the record's slots too, so sounds that should outlive the record must be moved out
// first, as CarryOver does with TakeFrom.
void PhysicsSoundManager::FreeRecord(PhysicsSoundRecord* record) {
  record->soundSlots.ReleaseAll();
  record->nextFree = free_;
  free_ = record;
}

// Body B is required; body A may be null and then gets a reserved index. A's index fills the low
// part of the key and B's the part above, so records of one pair in the same order share a key and
// are merged later. A given definition replaces only the first sound; the second is still looked
// up.
PhysicsSoundRecord* PhysicsSoundManager::AllocRecord(PhysicsBody* a, PhysicsBody* b,
                                                     const SoundDefinition* definition) {
  if (b == nullptr || currentCount_ >= settings_.recordCapacity) return nullptr;
  PhysicsSoundRecord* record = TakeRecord();
  if (record == nullptr) {
    overflowed_ = 1;
    return nullptr;
  }
  const PhysicsWorld& world = *WorldOf(a, b);
  const uint32_t indexA = a != nullptr ? world.BodyIndex(*a) : PhysicsSoundRecord::kNoBodyIndex;
  record->key = (indexA & PhysicsSoundRecord::kIndexMask) |
                (world.BodyIndex(*b) & PhysicsSoundRecord::kIndexMask) << PhysicsSoundRecord::kBodyBShift;
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  record->soundDef1 = definition != nullptr ? definition : layer.FindPairSound(a, *b);
  // Without body A the second definition stays null from the clearing, and UpdateSounds plays at
  // most one impact sound.
  if (a != nullptr) record->soundDef2 = layer.FindPairSound(b, *a);
  current_[currentCount_++] = record;
  return record;
}

// Entries are found by the joint's index in its world, reached through its bodies, so a joint with
// neither body has none. An index past the table also gives null, and the callers then do nothing.
JointSoundEntry* PhysicsSoundManager::EntryOf(const PhysicsJoint* joint) const {
  const PhysicsWorld* world = joint != nullptr ? WorldOf(joint->bodyA, joint->bodyB) : nullptr;
  if (world == nullptr) return nullptr;
  const uint32_t index = world->JointIndex(*joint);
  return index < settings_.jointEntries ? &joints_[index] : nullptr;
}

const JointSoundEntry* PhysicsSoundManager::JointEntry(const PhysicsJoint* joint) const { return EntryOf(joint); }

// Overwrites the whole entry, so a tension range must be set after registering, not before.
bool PhysicsSoundManager::RegisterJoint(PhysicsJoint* joint, const SoundDefinition* definition, uint32_t anchorMode) {
  JointSoundEntry* entry = EntryOf(joint);
  if (entry == nullptr) return false;
  *entry = {joint, definition, anchorMode, 0.0f, 1.0f};
  return true;
}

// Needs the joint still attached to a body, or its entry cannot be found. Only the pointer is
// cleared; that is enough for Update and OnJointEvent to ignore the rest.
void PhysicsSoundManager::UnregisterJoint(const PhysicsJoint* joint) {
  if (JointSoundEntry* entry = EntryOf(joint)) entry->joint = nullptr;
}

void PhysicsSoundManager::SetJointTensionRange(const PhysicsJoint* joint, float minimum, float maximum) {
  JointSoundEntry* entry = EntryOf(joint);
  if (entry == nullptr) return;
  // A range of 20 to 70 stores a minimum of 20 and a scale of 100 / 50 = 2. Equal bounds would
  // divide by zero, so they give a scale of 0 and leave the minimum as it was.
  if (minimum != maximum) {
    entry->tensionMinimum = minimum;
    entry->tensionScale = kTensionPercent / (maximum - minimum);
  } else {
    entry->tensionScale = 0.0f;
  }
}

PhysicsSoundRecord* PhysicsSoundManager::AllocJointRecord(const JointSoundEntry& entry) {
  PhysicsJoint& joint = *entry.joint;
  // A joint to the world has one body: it takes the place of body B.
  PhysicsBody* a = joint.bodyB != nullptr ? joint.bodyA : nullptr;
  PhysicsBody* b = joint.bodyB != nullptr ? joint.bodyB : joint.bodyA;
  PhysicsSoundRecord* record = AllocRecord(a, b, entry.definition);
  // Replaces the body pair's key, so that two joints between the same bodies stay apart while an
  // event and the motion of one joint meet under one key.
  if (record != nullptr) record->key = JointSoundKey(b->world->JointIndex(joint), b->world->BodyIndex(*b));
  return record;
}

void PhysicsSoundManager::OnJointEvent(const JointLimitEvent& event) {
  const JointSoundEntry* entry = EntryOf(event.joint);
  // The entry may be unregistered or belong to a different joint that now has this index, so the
  // pointer is compared as well.
  if (entry == nullptr || entry->joint != event.joint || entry->definition == nullptr) return;
  if (PhysicsSoundRecord* record = AllocJointRecord(*entry)) record->FromJointEvent(*event.joint, event.rate, entry->anchorMode);
}

// Each duplicate is folded into its right neighbour, so a run of equal keys ends up in its last
// record: keys 7, 7, 9 leave the second 7 and the 9. As the sort is stable, a joint event recorded
// before Update merges into the motion record Update added. This must run before CarryOver, while
// the records freed here hold no slots yet.
void PhysicsSoundManager::SortAndMerge() {
  SortByKey(current_.get(), currentCount_);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < currentCount_; ++i) {
    PhysicsSoundRecord* record = current_[i];
    if (i + 1 < currentCount_ && current_[i + 1]->key == record->key) {
      record->MergeInto(*current_[i + 1]);
      FreeRecord(record);
      continue;
    }
    current_[kept++] = record;
  }
  currentCount_ = kept;
}

// Walks both lists once, which needs both sorted and free of duplicates. Unmatched previous
// records are packed to the front in place: with previous keys 2, 5, 8 and current keys 5, 9, the
// 5 is handed over and previous_ keeps 2 and 8 for Update to end.
void PhysicsSoundManager::CarryOver() {
  uint32_t p = 0;
  uint32_t left = 0;
  for (uint32_t c = 0; c < currentCount_; ++c) {
    PhysicsSoundRecord& record = *current_[c];
    while (p < previousCount_ && previous_[p]->key < record.key) previous_[left++] = previous_[p++];
    if (p == previousCount_ || previous_[p]->key != record.key) continue;
    PhysicsSoundRecord* old = previous_[p++];
    // Counted before TakeFrom moves the slots out of the old record.
    const bool tookSlots = old->soundSlots.Count() != 0;
    record.soundSlots.TakeFrom(old->soundSlots);
    record.lastEventTime = old->lastEventTime;
    FreeRecord(old);
    if (record.isJoint != 0 && record.isImpact != 0 && tookSlots) {
      // A joint or reported impact that keeps sounding goes on as a slide. A joint's motion
      // record has no impact to go on with: it keeps its own slide.
      record.slidePosition = record.impactPosition;
      record.slideSpeed = record.impactSpeed;
      record.rollSpeed = 0.0f;
      record.slideWeightA = record.slideWeightB = record.impactCount;
      // With isImpact cleared, a joint that goes on sounding raises no further joint event, and
      // slide events are not raised for joints.
      record.isImpact = 0;
      record.isSlide = 1;
    }
  }
  while (p < previousCount_) previous_[left++] = previous_[p++];
  previousCount_ = left;
}

void PhysicsSoundManager::UpdateSounds(PhysicsSoundRecord& record) {
  if ((record.soundDef1 == nullptr && record.soundDef2 == nullptr) || (record.isImpact == 0 && record.isSlide == 0)) {
    return;
  }
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  Instance* object = GetInstance(record.owner);
  if (record.isImpact != 0) {
    const struct {
      uint8_t key;
      const SoundDefinition* definition;
    } impacts[] = {{kImpactSlotA, record.soundDef1}, {kImpactSlotB, record.soundDef2}};
    for (const auto& impact : impacts) {
      if (impact.definition == nullptr) continue;
      const SoundOwnerHandle sound = SlotOwner(layer, record.soundSlots, impact.key, *impact.definition);
      if (sound == 0) continue;
      layer.SetOneShot(sound, true);
      layer.SetFloatParam(sound, kParamMass, record.mass);
      // Only an impact stronger than the one the sound still holds sets it anew; any other zeroes
      // speed and strength. If the sound holds 5, an impact of 3 clears it to 0, and another 3
      // after that gets through.
      if (std::fabs(record.impactStrength) > std::fabs(layer.FloatParam(sound, kParamImpactStrength))) {
        layer.SetOwnerPosition(sound, record.impactPosition);
        layer.SetFloatParam(sound, kParamImpactSpeed, record.impactSpeed);
        layer.SetFloatParam(sound, kParamImpactStrength, record.impactStrength);
        SetOwnerObjectParams(layer, sound, object);
      } else {
        layer.SetFloatParam(sound, kParamImpactSpeed, 0.0f);
        layer.SetFloatParam(sound, kParamImpactStrength, 0.0f);
      }
    }
  }
  // The slide plays from the first definition alone; the second serves impacts only.
  if (record.isSlide != 0 && record.soundDef1 != nullptr) {
    const SoundOwnerHandle sound = SlotOwner(layer, record.soundSlots, kSlideSlot, *record.soundDef1);
    if (sound == 0) return;
    layer.SetOneShot(sound, false);
    // With no weight on either side there is no fresh position, so the sound stays where it was.
    if (record.slideWeightA > 0.0f || record.slideWeightB > 0.0f) layer.SetOwnerPosition(sound, record.slidePosition);
    layer.SetFloatParam(sound, kParamSlideSpeed, record.slideSpeed);
    layer.SetFloatParam(sound, kParamSlideParam, record.slideParam);
    layer.SetFloatParam(sound, kParamRollSpeed, record.rollSpeed);
    layer.SetFloatParam(sound, kParamMass, record.mass);
    SetOwnerObjectParams(layer, sound, object);
  }
}

// Raises at most one event per record, impact before slide. The time of the last one comes from
// CarryOver, so the interval holds across frames for as long as the pair or joint keeps getting
// records.
void PhysicsSoundManager::RaiseObjectEvents(PhysicsSoundRecord& record) {
  Instance* object = GetInstance(record.owner);
  if (object == nullptr) return;
  PhysicsObjectEvents& events = GetPhysicsObjectEvents();
  const float now = events.GameTimeMs();
  // A record that never raised one may; a clock that went back allows one too.
  const bool allowed = record.lastEventTime == 0.0f || now < record.lastEventTime ||
                       now - record.lastEventTime >= kEventInterval;
  if (!allowed) return;
  uint32_t event = 0;
  Vector3 at{};
  if (record.isImpact != 0 && record.isJoint == 0) {
    event = kImpactEvent;
    at = record.impactPosition;
  } else if (record.isSlide != 0 && record.isJoint == 0) {
    if (record.slideSpeed > kSlideEventSpeed) {
      event = kSlideEvent;
      at = record.slidePosition;
    }
  } else if (record.isJoint != 0 && record.isImpact != 0 && record.impactSpeed > kJointEventSpeed) {
    event = kJointEvent;
    at = record.impactPosition;
  }
  // A slide or joint too slow for its threshold ends here without touching lastEventTime, so it
  // does not delay a later event.
  if (event == 0) return;
  events.RaiseObjectDataEvent(*object, event, at);
  record.lastEventTime = now;
}

void PhysicsSoundManager::Update() {
  overflowed_ = 0;
  for (uint32_t i = 0; i < settings_.jointEntries; ++i) {
    const JointSoundEntry& entry = joints_[i];
    // A joint with a sleeping body gets no motion record; unless an event made one, its old record
    // finds no successor and its slide is stopped below.
    if (entry.joint == nullptr || Asleep(entry.joint->bodyA) || Asleep(entry.joint->bodyB)) continue;
    PhysicsSoundRecord* record = AllocJointRecord(entry);
    if (record == nullptr) break;
    record->FromJointMotion(*entry.joint, entry.anchorMode, entry.tensionMinimum, entry.tensionScale);
  }
  SortAndMerge();
  CarryOver();
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  for (uint32_t i = 0; i < previousCount_; ++i) {
    // The slide has to be looked up and stopped before FreeRecord lets the slots go.
    if (const SoundOwnerHandle slide = previous_[i]->soundSlots.Find(kSlideSlot)) layer.StopOwner(slide, kSlideEnded);
    FreeRecord(previous_[i]);
  }
  previousCount_ = 0;
  for (uint32_t i = 0; i < currentCount_; ++i) {
    PhysicsSoundRecord& record = *current_[i];
    record.Finalize();
    UpdateSounds(record);
    RaiseObjectEvents(record);
    for (uint8_t key : {kImpactSlotA, kImpactSlotB}) {
      const SoundOwnerHandle sound = record.soundSlots.Find(key);
      // An impact sound the layer no longer refreshes gives up its slot, so the next impact makes
      // a new owner.
      if (sound != 0 && !layer.RefreshOwner(sound)) record.soundSlots.Release(key);
    }
  }
  // The list goes over sorted and merged, as the next CarryOver expects. The other array's old
  // pointers are dead once currentCount_ is 0.
  current_.swap(previous_);
  previousCount_ = currentCount_;
  currentCount_ = 0;
}

// The fallback is declared before the slot, so it is built first and destroyed last; the slot
// never outlives it.
ServiceSlot<PhysicsSoundLayer>& PhysicsSoundLayerSlot() {
  static SilentPhysicsSoundLayer least;
  static ServiceSlot<PhysicsSoundLayer> slot(least);
  return slot;
}

ServiceSlot<PhysicsObjectEvents>& PhysicsObjectEventsSlot() {
  static NoPhysicsObjectEvents least;
  static ServiceSlot<PhysicsObjectEvents> slot(least);
  return slot;
}

}  // namespace zyn

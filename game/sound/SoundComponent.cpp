/*
 * Keeps one slot for each sound an object lists, plus a linked list of further sounds bound to the
 * object. Play fills a slot, and a restart may move the ending sound from its slot to the list.
 * Update places the slot sounds and the following tracked ones at their markers and drops list
 * nodes whose sound is over. Saving covers the slots alone, and loading plays them again through
 * Play. The components live in one shared table addressed by the instance's slot and unique id.
 */
#include "game/sound/SoundComponent.h"

#include <new>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

namespace {

// Integer sound variable 0: the surface material.
constexpr uint32_t kSurfaceVariable = 0;
// As a segment index this value asks for the definition's attachment, so a caller of Play cannot
// name segment 255 itself.
constexpr uint8_t kDefaultAttachmentIndex = 255;

// An id of 0 gives null without a lookup; Play then finds no owner in the slot and leaves it
// silent.
const SoundDefinition* SoundDataOf(const SoundComponentDefinition& definition) {
  return definition.sound != 0 ? static_cast<const SoundDefinition*>(FindDTPData(definition.sound)) : nullptr;
}

void PlaceOwner(SoundOwner& owner, Instance* instance, const MarkerRef& ref) {
  const Vector3 at = SoundComponentEmitterPosition(instance, ref);
  const float position[4] = {at.x, at.y, at.z, 1.0f};
  owner.SetPosition(position);  // non-finite positions become zero
}

// Packs kind into bits 0 to 7, reserved into 8 to 15 and index into 16 to 31: segment 3 (kind 1)
// becomes 0x00030001. MarkerFromWord must undo exactly this layout, since saved states hold the
// word.
uint32_t MarkerWord(const MarkerRef& ref) {
  return static_cast<uint32_t>(ref.kind) | (static_cast<uint32_t>(ref.reserved) << 8) |
         (static_cast<uint32_t>(ref.index) << 16);
}

MarkerRef MarkerFromWord(uint32_t word) {
  return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>((word >> 8) & 0xFF), static_cast<uint16_t>(word >> 16)};
}

bool IsDefaultAttachment(const MarkerRef& ref) { return ref.kind == MarkerRef::kSegment && ref.index == kDefaultAttachmentIndex; }

const SoundComponentEntry* SoundEntryOf(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr ? static_cast<const SoundComponentEntry*>(object->block.Definition(ComponentWord::kSound))
                           : nullptr;
}

}  // namespace

// The index is cut to 16 bits: 5 gives a segment reference with index 5, while -1 gives kind 0
// with index 65535.
MarkerRef MakeMarkerRef(int32_t index) {
  return {index >= 0 ? MarkerRef::kSegment : uint8_t{0}, 0, static_cast<uint16_t>(index)};
}

Vector3 SoundComponentEmitterPosition(Instance* instance, const MarkerRef& ref) {
  if (instance == nullptr) return Vector3{};
  // Index 0 stands for the instance itself, so its position is used without resolving a matrix.
  if ((ref.kind == 0 || ref.kind == MarkerRef::kSegment) && ref.index == 0) return instance->position;
  Matrix world;
  if (ResolveMarkerMatrix(instance, ref, &world, false) == 0) return instance->position;
  return Vector3{world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
}

// The definitions are pointed to, not copied. If the slot array cannot be allocated, count_ stays
// set but SoundCount reports 0, so loops and range checks have to go through SoundCount.
SoundComponent::SoundComponent(Instance& instance) : instance_(&instance) {
  const SoundComponentEntry* entry = SoundEntryOf(instance);
  if (entry == nullptr || entry->count == 0 || entry->definitions.Get() == nullptr) return;
  count_ = entry->count;
  definitions_ = entry->definitions.Get();
  slots_ = new (std::nothrow) TrackedSound[count_];
}

SoundComponent::~SoundComponent() {
  const ObjectData* data = instance_->objectData;
  const ObjectRecord* record = data != nullptr ? IsObjectResident(data->objectId) : nullptr;
  if (record == nullptr || record->state != kObjectResident) {
    // The object's data goes. Its definitions name sound resources by id, which other objects
    // may still play: only the sounds whose resources are already gone let go of them now.
    ReleaseSoundData(nullptr);
  } else {
    for (uint32_t i = 0; i < SoundCount(); ++i) Stop(i, kSoundStopNormal);
  }
  // Both branches need this: it is the only step here that stops the tracked sounds and frees
  // their nodes. It also walks the slots, so it has to come before they are deleted.
  StopAll(kSoundStopNormal);
  delete[] slots_;
}

void SoundComponent::StopRecord(TrackedSound& record, int32_t reason) {
  if (SoundOwner* owner = record.handle.Get()) owner->Stop(reason);
}

// A free slot starts at once. A slot whose sound is ending or done is first emptied as the restart
// mode says, and a sound in any other state makes the call do nothing.
void SoundComponent::Play(uint32_t index, int32_t value, MarkerRef ref) {
  if (index >= SoundCount()) return;
  const SoundComponentDefinition& definition = definitions_[index];
  TrackedSound& slot = slots_[index];
  if (IsDefaultAttachment(ref)) ref = MakeMarkerRef(definition.defaultAttachment);
  if (SoundOwner* owner = slot.handle.Get()) {
    const uint8_t state = owner->GetState();
    if (state == kSoundEnding || state == kSoundDone) {
      if (definition.restartMode == kSoundRestartStop) {
        owner->Stop(kSoundStopKill);
        slot.handle.Reset();
      } else if (definition.restartMode == kSoundRestartHandOver || definition.restartMode == kSoundRestartHandOverToo) {
        // The ending sound goes on by itself on the tracked list (a slot never follows).
        auto* handedOver = new TrackedSound(slot);
        // The copy keeps the old sound's handle, so that sound can finish while the emptied slot
        // takes the new one. The slot is reset only after the copy, or the handle would be lost.
        handedOver->next = tracked_;
        tracked_ = handedOver;
        slot.handle.Reset();
      }
    }
    // Also reached with an ending sound whose restart mode is none of the three handled above; it
    // keeps its slot.
    if (slot.handle.Get() != nullptr) return;  // still playing: not restarted
  }
  PlaySoundNow(&slot.handle, SoundDataOf(definition));
  SoundOwner* owner = slot.handle.Get();
  if (owner == nullptr) return;
  owner->IntVariable(kSurfaceVariable) = value;
  PlaceOwner(*owner, instance_, ref);
  owner->instance = instance_;
  // Stores the resolved marker, not the 255 request: with a default attachment of 4, Update and
  // SaveState see segment 4.
  slot.marker = ref;
}

void SoundComponent::Stop(uint32_t index, int32_t reason) {
  if (index >= SoundCount()) return;
  StopRecord(slots_[index], reason);
}

// Stops come before the release because the handles live in the nodes. Pointers returned by Track
// are invalid afterwards, while the slots keep their handles.
void SoundComponent::StopAll(int32_t reason) {
  for (uint32_t i = 0; i < SoundCount(); ++i) StopRecord(slots_[i], reason);
  for (TrackedSound* node = tracked_; node != nullptr; node = node->next) StopRecord(*node, reason);
  ReleaseTracked();
}

void SoundComponent::ReleaseTracked() {
  while (tracked_ != nullptr) {
    TrackedSound* next = tracked_->next;
    delete tracked_;
    tracked_ = next;
  }
}

// The list owns the node. The pointer stays valid until Update finds the sound over or StopAll
// runs, so set its marker and flag right away and do not hold on to it.
TrackedSound* SoundComponent::Track(const SoundHandle& handle) {
  auto* node = new TrackedSound();
  node->handle = handle;
  node->next = tracked_;
  tracked_ = node;
  if (SoundOwner* owner = node->handle.Get()) owner->instance = instance_;
  return node;
}

void SoundComponent::Update() {
  for (uint32_t i = 0; i < SoundCount(); ++i) {
    if (SoundOwner* owner = slots_[i].handle.Get()) PlaceOwner(*owner, instance_, slots_[i].marker);
  }
  // link points at the pointer that leads to the current node, so the head needs no special case.
  // With A, B, C and B done, A's next becomes C and link stays put, so C is examined next.
  TrackedSound** link = &tracked_;
  while (*link != nullptr) {
    TrackedSound* node = *link;
    SoundOwner* owner = node->handle.Get();
    if (owner == nullptr || owner->GetState() == kSoundDone) {
      *link = node->next;
      delete node;
      continue;
    }
    // A handed-over sound has no follow flag and stays where it was last placed.
    if ((node->flags & TrackedSound::kFollow) != 0) PlaceOwner(*owner, instance_, node->marker);
    link = &node->next;
  }
}

// Tracked sounds are not written. Three slots with only slot 1 playing at segment 2 with surface 7
// give: 3, 0, 1, 0x00020001, 7, 0.
void SoundComponent::SaveState(StateWriter& writer) {
  writer.WriteU32(SoundCount());
  for (uint32_t i = 0; i < SoundCount(); ++i) {
    SoundOwner* owner = slots_[i].handle.Get();  // a dead handle is released and counts as silent
    writer.WriteU8(owner != nullptr ? 1 : 0);
    if (owner == nullptr) continue;
    writer.WriteU32(MarkerWord(slots_[i].marker));
    // find reads the variable without adding it to the sound; a missing one is saved as 0.
    const auto value = owner->intVariables.find(kSurfaceVariable);
    writer.WriteU32(static_cast<uint32_t>(value != owner->intVariables.end() ? value->second : 0));
  }
}

// Sounds start again from their beginning, as no playing position is saved. Entries beyond the
// object's list are still read, keeping the stream in step, but Play ignores them. A stream that
// ends early leaves the sounds already started playing.
void SoundComponent::LoadState(StateReader& reader) {
  uint32_t count = 0;
  if (!reader.ReadU32(count)) return;
  // Every sound takes at least a byte: the stream's end bounds the loop.
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t playing = 0;
    if (!reader.ReadU8(playing)) return;
    if (playing == 0) continue;
    uint32_t marker = 0;
    uint32_t value = 0;
    if (!reader.ReadU32(marker) || !reader.ReadU32(value)) return;
    Play(i, static_cast<int32_t>(value), MarkerFromWord(marker));
  }
}

ComponentTable<SoundComponent>& SoundComponentArray() {
  static ComponentTable<SoundComponent> table;
  return table;
}

SoundComponent* CreateSoundComponent(uint32_t slot, uint32_t uniqueId, const void*) {
  // Only both words being 0 means no instance; slot 0 with a unique id is valid.
  if (slot == 0 && uniqueId == 0) return nullptr;
  Instance* instance = FindInstance(slot, uniqueId);
  if (instance == nullptr) return nullptr;
  return SoundComponentArray().Add(slot, uniqueId, *instance);
}

void RemoveSoundComponent(uint32_t slot) {
  ComponentTable<SoundComponent>& table = SoundComponentArray();
  // The range test comes first so that the table is asked about existing slots only; an owner of 0
  // means the slot is free.
  if (slot >= kInstanceSlotCount || table.OwnerOf(slot) == 0) return;
  table.Remove(table.Find(slot, table.OwnerOf(slot)));
}

SoundComponent* GetSoundComponent(const Instance* instance) {
  return instance != nullptr ? SoundComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId)
                             : nullptr;
}

void UpdateSoundComponents() {
  ComponentTable<SoundComponent>& table = SoundComponentArray();
  for (uint16_t slot = table.FirstUsedSlot(); slot != kNoLink;) {
    // The next slot is read before Update, so the walk does not depend on the current slot
    // afterwards.
    const uint16_t next = table.NextUsedSlot(slot);
    table.ComponentAt(slot)->Update();
    slot = next;
  }
}

}  // namespace zyn

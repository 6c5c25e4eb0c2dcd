/*
 * Keeps the table of light records and the scene light that belongs to each one, and lets
 * listeners take over a light at several points. AddLight takes a slot, offers the record to the
 * listeners and, if none takes it, creates the scene light; ReleaseLight undoes this and puts the
 * slot on a free list. BuildLightDescription and PlaceSceneLight translate a record into what the
 * scene light needs, and both creation and refresh go through them. One global manager is made by
 * CreateWorldLightManager and removed by DestroyWorldLightManager.
 */
#include "engine/world/lights/WorldLightManager.h"

#include <cmath>
#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/lights/SunLight.h"
#include "engine/world/lights/UnitLights.h"

namespace zyn {

namespace {

constexpr uint8_t kFlagHighBit = 0x80;
constexpr uint32_t kFlagHighBitWord = 0x8000;
/// Mode-flag bits 2, 3 and 4 and the render flag bits they add.
constexpr uint8_t kModeBitA = 0x04, kModeBitB = 0x08, kModeBitC = 0x10;
constexpr uint32_t kRenderBitA = 0x1000000, kRenderBitB = 0x2000000, kRenderBitC = 0x80000000;
/// Deferred states whose light takes the fixed first flag word.
// The draw modes of lights the deferred renderer alone draws (deferred only, probe).
constexpr int32_t kDeferredStateA = 2, kDeferredStateB = 5;
constexpr uint32_t kDeferredFlagWord = 8;

WorldLightManager* g_lightManager = nullptr;

// The first byte is the low one, and its bit 7 is also copied to bit 15: the bytes 0x81 and 0x02
// give 0x0281, then 0x8281.
uint32_t FlagWord(const uint8_t pair[2]) {
  uint32_t word = pair[0] | (static_cast<uint32_t>(pair[1]) << 8);
  if ((pair[0] & kFlagHighBit) != 0) word |= kFlagHighBitWord;
  return word;
}

// The added bits lie above the 16 bits FlagWord can fill, so the two combine without collision. A
// mode of 0x14 gives 0x81000000.
uint32_t ModeBits(uint8_t mode) {
  uint32_t bits = 0;
  if ((mode & kModeBitA) != 0) bits |= kRenderBitA;
  if ((mode & kModeBitB) != 0) bits |= kRenderBitB;
  if ((mode & kModeBitC) != 0) bits |= kRenderBitC;
  return bits;
}

// Adds the two extents of each axis and returns the length of the diagonal: sums of 2, 2 and 1
// give 3.
float BoxRadius(const float extents[6]) {
  const float x = extents[0] + extents[1];
  const float y = extents[2] + extents[3];
  const float z = extents[4] + extents[5];
  return std::sqrt(x * x + y * y + z * z);
}

void RestoreSavedValues(LightRecord& record) {
  record.intensity = record.savedIntensity;
  record.rangeScale = record.savedRangeScale;
  std::memcpy(record.colour, record.savedColour, sizeof record.colour);
}

}  // namespace

WorldLightManager::WorldLightManager() : sunCallback(&DefaultSunLightInterpolationCallback::Instance()) {
  slots_.reserve(kInitialSlots);
  for (Vector4& tint : tints_) tint = {1, 1, 1, 1};
}

WorldLightManager::~WorldLightManager() {
  while (blends != nullptr) {
    // The next pointer is read before the node that holds it is deleted.
    UnitLightBlend* next = blends->next;
    delete blends;
    blends = next;
  }
  for (Slot& slot : slots_) {
    // Records added without copy belong to the caller and are left alone.
    if (slot.owned) delete slot.light;
  }
}

int32_t WorldLightManager::TakeSlot() {
  // Freed slots are reused first, the latest one before older ones, through the indices chained in
  // nextFree.
  if (freeSlot_ != kNoSlot) {
    const int32_t index = freeSlot_;
    freeSlot_ = slots_[static_cast<size_t>(index)].nextFree;
    slots_[static_cast<size_t>(index)].nextFree = kNoSlot;
    return index;
  }
  // Growth may move the slots, so callers get an index and must not keep a Slot reference across
  // this call. Record pointers stay valid, as the table only stores their addresses.
  if (slots_.size() == slots_.capacity()) slots_.reserve(slots_.empty() ? 1 : slots_.size() * 2);
  slots_.push_back({});
  return static_cast<int32_t>(slots_.size() - 1);
}

int32_t WorldLightManager::AddLight(LightRecord& record, bool copy) {
  const int32_t index = TakeSlot();
  // The radius is written to the caller's record before the copy is made, so both carry it.
  if (record.type == LightRecord::kTypeBox) record.radius = BoxRadius(record.extents);
  LightRecord* stored = &record;
  if (copy) stored = new LightRecord(record);
  Slot& slot = slots_[static_cast<size_t>(index)];
  // Without copy the table keeps the caller's own address, so that record has to live until its
  // slot is released.
  slot.light = stored;
  slot.owned = copy;
  stored->slot = index;
  for (ILightNotifier* listener = listeners_; listener != nullptr; listener = listener->nextListener) {
    // The first listener to take the light ends the call: later ones are not asked, and LightAdded
    // is not sent to anyone.
    if (listener->TakeLight(*stored)) {
      stored->sceneLight = nullptr;
      return index;
    }
  }
  CreateSceneLight(*stored);
  for (ILightNotifier* listener = listeners_; listener != nullptr; listener = listener->nextListener) {
    listener->LightAdded(*stored);
  }
  if (copy) {
    record.slot = index;
    record.sceneLight = stored->sceneLight;
  }
  return index;
}

LightRecord* WorldLightManager::GetLight(int32_t slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  // ReleaseLight resets the slot, so a free one answers null here.
  return slots_[static_cast<size_t>(slot)].light;
}

void WorldLightManager::ReleaseLight(int32_t slotIndex) {
  LightRecord* record = GetLight(slotIndex);
  if (record == nullptr) return;
  // Values are restored first so that the listeners see the saved ones, and the scene light goes
  // after them, so LightRemoved can still read it from the record.
  RestoreSavedValues(*record);
  for (ILightNotifier* listener = listeners_; listener != nullptr; listener = listener->nextListener) {
    listener->LightRemoved(*record);
  }
  RemoveSceneLight(record);
  Slot& slot = slots_[static_cast<size_t>(slotIndex)];
  // The record is deleted last because the listeners and RemoveSceneLight both read it.
  if (slot.owned) delete record;
  slot = {};
  // Must follow the reset above, which would otherwise wipe the link to the next free slot.
  slot.nextFree = freeSlot_;
  freeSlot_ = slotIndex;
}

void WorldLightManager::RemoveSceneLight(LightRecord* record) {
  if (record == nullptr || record->sceneLight == nullptr) return;
  ISceneLight* light = record->sceneLight;
  LightSceneSlot().Get().ReleaseSceneLight(*light);
  record->sceneLight = nullptr;
  // Clears the sun pointer when it named this light, so the manager does not keep the address of a
  // released one.
  if (activeSun == light) activeSun = nullptr;
  ForgetSunLight(record->unit, light);
}

void WorldLightManager::CreateSceneLight(LightRecord& record) {
  LightDescription description;
  BuildLightDescription(description, record);
  ISceneLight* light = LightSceneSlot().Get().CreateSceneLight(description, record);
  // Stored before placing because PlaceSceneLight takes the light from the record. If the scene
  // returns null, the record stays without a light and a later RefreshSceneLight tries again.
  record.sceneLight = light;
  if (light != nullptr) PlaceSceneLight(record, LightCellGroupOfUnit(record.unit));
}

void WorldLightManager::RefreshSceneLight(int32_t slot) {
  LightRecord* record = GetLight(slot);
  if (record == nullptr) return;
  for (ILightNotifier* listener = listeners_; listener != nullptr; listener = listener->nextListener) {
    if (listener->TakeLightRefresh(*record)) {
      RemoveSceneLight(record);
      return;
    }
  }
  ISceneLight* light = record->sceneLight;
  if (light == nullptr) {
    CreateSceneLight(*record);
    return;
  }
  // The light is switched off while it is rewritten and then gets its earlier state back, so a
  // refresh does not turn on an inactive light.
  const bool wasActive = light->IsActive();
  light->SetActive(false);
  LightDescription description;
  BuildLightDescription(description, *record);
  light->SetDescription(description);
  PlaceSceneLight(*record, LightCellGroupOfUnit(record->unit));
  light->SetActive(wasActive);
}

void WorldLightManager::OffsetLight(LightRecord& record, const Vector3& offset) {
  for (ILightNotifier* listener = listeners_; listener != nullptr; listener = listener->nextListener) {
    if (listener->MoveLight(record, offset)) return;
  }
  // Directional lights are skipped here, just as PlaceSceneLight gives them no transform.
  if (record.sceneLight != nullptr && record.type != LightRecord::kTypeDirectional) record.sceneLight->Move(offset);
}

// Changes the records alone; an existing scene light shows the restored values once it is
// refreshed.
void WorldLightManager::RestoreAllLights() {
  for (Slot& slot : slots_) {
    if (slot.light == nullptr) continue;
    RestoreSavedValues(*slot.light);
    slot.light->disabled = 0;
  }
}

void WorldLightManager::UpdateListeners() {
  for (ILightNotifier* listener = listeners_; listener != nullptr; listener = listener->nextListener) {
    listener->Update();
  }
}

void WorldLightManager::AddLightListener(ILightNotifier& listener) {
  listener.nextListener = nullptr;
  // Appending at the tail means listeners are asked in the order they were added, which decides
  // who takes a light first. The links live in the listener itself, so it can be in the list once.
  listener.previousListener = listenersTail_;
  if (listenersTail_ != nullptr) {
    listenersTail_->nextListener = &listener;
  } else {
    listeners_ = &listener;
  }
  listenersTail_ = &listener;
}

void WorldLightManager::RemoveLightListener(ILightNotifier& listener) {
  if (listener.previousListener != nullptr) {
    listener.previousListener->nextListener = listener.nextListener;
  } else if (listeners_ == &listener) {
    // The head and tail are compared before they change, so removing a listener that is not linked
    // leaves the list as it was.
    listeners_ = listener.nextListener;
  }
  if (listener.nextListener != nullptr) {
    listener.nextListener->previousListener = listener.previousListener;
  } else if (listenersTail_ == &listener) {
    listenersTail_ = listener.previousListener;
  }
  listener.nextListener = nullptr;
  listener.previousListener = nullptr;
}

WorldLightManager* GetWorldLightManager() { return g_lightManager; }

WorldLightManager& CreateWorldLightManager() {
  if (g_lightManager == nullptr) g_lightManager = new WorldLightManager();
  return *g_lightManager;
}

void DestroyWorldLightManager() {
  delete g_lightManager;
  // Clearing the pointer makes GetWorldLightManager answer null and lets a later create call build
  // a new manager.
  g_lightManager = nullptr;
}

// Copy sizes come from the description's arrays, so the record's matching arrays must be at least
// as large.
void BuildLightDescription(LightDescription& out, const LightRecord& record) {
  out.type = record.type;
  out.radius = record.radius;
  out.intensity = record.intensity;
  std::memcpy(out.typeWords, record.typeWords, sizeof out.typeWords);
  std::memcpy(out.colour, record.colour, sizeof out.colour);
  std::memcpy(out.falloff, record.falloff, sizeof out.falloff);
  std::memcpy(out.typeBytes, record.typeBytes, sizeof out.typeBytes);
  std::memcpy(out.typeWordsB, record.typeWordsB, sizeof out.typeWordsB);
  std::memcpy(out.typeFloats, record.typeFloats, sizeof out.typeFloats);
  out.coneByte = record.coneByte;
  std::memcpy(out.coneFloats, record.coneFloats, sizeof out.coneFloats);
  out.shadowByte = record.castsShadowMap;
  std::memcpy(out.shadowFloats, record.shadowFloats, sizeof out.shadowFloats);
  std::memcpy(out.projection, record.projection, sizeof out.projection);
}

void PlaceSceneLight(LightRecord& record, void* cellGroup) {
  ISceneLight* light = record.sceneLight;
  if (light == nullptr) return;
  LightScene& scene = LightSceneSlot().Get();
  record.relativeStored = 0;
  SceneLightParameters parameters;
  parameters.colour = {record.colour[0] * kLightColourScale, record.colour[1] * kLightColourScale,
                       record.colour[2] * kLightColourScale, 1.0f};
  parameters.intensity = record.intensity;
  const bool fadesWithoutRange = record.type == LightRecord::kTypeNoRange && record.distanceFade != 0;
  // A light of this type with distance fade reaches to the end of its fade: a start of 30 and a
  // fade range of 10 give 40. Otherwise the radius is used.
  parameters.range = fadesWithoutRange ? record.fadeStart + record.fadeRange : record.radius;
  parameters.flagWords[0] = FlagWord(record.renderFlags);
  parameters.flagWords[1] = FlagWord(record.renderFlagsB);
  parameters.specular = record.specular;
  if (record.mode == kDeferredStateA || record.mode == kDeferredStateB) {
    // Replaces the first word, so it has to come before the mode bits are added, or they would be
    // lost. Mode flag 0x04 then gives 0x1000008.
    parameters.flagWords[0] = kDeferredFlagWord;
    if (scene.IsOffline()) parameters.specular = 0;
  }
  const uint32_t modeBits = ModeBits(record.modeFlags);
  parameters.flagWords[0] |= modeBits;
  parameters.flagWords[1] |= modeBits;
  std::memcpy(parameters.sceneBytes, record.sceneBytes, sizeof parameters.sceneBytes);
  parameters.coneByte = record.coneByte;
  std::memcpy(parameters.coneFloats, record.coneFloats, sizeof parameters.coneFloats);
  parameters.shadowByte = record.castsShadowMap;
  std::memcpy(parameters.shadowFloats, record.shadowFloats, sizeof parameters.shadowFloats);
  std::memcpy(parameters.projection, record.projection, sizeof parameters.projection);
  parameters.wantsView = record.wantsView;
  std::memcpy(parameters.viewWords, record.viewWords, sizeof parameters.viewWords);
  parameters.name = record.name;
  // Being attached overrides the record's placement mode; the placement words are copied for just
  // the one mode that uses them.
  if (record.attached != 0) {
    parameters.hasCullingCell = false;
    parameters.cullMode = SceneLightParameters::kCullAttached;
  } else {
    parameters.cullMode = record.placementMode;
    if (record.placementMode == LightRecord::kPlacementWithWords) {
      std::memcpy(parameters.cullWords, record.placementWords, sizeof parameters.cullWords);
    }
  }
  light->SetParameters(parameters);
  const bool directional = record.type == LightRecord::kTypeDirectional;
  // Directional lights and records marked global ignore the group passed in. For other lights it
  // can be null, as LightCellGroupOfUnit answers for a record without a unit.
  light->PlaceInCellGroup(directional || record.globalCellGroup != 0 ? scene.GlobalCellGroup() : cellGroup);
  if (!directional) light->SetTransform(record.matrix.Get());
}

void* LightCellGroupOfUnit(StreamUnit* unit) {
  if (unit == nullptr) return nullptr;
  // Goes up one level only: the parent's own parent is not looked at.
  StreamUnit* owner = unit->parent != nullptr ? unit->parent : unit;
  return LightSceneSlot().Get().UnitCellGroup(*owner);
}

}  // namespace zyn

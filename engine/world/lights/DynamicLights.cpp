/*
 * Runs a packed table of lights whose visible state lives in records held by the world light
 * manager. CreateDynamicLight fills an entry, registers a record and keeps its slot; the setters
 * reach the record through that slot, and UpdateDynamicLight advances the times, works out the
 * fade and passes the result to the scene light. A release moves the last entry into the freed
 * place, so a pointer or index may come to name another light, while the serial stays with its
 * own. Loops that go on after a release look at the same index again.
 */
#include "engine/world/lights/DynamicLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

constexpr float kFlickerTimeScale = 1.0f / 4096.0f;
constexpr float kFlickerLeastIntensity = 1.0f;
constexpr float kColourBytes = 255.0f;
constexpr float kRounding = 0.5f;
constexpr uint8_t kWholeRenderFlags = 0xF;
constexpr const char* kDynamicLightName = "Dynamic Light";
/// The parameters' intensity (their float at +44 is the record's intensity).
constexpr size_t kParametersIntensityOffset = 44;

class LeastDynamicLightParts final : public DynamicLightParts {
 public:
  bool AttachmentMatrix(Instance&, int16_t, Matrix&) override { return false; }
  int32_t FrameStep() override { return 1; }
  bool FollowedMarkerMatrix(Instance&, uint16_t, const uint8_t (&)[6], Matrix&) override { return false; }
  void* InstanceCellGroup(Instance&) override { return nullptr; }
};

DynamicLight g_dynamicLights[kDynamicLightCapacity];
uint32_t g_dynamicLightCount = 0;
uint32_t g_dynamicLightSerial = 0;

/// Releases the entry's light and moves the last entry into its place.
void ReleaseAtOnce(DynamicLight& entry) {
  if (WorldLightManager* manager = GetWorldLightManager()) manager->ReleaseLight(entry.slot);
  DynamicLight& last = g_dynamicLights[g_dynamicLightCount - 1];
  // The moved entry brings its slot along, so its light stays registered. With entries 0 to 4,
  // releasing entry 1 puts entry 4 there and leaves a count of 4; the caller's reference then
  // names the moved light.
  if (&last != &entry) entry = last;
  // Without the in-use bit, a pointer still held to the vacated place gets null from Record().
  last.flags = 0;
  last.followed = nullptr;
  --g_dynamicLightCount;
}

StreamUnit* LoadedUnitOf(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  const StreamComponent* stream = GetStreamComponent(instance);
  return stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
}

/// The fade of the followed instance's effects and drawable applied to a fade.
float ApplyInstanceFade(const DynamicLight& entry, float fade) {
  Instance* followed = entry.followed;
  if (followed == nullptr) return fade;
  float effectsFade = 0.0f;
  uint8_t fadeGroup = 0;
  // The effects' value counts as the share already faded out: 0.25 leaves 0.75 of the light. A
  // hidden drawable turns the light dark whatever the other fades are.
  if (DrawableEffectsSlot().Get().FindFade(*followed, effectsFade, fadeGroup)) fade *= 1.0f - effectsFade;
  const InstanceDrawable* drawable = InstanceDrawable::Of(followed);
  if (drawable != nullptr && (drawable->flags & InstanceDrawable::kHidden) != 0) fade = 0.0f;
  return fade;
}

// Clamps first, because converting a float outside a byte's range is undefined, and then cuts off
// the fraction: 0.5 becomes 127.5 and is stored as 127.
uint8_t ColourByte(float value) {
  return static_cast<uint8_t>(std::clamp(value * kColourBytes, 0.0f, kColourBytes));
}

void BuildDefaultLight(LightRecord& record) {
  record.renderFlags[0] |= kWholeRenderFlags;
  record.radius = 1.0f;
  record.type = 0;
  record.effectiveRangeScale = 1.0f;
  record.rangeScale = 1.0f;
  record.intensity = 1.0f;
  for (uint32_t i = 0; i < LightRecord::kFalloffSteps; ++i) {
    const float t = static_cast<float>(i) / kColourBytes;
    // Falls off as 1 - t squared; the added half makes the cast round to nearest. For i = 51, t is
    // 0.2 and 255 x 0.96 = 244.8, stored as 245.
    record.falloff[i] = static_cast<uint8_t>(kRounding + kColourBytes * (1.0f - t * t));
  }
}

}  // namespace

ServiceSlot<DynamicLightParts>& DynamicLightPartsSlot() {
  static LeastDynamicLightParts least;
  static ServiceSlot<DynamicLightParts> slot(least);
  return slot;
}

LightRecord* DynamicLight::Record() const {
  if ((flags & kInUse) == 0) return nullptr;
  WorldLightManager* manager = GetWorldLightManager();
  return manager != nullptr ? manager->GetLight(slot) : nullptr;
}

// The fade in takes precedence over the fade out. With a fadeIn of 10, an elapsed time of 3 gives
// 0.3; later, with a fadeOut of 20, a timeLeft of 5 gives 0.25. The strict comparisons pass over a
// fade time of 0 as long as the times are not negative, so nothing is divided by it.
float DynamicLight::CurrentFade() const {
  if (elapsed < fadeIn) return static_cast<float>(elapsed) / static_cast<float>(fadeIn);
  if (timeLeft != kNoLimit && timeLeft < fadeOut) return static_cast<float>(timeLeft) / static_cast<float>(fadeOut);
  return 1.0f;
}

void DynamicLight::SetPosition() {
  LightRecord* record = Record();
  if (record == nullptr || followed == nullptr) return;
  Matrix matrix = record->matrix.Get();
  matrix.SetTranslation(followed->position);
  record->matrix.Set(matrix);
}

void DynamicLight::SetWorldPosition(const Vector3& position) {
  LightRecord* record = Record();
  if (record == nullptr) return;
  Matrix matrix = record->matrix.Get();
  matrix.SetTranslation(position);
  record->matrix.Set(matrix);
}

void DynamicLight::SetDirection(const Vector3& direction) {
  LightRecord* record = Record();
  if (record == nullptr) return;
  Vector3 z = direction;
  // A direction without usable length leaves the rotation as it was.
  if (!z.IsNormalizable()) return;
  z.Normalize();
  const Vector3 up = {0, 1, 0, 0};
  Vector3 x = Cross(up, z);
  // Straight up or down: the world's x axis stands in for the missing side axis.
  if (x.IsNormalizable()) {
    x.Normalize();
  } else {
    x = {1, 0, 0, 0};
  }
  // Needs no normalizing: z and x are unit vectors at right angles. For the starting direction (0,
  // -1, 0), x is (1, 0, 0) and y becomes (0, 0, 1).
  const Vector3 y = Cross(z, x);
  Matrix matrix = record->matrix.Get();
  // Saved before the axes are replaced and written back with its w, so that turning the light does
  // not move it.
  const Vector3 position = matrix.GetTranslation();
  matrix.SetAxes(x, y, z);
  matrix.SetTranslation(position);
  matrix.m[3][3] = position.w;
  record->matrix.Set(matrix);
}

void DynamicLight::SetColour(uint8_t red, uint8_t green, uint8_t blue) {
  LightRecord* record = Record();
  if (record == nullptr) return;
  record->colour[0] = red;
  record->colour[1] = green;
  record->colour[2] = blue;
}

void DynamicLight::SetColour(const Vector4& colour) {
  SetColour(ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z));
}

void DynamicLight::SetRadius(float radius) {
  LightRecord* record = Record();
  if (record == nullptr) return;
  // The mark is what makes the next UpdateDynamicLight pass the range to the scene light; without
  // it only the record would hold the new radius.
  if (record->radius != radius) flags |= kRadiusChanged;
  record->radius = radius;
}

void DynamicLight::SetIntensity(float scale) {
  LightRecord* record = Record();
  if (record == nullptr) return;
  // The scale is kept apart from the faded result because each update multiplies it by the fade
  // again; a scale of 2 at a fade of 0.25 gives 0.5 in the record.
  intensityScale = scale;
  record->intensity = scale * ApplyInstanceFade(*this, CurrentFade());
}

void DynamicLight::SetGroup(uint32_t group) {
  LightRecord* record = Record();
  if (record == nullptr || group >= kLightGroupCount) return;
  record->group = static_cast<uint16_t>(group);
}

void DynamicLight::Follow() {
  LightRecord* record = Record();
  if (record == nullptr || followed == nullptr || (flags & kPlacedByEffect) != 0) return;
  // A marker or bone matrix replaces the whole transform, rotation included. When there is none,
  // the light falls back to the instance's position and keeps its own rotation.
  if (attachment != kAtPosition) {
    Matrix matrix;
    if (DynamicLightPartsSlot().Get().AttachmentMatrix(*followed, attachment, matrix)) {
      record->matrix.Set(matrix);
      return;
    }
  }
  SetPosition();
}

void DynamicLight::LetGo(int32_t fadeOutTime, bool immediate) {
  if ((flags & kInUse) == 0) return;
  // A given time replaces both values, so the fade out runs over its full length. With 0 the
  // remaining time is cut to fadeOut but never lengthened: for a fadeOut of 10, 50 becomes 10 and
  // 4 stays 4.
  if (fadeOutTime != 0) {
    fadeOut = fadeOutTime;
    timeLeft = fadeOutTime;
  } else if (timeLeft == kNoLimit || timeLeft > fadeOut) {
    timeLeft = fadeOut;
  }
  // The light stays where it last was. The creator is kept, so RemoveInstanceDynamicLights still
  // finds a light that is fading out.
  followed = nullptr;
  if (timeLeft >= 1 && !immediate) return;
  ReleaseAtOnce(*this);
}

void DynamicLight::AnimateFlicker(const FlickerTable& table, int32_t time) {
  if (Record() == nullptr || table.count == 0) return;
  // The whole part picks the key and the fraction blends it with the next one, the last key
  // blending back into the first. With 4 keys, a time of 6144 gives 1.5, halfway between keys 1
  // and 2.
  const float at = static_cast<float>(time) * kFlickerTimeScale;
  const float whole = std::floor(at);
  const float t = at - whole;
  const uint32_t first = static_cast<uint32_t>(static_cast<int64_t>(whole) % table.count);
  const uint32_t second = (first + 1) % table.count;
  const FlickerKey& a = table.keys[first];
  const FlickerKey& b = table.keys[second];
  uint8_t colour[3];
  for (int i = 0; i < 3; ++i) {
    colour[i] = static_cast<uint8_t>(a.colour[i] + (b.colour[i] - a.colour[i]) * t);
  }
  SetColour(colour[0], colour[1], colour[2]);
  // The floor applies to the scale only; the light's own fade and the instance's can still bring
  // the record's intensity below it.
  SetIntensity(std::max(a.intensity + (b.intensity - a.intensity) * t, kFlickerLeastIntensity));
}

DynamicLight* CreateDynamicLight(Instance* owner, int16_t attachment, int8_t priority, int32_t lifetime,
                                 bool startsDark, const uint8_t* parameters) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return nullptr;
  for (uint32_t i = 0; i < g_dynamicLightCount; ++i) {
    // A new light replaces the first one still following the same owner. Lights without an owner
    // do not replace each other here.
    if ((g_dynamicLights[i].flags & DynamicLight::kInUse) != 0 && g_dynamicLights[i].followed == owner && owner != nullptr) {
      ReleaseAtOnce(g_dynamicLights[i]);
      break;
    }
  }
  if (g_dynamicLightCount == kDynamicLightCapacity) {
    // Looks for the lowest priority, the earliest entry winning a tie. If that is 3, a new light
    // of priority 3 is refused and one of 4 takes the place.
    uint32_t lowest = 0;
    for (uint32_t i = 1; i < g_dynamicLightCount; ++i) {
      if (g_dynamicLights[i].priority < g_dynamicLights[lowest].priority) lowest = i;
    }
    if (g_dynamicLights[lowest].priority >= priority) return nullptr;
    ReleaseAtOnce(g_dynamicLights[lowest]);
  }
  DynamicLight& entry = g_dynamicLights[g_dynamicLightCount++];
  // The fade times start at 0, so the light has full strength until the caller sets them.
  entry = {};
  entry.followed = owner;
  entry.creator = owner;
  entry.timeLeft = lifetime;
  entry.priority = priority;
  entry.attachment = attachment;
  entry.intensityScale = 1.0f;
  if (parameters != nullptr) {
    // Copied as bytes because the parameters are a plain byte array, which need not be aligned for
    // a float.
    std::memcpy(&entry.intensityScale, parameters + kParametersIntensityOffset, sizeof entry.intensityScale);
  }
  entry.flags = DynamicLight::kInUse | DynamicLight::kRadiusChanged;
  entry.serial = g_dynamicLightSerial++;

  LightRecord record;
  std::memset(&record, 0, sizeof record);
  if (parameters != nullptr) {
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + kDynamicLightParametersOffset, parameters,
                kDynamicLightParametersSize);
  } else {
    BuildDefaultLight(record);
  }
  // Holds only until the next update, which computes the intensity anew from the scale and the
  // fade.
  if (startsDark) record.intensity = 0.0f;
  record.name = kDynamicLightName;
  record.dynamic = 1;
  record.unit = LoadedUnitOf(owner);
  Matrix identity;
  identity.SetIdentity();
  record.matrix.Set(identity);

  // The slot has to be stored first, since SetDirection and Follow reach the record through it.
  entry.slot = manager->AddLight(record, true);
  // Points the light straight down; a matrix that Follow takes from an attachment overrides this.
  entry.SetDirection({0, -1, 0, 0});
  entry.Follow();
  manager->RefreshSceneLight(entry.slot);
  return &entry;
}

DynamicLight* FindInstanceDynamicLight(const Instance* instance, int16_t lightId) {
  if (instance == nullptr) return nullptr;
  for (uint32_t i = 0; i < g_dynamicLightCount; ++i) {
    DynamicLight& entry = g_dynamicLights[i];
    if ((entry.flags & DynamicLight::kInUse) == 0 || entry.followed != instance) continue;
    if (lightId == DynamicLight::kAnyId || entry.lightId == lightId) return &entry;
  }
  return nullptr;
}

DynamicLight* FindDynamicLightBySerial(uint32_t serial) {
  for (uint32_t i = 0; i < g_dynamicLightCount; ++i) {
    if ((g_dynamicLights[i].flags & DynamicLight::kInUse) != 0 && g_dynamicLights[i].serial == serial) return &g_dynamicLights[i];
  }
  return nullptr;
}

void RemoveInstanceDynamicLights(const Instance* instance, int16_t lightId) {
  if (instance == nullptr) return;
  for (uint32_t i = 0; i < g_dynamicLightCount;) {
    DynamicLight& entry = g_dynamicLights[i];
    // The creator counts too, so that lights which have stopped following the instance go with it.
    const bool owned = entry.followed == instance || entry.creator == instance;
    const bool idMatches = lightId == DynamicLight::kAnyId || entry.lightId == lightId;
    if ((entry.flags & DynamicLight::kInUse) != 0 && owned && idMatches) {
      ReleaseAtOnce(entry);  // the last entry moved here is looked at next
    } else {
      ++i;
    }
  }
}

// Working from the end means that no entry has to be moved.
void ClearDynamicLights() {
  while (g_dynamicLightCount > 0) ReleaseAtOnce(g_dynamicLights[g_dynamicLightCount - 1]);
}

void ResetDynamicLightTable() {
  g_dynamicLightCount = 0;
  for (DynamicLight& entry : g_dynamicLights) entry.flags &= static_cast<uint8_t>(~(DynamicLight::kInUse | DynamicLight::kRadiusChanged));
}

bool UpdateDynamicLight(DynamicLight& entry) {
  // Taken before the times advance, so a fade in starts from dark: with a fadeIn of 4 and a step
  // of 1, successive updates use 0, 0.25, 0.5, 0.75 and then 1.
  float fade = entry.CurrentFade();
  const int32_t step = DynamicLightPartsSlot().Get().FrameStep();
  entry.elapsed += step;
  if (entry.timeLeft != DynamicLight::kNoLimit) {
    entry.timeLeft -= step;
    // A lifetime of 10 with a step of 1 ends in the tenth update. After the release the reference
    // may name the moved entry, so nothing more is done with it here.
    if (entry.timeLeft <= 0) {
      entry.followed = nullptr;
      ReleaseAtOnce(entry);
      return false;
    }
  }
  LightRecord* record = entry.Record();
  if (record == nullptr) return true;
  entry.Follow();
  if (entry.followed != nullptr) {
    fade = ApplyInstanceFade(entry, fade);
    // Looked up each time because the instance may have passed into another unit; the scene
    // light's cell group below is derived from it.
    record->unit = LoadedUnitOf(entry.followed);
  }
  record->intensity = entry.intensityScale * fade;
  ISceneLight* light = record->sceneLight;
  // The radius mark is left set on this path, so the range is still passed on by a later update
  // that finds a scene light.
  if (light == nullptr) {
    GetWorldLightManager()->RefreshSceneLight(entry.slot);
    return true;
  }
  if ((entry.flags & DynamicLight::kRadiusChanged) != 0) {
    light->SetRange(record->radius);
    entry.flags &= static_cast<uint8_t>(~DynamicLight::kRadiusChanged);
  }
  light->SetTransform(record->matrix.Get());
  light->PlaceInCellGroup(LightCellGroupOfUnit(record->unit));
  light->SetIntensity(record->intensity);
  return true;
}

void UpdateDynamicLights() {
  for (uint32_t i = 0; i < g_dynamicLightCount;) {
    if (UpdateDynamicLight(g_dynamicLights[i])) ++i;
  }
}

// Changes only the records; the scene lights take the shifted matrices at their next update.
void ShiftDynamicLights(const Vector3& offset) {
  for (uint32_t i = 0; i < g_dynamicLightCount; ++i) {
    LightRecord* record = g_dynamicLights[i].Record();
    if (record == nullptr) continue;
    Matrix matrix = record->matrix.Get();
    Vector3 position = matrix.GetTranslation();
    position += offset;
    matrix.SetTranslation(position);
    record->matrix.Set(matrix);
  }
}

uint32_t GetDynamicLightCount() { return g_dynamicLightCount; }

// The index is not checked: it must be below kDynamicLightCapacity, and only entries below the
// count are in use.
DynamicLight& GetDynamicLight(uint32_t index) { return g_dynamicLights[index]; }

}  // namespace zyn

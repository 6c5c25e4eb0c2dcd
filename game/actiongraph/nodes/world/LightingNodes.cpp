// Lighting nodes: a unit's ambient light, single unit lights and the light groups (or a unit
// light's levels). Colours travel as unsigned words whose bytes 0-2 are red, green and blue;
// the words these nodes build carry 0xFF in byte 3.
//
//   416 AGUnitSetAmbientLightNode   413 AGUnitLightInstanceNode   198 AGLighting_LightGroupNode

#include <algorithm>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightManager.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Red ends up in the lowest byte: {255, 128, 0} gives 0xFF | 0x8000 | 0 | 0xFF000000 = 0xFF0080FF.
uint32_t PackColour(const uint8_t (&rgb)[3]) {
  return static_cast<uint32_t>(rgb[0]) | static_cast<uint32_t>(rgb[1]) << 8 | static_cast<uint32_t>(rgb[2]) << 16 | kOpaque;
}

// Undoes PackColour. Byte 3 is dropped, so 0xFF0080FF and 0x000080FF both give {255, 128, 0}, and
// a colour arriving without the opaque byte works the same.
void UnpackColour(uint32_t colour, uint8_t (&rgb)[3]) {
  rgb[0] = static_cast<uint8_t>(colour);
  rgb[1] = static_cast<uint8_t>(colour >> 8);
  rgb[2] = static_cast<uint8_t>(colour >> 16);
}

// The ambient record of a loaded unit (its settings' default part environment), or null.
UnitEnvironment* FindAmbientRecord(int32_t unitId) {
  // Each step of the chain can be null. Callers look the record up again for every use instead of
  // keeping the pointer, because the unit can be unloaded between activations.
  StreamUnit* unit = FindStreamUnit(unitId);
  UnitSettings* settings = unit != nullptr && unit->unitData != nullptr ? unit->unitData->settings.Get() : nullptr;
  return settings != nullptr ? reinterpret_cast<UnitEnvironment*>(settings->partBlock) : nullptr;
}

}  // namespace

/// Changes a unit's two ambient lights, reports them, and puts back what the unit had.
class AGUnitSetAmbientLightNode final : public ActionGraphNode {
 public:
  // The last byte read is the flag at offset 23.
  static constexpr uint32_t kDataBytes = 24;

  AGUnitSetAmbientLightNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 5),
        unitId_(Read<uint16_t>(data, 20)),
        reportAtStart_(Flag(data, 22)),
        secondEnables_(Flag(data, 23)) {
    BindFloatInput(0, &values_.firstIntensity, Read<float>(data, 0));
    BindUnsignedInput(1, &values_.firstColour, Read<uint32_t>(data, 4));
    BindFloatInput(2, &values_.secondIntensity, Read<float>(data, 8));
    BindUnsignedInput(3, &values_.secondColour, Read<uint32_t>(data, 12));
    BindSignalInput(4);
    // The snapshot has to be taken before this node writes anything to the record, since Restore
    // puts back exactly these values. The braces fill Ambient by position, so they depend on the
    // order of its fields.
    if (const UnitEnvironment* record = FindAmbientRecord(unitId_)) {
      saved_ = {record->ambientIntensity, PackColour(record->ambient), record->secondAmbientIntensity,
                PackColour(record->secondAmbient)};
      // Kept outside Ambient because the enable flag has no input or output of its own.
      savedSecondEnabled_ = record->hasSecondAmbient;
    }
  }

  // Destroying the node undoes its changes to the unit. With the unit no longer loaded there is no
  // record, and nothing is written.
  ~AGUnitSetAmbientLightNode() override {
    if (UnitEnvironment* record = FindAmbientRecord(unitId_)) Restore(*record);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // The start activation only reports the saved values; the record stays untouched until an
    // input is written.
    if (reason == kActivateStart && reportAtStart_) Report(saved_);
    if (reason != kActivateInputWritten) return;
    UnitEnvironment* record = FindAmbientRecord(unitId_);
    if (record == nullptr) return;
    // Only fields whose input was written are stored, so the others keep what the record already
    // holds.
    if (Written(*this, 0)) record->ambientIntensity = values_.firstIntensity;
    if (Written(*this, 1)) UnpackColour(values_.firstColour, record->ambient);
    if (Written(*this, 2)) record->secondAmbientIntensity = values_.secondIntensity;
    if (Written(*this, 3)) UnpackColour(values_.secondColour, record->secondAmbient);
    // Writing either value of the second light can switch it on, but no input here switches it
    // off. Only Restore can bring back a cleared flag.
    if (secondEnables_ && (Written(*this, 2) || Written(*this, 3))) record->hasSecondAmbient = 1;
    // Handled after the writes above, so the reset wins when it fires in the same activation.
    // Copying saved_ into values_ makes the report below carry the restored numbers.
    if (Written(*this, 4)) {
      Restore(*record);
      values_ = saved_;
    }
    Report(values_);
  }

 private:
  // The fields follow the order of inputs 0 to 3, which is also that of outputs 1 to 4.
  struct Ambient {
    float firstIntensity = 0.0f;
    uint32_t firstColour = 0;
    float secondIntensity = 0.0f;
    uint32_t secondColour = 0;
  };

  void Restore(UnitEnvironment& record) const {
    record.ambientIntensity = saved_.firstIntensity;
    UnpackColour(saved_.firstColour, record.ambient);
    record.secondAmbientIntensity = saved_.secondIntensity;
    UnpackColour(saved_.secondColour, record.secondAmbient);
    record.hasSecondAmbient = savedSecondEnabled_;
  }
  void Report(const Ambient& ambient) {
    Signal(*this, 0);
    SendFloat(*this, 1, ambient.firstIntensity);
    SendUnsigned(*this, 2, ambient.firstColour);
    SendFloat(*this, 3, ambient.secondIntensity);
    SendUnsigned(*this, 4, ambient.secondColour);
  }

  uint16_t unitId_;
  bool reportAtStart_;
  bool secondEnables_;
  Ambient values_;
  Ambient saved_;
  uint8_t savedSecondEnabled_ = 0;
};

/// Switches, brightens, tints and narrows the placed light of a unit light entry.
class AGUnitLightInstanceNode final : public ActionGraphNode {
 public:
  // The last byte read is the flag at offset 24.
  static constexpr uint32_t kDataBytes = 25;
  static constexpr float kMaxIntensity = 5.0f;
  // Above zero, so a written range can never collapse the scale to nothing.
  static constexpr float kMinRange = 0.001f;
  static constexpr float kMaxRange = 1.0f;

  AGUnitLightInstanceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 4),
        unitId_(Read<uint16_t>(data, 20)),
        index_(Read<uint16_t>(data, 22)),
        reportAtStart_(Flag(data, 24)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(2, &intensity_, Read<float>(data, 4));
    BindUnsignedInput(3, &colour_, Read<uint32_t>(data, 8));
    BindFloatInput(4, &range_, Read<float>(data, 12));
    BindSignalInput(5);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Searched for on every activation, so no pointer outlives the unit. Without a light the node
    // does nothing and fires no output.
    LightRecord* light = FindLight();
    if (light == nullptr) return;
    // The values to return to are taken here, at start and before the input handling below, not in
    // the constructor.
    if (reason == kActivateStart) {
      savedIntensity_ = light->intensity;
      savedColour_ = PackColour(light->colour);
      savedRange_ = light->effectiveRangeScale;
      if (reportAtStart_) Report(savedIntensity_, savedColour_, savedRange_);
      return;
    }
    if (reason != kActivateInputWritten) return;
    // When both switches fire in one activation, input 1 is applied last and the light ends up
    // disabled.
    if (Written(*this, 0)) light->disabled = 0;
    if (Written(*this, 1)) light->disabled = 1;
    // The clamped value also goes back into the input's variable, so the report shows what was
    // applied: 7.0 becomes 5.0 in the light and on output 1, and -1.0 becomes 0.0.
    if (Written(*this, 2)) light->intensity = intensity_ = std::clamp(intensity_, 0.0f, kMaxIntensity);
    if (Written(*this, 3)) UnpackColour(colour_, light->colour);
    if (Written(*this, 4)) light->rangeScale = range_ = std::clamp(range_, kMinRange, kMaxRange);
    // Runs after the writes above and so overrides them. The disabled flag is not part of what is
    // put back.
    if (Written(*this, 5)) {
      light->intensity = intensity_ = savedIntensity_;
      UnpackColour(colour_ = savedColour_, light->colour);
      light->rangeScale = range_ = savedRange_;
    }
    // Must follow all the field writes, so that the refresh sees their final values. A light
    // without a slot has nothing to refresh.
    if (WorldLightManager* manager = GetWorldLightManager(); manager != nullptr && light->slot != WorldLightManager::kNoSlot) {
      manager->RefreshSceneLight(light->slot);
    }
    Report(intensity_, colour_, range_);
  }

 private:
  // The loaded unit's placed light that stands for the entry, or null.
  LightRecord* FindLight() const {
    const StreamUnit* unit = FindStreamUnit(unitId_);
    const UnitContents* contents = unit != nullptr && unit->unitData != nullptr ? unit->unitData->contents.Get() : nullptr;
    if (contents == nullptr) return nullptr;
    // A linear search in which the first match wins. Table entries can be null, and both the unit
    // id and the index must agree.
    for (uint32_t i = 0; i < contents->lightCount; ++i) {
      auto* light = reinterpret_cast<LightRecord*>(contents->lights.Get()[i].Get());
      if (light != nullptr && light->unitLightUnit == unitId_ && light->unitLightIndex == index_) return light;
    }
    return nullptr;
  }
  void Report(float intensity, uint32_t colour, float range) {
    Signal(*this, 0);
    SendFloat(*this, 1, intensity);
    SendUnsigned(*this, 2, colour);
    SendFloat(*this, 3, range);
  }

  uint16_t unitId_;
  uint16_t index_;
  bool reportAtStart_;
  float intensity_ = 0.0f;
  uint32_t colour_ = 0;
  float range_ = 0.0f;
  float savedIntensity_ = 0.0f;
  uint32_t savedColour_ = 0;
  float savedRange_ = 1.0f;
};

/// Fades a light group's (or a unit light's) on level, intensity and range level, and puts
/// them back.
class AGLighting_LightGroupNode final : public ActionGraphNode {
 public:
  // The last value read is the four-byte float at offset 40.
  static constexpr uint32_t kDataBytes = 44;
  static constexpr uint8_t kTargetUnitLight = 1;
  static constexpr float kMinRangeLevel = 0.00001f;
  static constexpr float kMaxRangeLevel = 1.0f;

  AGLighting_LightGroupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 1),
        unitLight_(data[0] == kTargetUnitLight),
        group_(Read<uint16_t>(data, 2)),
        lightIndex_(Read<uint16_t>(data, 4)),
        fadeIn_(Read<float>(data, 24)),
        fadeOut_(Read<float>(data, 28)),
        intensityTime_(Read<float>(data, 32)),
        rangeTime_(Read<float>(data, 36)),
        resetTime_(Read<float>(data, 40)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(2, &intensity_, Read<float>(data, 12));
    BindFloatInput(3, &range_, Read<float>(data, 16));
    BindSignalInput(4);
    BindSignalInput(5);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    // Clamped before the branch, so groups and unit lights get the same limits: 0.0 becomes
    // 0.00001 and 2.0 becomes 1.0. Intensity is passed on as it came.
    if (Written(*this, 3)) range_ = std::clamp(range_, kMinRangeLevel, kMaxRangeLevel);
    if (unitLight_) SwitchUnitLight();
    else SwitchGroup();
    // Fires for every input activation, even when the target took no change, such as a unit light
    // index above 255.
    Signal(*this, 0);
  }

 private:
  // The group setters ignore group 0 and numbers above 17.
  void SwitchGroup() const {
    // The calls run in input order, so when several inputs fire together the off call follows the
    // on call and the resets come last.
    if (Written(*this, 0)) SetGroupOn(group_, true, fadeIn_);
    if (Written(*this, 1)) SetGroupOn(group_, false, fadeOut_);
    if (Written(*this, 2)) SetGroupIntensity(group_, intensity_, intensityTime_);
    if (Written(*this, 3)) SetGroupRange(group_, range_, rangeTime_);
    if (Written(*this, 4)) ResetGroup(group_, resetTime_);
    if (Written(*this, 5)) ResetAllGroups(resetTime_);
  }
  // The unit light setters act only on a loaded unit's entry (on and off only on one that
  // its switch does not drive).
  void SwitchUnitLight() const {
    // The index is stored in 16 bits but the reference holds 8. Without this check the cast would
    // turn 256 into 0 and address a different light.
    if (lightIndex_ > UINT8_MAX) return;
    const UnitLightReference light = {group_, static_cast<uint8_t>(lightIndex_)};
    if (Written(*this, 0)) SetUnitLightOn(light, true, fadeIn_);
    if (Written(*this, 1)) SetUnitLightOn(light, false, fadeOut_);
    if (Written(*this, 2)) SetUnitLightIntensity(light, intensity_, intensityTime_);
    if (Written(*this, 3)) SetUnitLightRange(light, range_, rangeTime_);
    if (Written(*this, 4)) ResetUnitLight(light, resetTime_);
  }

  bool unitLight_;
  uint16_t group_;  // the group, or the unit id of the unit light
  uint16_t lightIndex_;
  // Each is passed unchanged as the last argument of its setter; both resets share resetTime_.
  float fadeIn_, fadeOut_, intensityTime_, rangeTime_, resetTime_;
  float intensity_ = 0.0f;
  float range_ = 0.0f;
};

namespace {

// The array exists for its initialisers: they call Add for each class during static
// initialisation, and nothing here reads the stored results.
const int32_t kLightingRegistered[] = {
    Add<AGUnitSetAmbientLightNode>(416),
    Add<AGUnitLightInstanceNode>(413),
    Add<AGLighting_LightGroupNode>(198),
};

}  // namespace

}  // namespace zyn::nodes

// The sound plex node: plays a sound resource on an object (or prepared without one), keeps
// it at the object's attach point, pauses, stops and restarts it, drives its parameters and
// the global sound variables, and reports its stream markers, its finish and its end.
//
//   389 AGSoundPlexNode

#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/instance/Instance.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/sound/SoundComponent.h"

namespace zyn::nodes {

/// One parameter input's descriptor: a plex parameter of the sound or a global sound
/// variable, by id.
struct PlexParameterInput {
  static constexpr int16_t kPlexParameter = 0;
  static constexpr int16_t kGlobalVariable = 1;
  int16_t target;
  uint16_t id;
  float initial;
};
static_assert(sizeof(PlexParameterInput) == 8);

class AGSoundPlexNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kParametersAt = 124;
  static constexpr uint32_t kParameters = 6;
  static constexpr uint32_t kDataBytes = kParametersAt + kParameters * sizeof(PlexParameterInput);

  AGSoundPlexNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, kInputs, 6),
        attach_(Flag(data, 0)),
        restartMode_(Read<uint32_t>(data, 4)),
        parametersInUse_(Read<uint32_t>(data, 8)),
        soundId_(Read<uint32_t>(data, 12)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 92));
    BindIntInput(1, &attachPoint_, Read<int32_t>(data, 96));
    BindPositionInput(2, position_, Read<float>(data, 100), Read<float>(data, 104), Read<float>(data, 108));
    for (uint32_t i = 3; i < 8; ++i) BindSignalInput(i);
    BindIntInput(8, &stopReason_, Read<int32_t>(data, 112));
    BindFloatInput(9, &ownerValues_[0], Read<float>(data, 116));
    BindFloatInput(10, &ownerValues_[1], Read<float>(data, 120));
    for (uint32_t i = 0; i < kParameters; ++i) {
      memcpy(&parameters_[i], data + kParametersAt + i * sizeof(PlexParameterInput), sizeof(PlexParameterInput));
      BindFloatInput(kFirstParameter + i, &values_[i], parameters_[i].initial);
    }
  }

  ~AGSoundPlexNode() override {
    if (SoundOwner* sound = sound_.Get()) sound->Stop(kSoundStopKill);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason == kActivateStart) {
      for (uint32_t i = 0; i < parametersInUse_ && i < kParameters; ++i) {
        if (Written(*this, kFirstParameter + i)) SetParameter(i, true);
      }
    } else if (reason == kActivateUpdate) {
      Follow();
    } else if (reason == kActivateInputWritten) {
      Command();
      for (uint32_t i = 0; i < kParameters; ++i) {
        if (Written(*this, kFirstParameter + i)) SetParameter(i, false);
      }
    }
  }

 private:
  static constexpr uint32_t kInputs = 17;
  static constexpr uint32_t kFirstParameter = 11;
  static constexpr uint32_t kStopThenStart = 1;
  static constexpr uint32_t kStartBeside = 2;
  static constexpr uint32_t kPausedBits = kSoundOwnerFrozen;
  static constexpr uint32_t kHeldBits = kSoundOwnerFrozen | kSoundOwnerFreezeAfterUpdate;

  const SoundDefinition* Resource() const { return static_cast<const SoundDefinition*>(FindDTPData(soundId_)); }
  static bool Paused(const SoundOwner& sound) { return (sound.params.flags & kPausedBits) != 0; }

  // The attach point of input 1: a segment, a marker key, or -9999999 for key 0.
  MarkerRef AttachPoint() const {
    constexpr int32_t kKeyZero = -9999999;
    if (attachPoint_ >= 0) return {MarkerRef::kSegment, 0, static_cast<uint16_t>(attachPoint_)};
    const int32_t key = attachPoint_ == kKeyZero ? 0 : -attachPoint_;
    return {MarkerRef::kKey, 0, static_cast<uint16_t>(key)};
  }

  void Command() {
    SoundOwner* sound = sound_.Get();
    if (Written(*this, 3)) {
      // Prepared without an owner: it waits, frozen, for a start on the object.
      if (sound == nullptr) PrepareSound(&sound_, Resource());
      if (sound_.Get() == nullptr) Signal(*this, 3);
      return;
    }
    if (Written(*this, 2) && sound != nullptr) {
      sound->SetPosition(position_);
      return;
    }
    if (Written(*this, 4)) {
      StartOnObject(sound);
      return;
    }
    if (sound == nullptr) return;
    if (Written(*this, 6)) sound->params.flags |= kPausedBits;
    if (Written(*this, 7)) sound->params.flags &= ~kPausedBits;
    if (Written(*this, 5)) sound->Stop(Paused(*sound) ? kSoundStopKill : stopReason_);
  }

  void StartOnObject(SoundOwner* sound) {
    if (sound != nullptr && !Paused(*sound)) {
      if (restartMode_ == kStopThenStart) {
        sound->Stop(stopReason_);
        sound_.Reset();
        sound = nullptr;
      } else if (restartMode_ == kStartBeside) {
        PlaySound(&second_, Resource(), 0.0f);
      } else {
        return;  // it keeps playing
      }
    }
    if (sound == nullptr) {
      PlaySound(&sound_, Resource(), 0.0f);
      sound = sound_.Get();
    }
    if (sound == nullptr) {
      Signal(*this, 3);
      return;
    }
    SoundOwner* beside = second_.Get();
    if (Instance* instance = Resolve(*this, ref_)) {
      const MarkerRef at = AttachPoint();
      const Vector3 vector{position_[0], position_[1], position_[2], 0.0f};
      const Vector3 place = vector.IsNearZero() ? SoundComponentEmitterPosition(instance, at) : vector;
      const float position[4] = {place.x, place.y, place.z, 1.0f};
      sound->SetPosition(position);
      if (beside != nullptr) beside->SetPosition(position);
      sound->IntVariable(kObjectVariable) = instance->objectData != nullptr ? static_cast<int32_t>(instance->objectData->objectId) : 0;
      if (const CollideComponent* collide = FindCollideComponent(instance))
        sound->IntVariable(kSurfaceVariable) = static_cast<int32_t>(collide->lastMaterial);
      SoundComponent* sounds = GetSoundComponent(instance);
      if (sounds == nullptr) sounds = CreateSoundComponent(instance->handle.slotIndex, instance->handle.uniqueId, nullptr);
      if (TrackedSound* tracked = sounds != nullptr ? sounds->Track(sound_) : nullptr; tracked != nullptr && attach_)
        tracked->SetFollow(at);
    }
    sound->params.flags &= ~kHeldBits;
    if (beside != nullptr) beside->params.flags &= ~kHeldBits;
    Signal(*this, 0);
    finishing_ = false;
    StartUpdates();
  }

  // A parameter input's value to its target; at start a global variable takes only a value
  // that is not negative.
  void SetParameter(uint32_t i, bool atStart) {
    const PlexParameterInput& parameter = parameters_[i];
    if (parameter.target == PlexParameterInput::kGlobalVariable) {
      if (!atStart || values_[i] >= 0.0f) GetSoundVariable(parameter.id) = values_[i];
    } else if (parameter.target == PlexParameterInput::kPlexParameter) {
      if (SoundOwner* sound = sound_.Get()) sound->FloatVariable(parameter.id) = values_[i];
    }
  }

  // Per frame: finishing once, the stream's markers, and the end of the sound.
  void Follow() {
    SoundOwner* sound = sound_.Get();
    if (sound == nullptr) {
      StopUpdates();
      if (!finishing_) Signal(*this, 4);
      Signal(*this, 5);
      return;
    }
    const uint8_t state = sound->GetState();
    if (state == kSoundEnding && !finishing_) {
      finishing_ = true;
      Signal(*this, 4);
    } else if (state == kSoundPlaying && sound->marker.hit) {
      sound->marker.hit = false;
      SendInt(*this, 1, sound->marker.id);
      const char text[2] = {static_cast<char>(sound->marker.byte), '\0'};
      SendText(*this, 2, text);
    }
  }

  // The sound's integer variables it is started with: the surface material and the object.
  static constexpr uint32_t kSurfaceVariable = 0;
  static constexpr uint32_t kObjectVariable = 2;

  bool attach_;
  uint32_t restartMode_;
  uint32_t parametersInUse_;
  uint32_t soundId_;
  AGInstanceRef ref_;
  int32_t attachPoint_ = 0;
  float position_[4] = {};
  int32_t stopReason_ = 0;
  // The two owner values: the sound owner has no field they name, so they are only held.
  float ownerValues_[2] = {};
  PlexParameterInput parameters_[kParameters];
  float values_[kParameters] = {};
  bool finishing_ = false;
  SoundHandle sound_;
  SoundHandle second_;
};

namespace {

const int32_t kSoundPlexRegistered = Add<AGSoundPlexNode>(389);

}  // namespace

}  // namespace zyn::nodes

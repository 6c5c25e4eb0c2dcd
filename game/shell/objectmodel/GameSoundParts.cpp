/*
 * Connects the engine's instance, fragment, event and unit-part interfaces to the sound
 * components, with effect spawns and unit navigation alongside. The first four classes do their
 * few real steps directly and answer the rest with an empty body or a neutral value, while the
 * unit-part and bendable-prop classes own a least-parts object and pass on what they don't handle.
 * None of them keeps sound state: an instance's sound component is looked up at each call and may
 * be absent. InstallGameSoundParts puts one static object of each class into its slot, and callers
 * then arrive through those interfaces.
 */
#include "game/shell/objectmodel/GameSoundParts.h"

#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/lifecycle/InstanceLightBirthSteps.h"
#include "engine/navigation/UnitNavigation.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/world/units/LeastUnitPartServices.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/components/BendieParts.h"
#include "game/sound/ObjectSounds.h"
#include "game/sound/SoundComponent.h"
#include "game/sound/SwaySounds.h"
#include "game/sound/UnitSounds.h"

namespace zyn {

namespace {

// Only the sound step does work. The empty overrides are complete answers, so a birth that runs
// through them goes on without that step's result.
class GameLightBirthSteps final : public InstanceLightBirthSteps {
 public:
  void CreateStaticComponents(Instance&, const Vector3&) override {}
  void CreatePartComponents(Instance&, uint32_t, uint32_t, const Vector3&) override {}
  // The returned component is dropped. A null result, which FindSound below also allows for,
  // doesn't stop the birth.
  void CreateSound(Instance& instance) override { CreateObjectSoundComponent(instance); }
  void SetUpCollision(Instance&, bool) override {}
  void RunFragmentCommands(Instance&) override {}
  void HoldFirstAnimation(Instance&) override {}
  void CreateMarkup(Instance&) override {}
};

// Names the component that saves or restores each part of an instance's state. Null says that the
// instance has none for that part, which is the fixed answer here for collision, drawable and
// effects.
class GameInstanceStateParts final : public InstanceStateParts {
 public:
  ISavableComponent* FindCollide(Instance&) override { return nullptr; }
  ISavableComponent* FindDrawable(Instance&) override { return nullptr; }
  ISavableComponent* FindEffects(Instance&) override { return nullptr; }
  // A saved sound state is read by a component even when the object lists no sounds (it
  // plays none of them), so the record's later fields stay in step.
  ISavableComponent* FindSound(Instance& instance, bool create) override {
    // A component that already exists is reused, so asking twice with create set doesn't make a
    // second one for the same instance.
    if (SoundComponent* sounds = GetSoundComponent(&instance)) return sounds;
    // Without create this is a pure lookup: the caller gets null and the instance is left as it
    // was.
    if (!create) return nullptr;
    // The component built from the object's own sounds comes first, since only that one can play
    // them. The bare one below, tied to the instance by slot index and unique id, is the fallback
    // when this gives null.
    if (SoundComponent* sounds = CreateObjectSoundComponent(instance)) return sounds;
    return CreateSoundComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
  }
};

// Carries out the commands of fragments. Sounds are addressed by a signed index, so both sound
// commands drop negative values before they cast to unsigned.
class GameFragmentCommandParts final : public FragmentCommandParts {
 public:
  // An empty list, so no commands are found through the instance itself.
  FragmentCommandList InstanceList(Instance&) override { return {}; }
  void SpawnEffect(const uint32_t* body, uint32_t bodyBytes, const FragmentEffectContext& context, Instance& instance,
                   const ObjectData* data, uint32_t) override {
    // Everything but the last argument is handed on; that one is ignored here.
    SpawnFragmentEffect(body, bodyBytes, context, instance, data);
  }
  void SetRenderScale(Instance&, float) override {}
  // One is the neutral scale: a size multiplied by it stays as it is.
  float ObjectScale(Instance&) override { return 1.0f; }
  void SetVariable(Instance&, const FragmentVariable&) override {}
  void ControlLight(const uint8_t*) override {}
  // At the event's bone, through the current model's segment remap when asked.
  void PlaySound(Instance& instance, int32_t sound, uint32_t bone, bool remap) override {
    SoundComponent* sounds = GetSoundComponent(&instance);
    // Without this test an index of -1 would become 4294967295 in the cast below. An instance
    // without a sound component stays silent.
    if (sounds == nullptr || sound < 0) return;
    const int32_t segment = static_cast<int32_t>(bone);
    // With remap set, bone 5 is first looked up in the current model's segment table and the
    // result becomes the marker; with it clear, segment 5 is used as it stands.
    sounds->Play(static_cast<uint32_t>(sound), 0, MakeMarkerRef(remap ? RemapSegmentIndex(instance, segment) : segment));
  }
  void StopSound(Instance& instance, int32_t sound, int32_t argument) override {
    // Same guards as PlaySound: no component or a negative index means there is nothing to stop.
    if (SoundComponent* sounds = GetSoundComponent(&instance); sounds != nullptr && sound >= 0)
      sounds->Stop(static_cast<uint32_t>(sound), argument);
  }
  void SetSoundParameter(uint32_t, float, float) override {}
  void RampSoundParameter(uint32_t, float, float) override {}
  uint32_t CurrentSurface(Instance&) override { return 0; }
  void CallScriptFunction(Instance&, const char*) override {}
  void RunTypeRecordCommand(Instance&, const uint8_t*) override {}
};

// Only the sound of a sound event is built: vocal lines by name, the sound-action component,
// effect events and track events wait for their owners.
class GameEventHandlerParts final : public EventHandlerParts {
 public:
  void ApplyEffectEvent(Instance&, const EffectEvent&) override {}
  void PlayVocalLine(Instance&, const char*) override {}
  void RunSoundAction(Instance&, uint8_t) override {}
  // Packs the event and the call's arguments into one InstanceSoundStart and leaves the playing to
  // StartInstanceSound. The segment is remapped in just one of four cases, with no position and a
  // clear flag; a given position or a set flag keeps the event's own segment number.
  void StartSound(Instance& instance, const SoundEvent& event, const Vector3* position, uint32_t surface,
                  bool setValue, uint32_t value, bool remapFlag) override {
    InstanceSoundStart start;
    start.soundId = event.soundId;
    // A sound placed at its segment takes the current model's remap while the remap flag is clear.
    start.segment = position == nullptr && !remapFlag ? RemapSegmentIndex(instance, event.segment) : event.segment;
    // The caller's pointer is handed on, null included, so the vector must stay valid until
    // StartInstanceSound returns.
    start.position = position;
    // The cast keeps the bit pattern, so an unsigned 0xFFFFFFFF arrives as -1. The same goes for
    // the value below.
    start.surface = static_cast<int32_t>(surface);
    start.setValue = setValue;
    start.value = static_cast<int32_t>(value);
    // The masked bit is compared with zero to give a plain bool, whichever bit the flag occupies.
    start.follow = (event.flags & SoundEvent::kFollowSegment) != 0;
    StartInstanceSound(instance, start);
  }
  void RunTrackEvent(Instance&, uint32_t, const uint32_t*, uint32_t) override {}
  void PostAnimationEvent(void*, uint32_t, const uint32_t*, uint32_t, uint32_t, uint32_t) override {}
};

// A part's activation starts its world sound objects and its navigation markups, and its
// deactivation stops them; a leaving unit releases its markups. A pass
// of part waits holds the sounds of the wait group still. The rest of the parts' work is
// still the least services' (the world installs its own when it lands).
class GameUnitPartServices final : public UnitPartServices {
 public:
  // This and the other one-line overrides pass the call on unchanged. A new override that should
  // add to the least services' work has to call parts_ as well, or that work is lost.
  int32_t GetPartCount(const StreamUnit& unit) override { return parts_.GetPartCount(unit); }
  bool IsPartInitiallyActive(const StreamUnit& unit, int32_t part) override {
    return parts_.IsPartInitiallyActive(unit, part);
  }
  bool IsPartInitiallyRequested(const StreamUnit& unit, int32_t part) override {
    return parts_.IsPartInitiallyRequested(unit, part);
  }
  void RequestPartFile(StreamUnit& unit, int32_t part) override { parts_.RequestPartFile(unit, part); }
  void RequestPartObjects(StreamUnit& unit, int32_t part) override { parts_.RequestPartObjects(unit, part); }
  bool ReleasePartData(StreamUnit& unit, int32_t part, bool force) override {
    return parts_.ReleasePartData(unit, part, force);
  }
  void ReleasePartObjects(StreamUnit& unit, int32_t part) override { parts_.ReleasePartObjects(unit, part); }
  bool ArePartObjectsLoaded(int32_t unitId, int32_t part) override { return parts_.ArePartObjectsLoaded(unitId, part); }
  void ShowPart(StreamUnit& unit, int32_t part, bool shown, bool withLights) override {
    parts_.ShowPart(unit, part, shown, withLights);
  }
  // The least services start the part before its sounds and navigation are started, so those two
  // steps run on a part that is already started.
  void StartPart(StreamUnit& unit, int32_t part) override {
    parts_.StartPart(unit, part);
    SoundOnUnitPartStarted(unit, part);
    ActivateUnitNavigation(unit, part);
  }
  // Runs in the same order as StartPart, not in reverse: the part itself stops first, then its
  // sounds, then its navigation. A step added to one of the two needs its counterpart in the
  // other.
  void StopPart(StreamUnit& unit, int32_t part) override {
    parts_.StopPart(unit, part);
    SoundOnUnitPartStopped(unit, part);
    DeactivateUnitPartNavigation(unit, part);
  }
  void CancelPartUnload(int32_t unitId, int32_t part) override { parts_.CancelPartUnload(unitId, part); }
  void BeginPartUnload(int32_t unitId, int32_t part) override { parts_.BeginPartUnload(unitId, part); }
  void OnSpawnRemoved(Instance& instance) override { parts_.OnSpawnRemoved(instance); }
  void RefreshImfModel(UnitImfRecord& record, StreamUnit& unit) override { parts_.RefreshImfModel(record, unit); }
  void SetUpImfRenderModel(UnitImfRecord& record, StreamUnit& unit) override {
    parts_.SetUpImfRenderModel(record, unit);
  }
  void OnPartsChanged(StreamUnit& unit) override { parts_.OnPartsChanged(unit); }
  // Navigation is released for the whole unit here, where StopPart does it for one part.
  void ReleaseUnit(StreamUnit& unit) override {
    parts_.ReleaseUnit(unit);
    ReleaseUnitNavigation(unit, false);
  }
  void WaitStep() override { parts_.WaitStep(); }
  // Replaces the least services' answer instead of adding to it. EndPartWaits must later be told
  // that the sound was paused, or the group stays paused.
  void PauseWaitSound() override { PauseSoundGroups(kWaitSoundGroup); }
  // The caller reports whether it paused the sounds. With false the group isn't resumed, so a pass
  // that never paused it doesn't disturb a pause held by someone else.
  void EndPartWaits(bool soundPaused) override {
    parts_.EndPartWaits(soundPaused);
    if (soundPaused) ResumeSoundGroups(kWaitSoundGroup);
  }

 private:
  // Pausing and resuming must name the same group, which is why both read this constant.
  static constexpr int32_t kWaitSoundGroup = 0;
  // Held by value, so each forwarded call reaches the same object and what it may remember between
  // calls is kept.
  LeastUnitPartServices parts_;
};

// A bendable prop's sway sound; its mesh, bones, drawable, players and fragment events are
// still the least parts' (the render and player layers install their own when they land).
class GameBendieParts final : public BendieParts {
 public:
  // Questions about the prop's shape and drawing go to parts_; only the two sway calls further
  // down leave this path.
  uint32_t ShaderParameterCount(Instance& owner) override { return parts_.ShaderParameterCount(owner); }
  bool BonePrimitive(Instance& owner, int32_t bone, BendieBox* out) override {
    return parts_.BonePrimitive(owner, bone, out);
  }
  bool BoneMatrix(Instance& owner, int32_t bone, bool previous, Matrix* out) override {
    return parts_.BoneMatrix(owner, bone, previous, out);
  }
  bool IsDrawn(Instance& owner) override { return parts_.IsDrawn(owner); }
  void SetShaderParams(Instance& owner, const Vector3* params, uint32_t count) override {
    parts_.SetShaderParams(owner, params, count);
  }
  bool TransformChanged(Instance& owner) override { return parts_.TransformChanged(owner); }
  bool SinglePlayerPosition(Vector3* out) override { return parts_.SinglePlayerPosition(out); }
  void RunFragmentEvent(Instance& owner, uint32_t event) override { parts_.RunFragmentEvent(owner, event); }
  // PlaySway and StopSway don't reach parts_, so the least parts never learn that a sway sound is
  // playing.
  void PlaySway(Instance& owner, uint32_t sound, float parameter) override { PlaySwaySound(owner, sound, parameter); }
  void StopSway(Instance& owner) override { StopSwaySound(owner); }

 private:
  LeastBendieParts parts_;
};

}  // namespace

// The objects are function statics because the slots go on using them after this function returns.
// A second call would install the same objects again, not new ones.
void InstallGameSoundParts() {
  static GameLightBirthSteps light;
  static GameInstanceStateParts state;
  static GameFragmentCommandParts fragments;
  static GameEventHandlerParts events;
  static GameUnitPartServices unitParts;
  static GameBendieParts bendies;
  InstanceLightBirthStepsSlot().Install(light);
  InstanceStatePartsSlot().Install(state);
  FragmentCommandPartsSlot().Install(fragments);
  EventHandlerPartsSlot().Install(events);
  UnitPartServicesSlot().Install(unitParts);
  BendiePartsSlot().Install(bendies);
  // This seam takes a plain function instead of a parts object, so there is no static to keep for
  // it.
  SetInstanceSoundParameterHook(&SetObjectSoundParameter);
}

}  // namespace zyn

#include "engine/fx/spawn/FXInstance.h"

#include <cstring>
#include <new>

#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/core/Ptr32.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

/// The head of an effect resource as FX instances read it.
struct EffectResourceHead {
  uint32_t ownerData;    // +0: the effect set that plays it, 0: the caller's
  uint32_t commandList;  // +4: its fragment command list
};
static_assert(sizeof(EffectResourceHead) == 8);
constexpr uintptr_t kCommandAlignment = 4;

/// The effect resource's head, or null when it is not loaded or too short to hold one.
const EffectResourceHead* FindEffectResource(int32_t effectId, uint32_t* size) {
  if (effectId == 0) return nullptr;
  const void* data = FindDTPData(static_cast<uint32_t>(effectId), size);
  if (data == nullptr || *size < sizeof(EffectResourceHead)) return nullptr;
  return static_cast<const EffectResourceHead*>(data);
}

}  // namespace

FragmentCommandList EffectCommandList(int32_t effectId) {
  uint32_t size = 0;
  const EffectResourceHead* head = FindEffectResource(effectId, &size);
  if (head == nullptr || head->commandList == 0) return {};
  const auto begin = reinterpret_cast<uintptr_t>(head);
  const uintptr_t at = head->commandList;
  // Commands are read as records of 16- and 32-bit words: a misaligned list is none.
  if (at < begin || at >= begin + size || at % kCommandAlignment != 0) return {};
  return {reinterpret_cast<const uint8_t*>(at), static_cast<uint32_t>(begin + size - at)};
}

bool PlayCommandWindow(Instance& owner, const ObjectData* objectData, const FragmentCommandList& list,
                       uint32_t eventType, uint32_t subType, int32_t from, int32_t to, FragmentEffectContext& context) {
  if (list.bytes == nullptr) return true;
  RunFragmentCommandsInFrameWindow(owner, objectData, 0, list, subType, eventType, from, to, context);
  // An empty window runs nothing and only tells whether a command lies at or after its end.
  return RunFragmentCommandsInFrameWindow(owner, objectData, 0, list, subType, eventType, to, to, context);
}

namespace {

/// Plays the frame window on the owner; true when no command of the list lies at or after
/// the new play time (nothing plays without an owner, so its play is over).
bool PlayWindow(FXInstance& fx) {
  if (fx.owner == nullptr) return true;
  FragmentEffectContext context;
  if (fx.params.Has(EffectSpawnParams::kPosition)) {
    context.flags |= FragmentEffectContext::kHasPosition;
    context.position = fx.params.position;
  }
  return PlayCommandWindow(*fx.owner, fx.objectData, EffectCommandList(fx.effectId), static_cast<uint32_t>(fx.valueA),
                           static_cast<uint32_t>(fx.valueB), fx.previousPlayTime, fx.playTime, context);
}

/// A completion: true when the effect has more to play (or waits for its second completion).
bool PlaysOn(FXInstance& fx) {
  if (fx.repeatCount != 0) {
    fx.playTime = 0;
    fx.previousPlayTime = 0;
    if (fx.repeatCount > 0) --fx.repeatCount;
    return true;
  }
  if ((fx.fxFlags & FXInstance::kRemoveOwner) != 0) {
    ++fx.completionCount;
    if (fx.completionCount < 2) return true;
    if (fx.owner != nullptr && !fx.IsOrphaned()) QueueInstanceRemoval(*fx.owner);
  }
  return false;
}

}  // namespace

void UpdateFXInstance(FXInstance& fx, const EffectClocks& clocks) {
  fx.playTime += clocks.effectTicks;
  const bool finished = PlayWindow(fx);
  fx.previousPlayTime = fx.playTime;
  if (!finished || PlaysOn(fx)) return;
  if ((fx.state & EffectInstance::kKillRequested) == 0) RequestEffect(fx, EffectInstance::kKillRequested);
}

void FXInstance::Update(EffectInstance& effect, const void* clocks) {
  const auto* given = static_cast<const EffectClocks*>(clocks);
  UpdateFXInstance(static_cast<FXInstance&>(effect), given != nullptr ? *given : GetEffectClocks());
}

FXInstance* CreateFXInstance(Instance* owner, const ObjectData* objectData, const EffectSetRecord* effectSet,
                             int32_t effectId, int32_t valueA, int32_t valueB, int16_t repeatCount, bool keepVisible,
                             bool removeOwner, const EffectSpawnParams* params) {
  uint32_t size = 0;
  const EffectResourceHead* head = FindEffectResource(effectId, &size);
  if (head == nullptr) return nullptr;
  const EffectSetRecord* ownerData = Ptr32<const EffectSetRecord>::FromWord(head->ownerData).Get();
  if (ownerData == nullptr) ownerData = effectSet;
  if (ownerData == nullptr && objectData != nullptr) ownerData = objectData->defaultEffectSet;
  if (ownerData == nullptr) return nullptr;
  auto* fx = NewEffect<FXInstance>();
  if (fx == nullptr) return nullptr;
  if (FXComponent* component = FXComponent::Of(owner)) {
    component->MarkHasEffects();
    if (keepVisible) component->flags |= FXComponent::kKeepVisible;
  }
  fx->update = &FXInstance::Update;
  AttachEffectInstance(*fx, owner);
  fx->countdown = EffectInstance::kNoCountdown;
  fx->state = EffectInstance::kFXInstanceEffect;
  fx->effectId = effectId;
  fx->objectData = objectData;
  fx->ownerData = ownerData;
  fx->valueA = valueA;
  fx->valueB = valueB;
  fx->repeatCount = repeatCount;
  fx->fxFlags = removeOwner ? FXInstance::kRemoveOwner : 0;
  if (params != nullptr) fx->params = *params;
  LinkEffectInstance(*fx);
  UpdateFXInstance(*fx, GetEffectClocks());
  return fx;
}

}  // namespace zyn

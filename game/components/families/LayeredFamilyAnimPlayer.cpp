/*
 * Serves the family routines' keyframe requests by looking up the instance's layered component on
 * each call and forwarding to the layer functions. LayeredPlayer has no fields of its own: what is
 * playing, the handler and the flags live in the component and its layers, so one shared object
 * serves every instance. CreatePlayer has to come before the requests that need a layer, since a
 * lookup that finds no component ends quietly with nothing done or a neutral answer. Commands
 * travel the other way, from the first layer through ToFamilyHandler to the family's handler.
 */
#include "game/components/families/LayeredFamilyAnimPlayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimInstancePlay.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayerCommands.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/GameInstanceAnimSetup.h"

namespace zyn {

namespace {

// Upper bound of RequestByte's answer. It is the largest value an int8_t holds, so a high row
// cannot wrap to a negative number and be taken for the -1 that means no row.
constexpr uint8_t kRequestByteMost = 127;

// Tests the layer number before GetLayer, so callers need one null check for both a missing
// component and a layer it does not have. With two layers, n = 1 gives the second and n = 2 gives
// null.
AnimLayer* LayerOf(Instance& instance, uint32_t n) {
  AnimComponent* component = FindLayeredInstance(instance);
  return component != nullptr && n < component->LayerCount() ? component->GetLayer(n) : nullptr;
}

AnimLayer* FirstLayer(Instance& instance) { return LayerOf(instance, 0); }

// The layer handler that hands a command to the family handler kept in its user word.
uint32_t ToFamilyHandler(AnimLayer& layer, uint32_t commandClass, uint32_t commandWord, const void* instruction,
                         uintptr_t user) {
  // The handler needs an instance to work on. When the component leads to none, the command word
  // goes back as it came, which is also what RunLayerCommand answers without a layer.
  Instance* owner = layer.component != nullptr ? FindLayeredOwner(*layer.component) : nullptr;
  if (owner == nullptr) return commandWord;
  // The user word is the function pointer SetCommandHandler stored, cast back to the type it came
  // from. It is called without a null test, so ToFamilyHandler must only be installed together
  // with a real handler.
  const auto handler = reinterpret_cast<FamilyCommandHandler>(user);
  return handler(*owner, commandClass, commandWord, static_cast<const FragmentCommandHead*>(instruction));
}

// The animation id of row `anim` of the object's animation list; 0 when the list has no such row.
uint16_t AnimationIdOfRow(const Instance& instance, uint32_t anim) {
  if (instance.objectData == nullptr) return 0;
  const ObjectSectionData* data = GetLoadedObjectData(instance.objectData->objectId);
  // The row is compared with the count before the table is read: a list of 5 takes rows 0 to 4.
  // Callers read 0 as nothing to play, so a row whose own id is 0 is not played either.
  if (data == nullptr || data->animations == nullptr || anim >= data->animationCount) return 0;
  return data->animations.Get()[anim].id;
}

class LayeredPlayer final : public FamilyAnimPlayer {
 public:
  bool HasPlayer(Instance& instance) override { return FindLayeredInstance(instance) != nullptr; }
  bool CreatePlayer(Instance& instance, uint32_t layerCount) override {
    // Layer 0 is used below without a test, so a created component must come with at least one
    // layer.
    AnimComponent* component = CreateObjectLayeredInstance(instance, layerCount);
    if (component == nullptr) return false;
    // Channel 0's end and loop reach the first layer's handler as commands.
    component->GetLayer(0)->SetEventCallbackAll(&LayerCommandEvents, nullptr);
    return true;
  }
  void SetUpLayers(Instance& instance, uint32_t animationFlags) override {
    AnimComponent* component = FindLayeredInstance(instance);
    if (component == nullptr) return;
    // The set is read from layer 0 as it stands at this moment, so a set meant for the set-up has
    // to be in place there before the call.
    SetUpKeyframeLayers(*component, component->GetLayer(0)->set, FindLayeredSkeleton(instance), animationFlags);
  }
  // The address of the set serves as its id, good only for comparing. 0 stands for no object data
  // or no set, and a caller comparing two models of one object sees no change.
  uintptr_t ModelAnimSetId(Instance& instance, const ObjectModel*) override {
    // The object's models share its one set.
    return instance.objectData != nullptr ? reinterpret_cast<uintptr_t>(FindObjectAnimSet(instance.objectData->objectId))
                                          : 0;
  }
  void RetargetFirstLayer(Instance& instance, const ObjectModel* model) override {
    const AnimSetData* set = instance.objectData != nullptr ? FindObjectAnimSet(instance.objectData->objectId) : nullptr;
    // Everything the retarget needs is tested first, so a model without bones leaves the player
    // with the set and skeleton it had.
    if (set == nullptr || model == nullptr || model->bones == nullptr || model->boneCount == 0) return;
    RetargetLayeredInstance(instance, *set, model->bones.Get(), model->boneCount);
  }
  bool QueueRunning(Instance& instance, uint32_t layer) override {
    AnimComponent* component = FindLayeredInstance(instance);
    // A missing player or layer counts as a queue that is not running.
    return component != nullptr && layer < component->LayerCount() && component->GetLayer(layer)->queueRunning;
  }
  // Squeezes the first layer's row into a signed byte: row 5 gives 5, rows 127 and 300 both give
  // 127, and no row gives -1. Callers therefore cannot tell rows from 127 upwards apart.
  int8_t RequestByte(Instance& instance) override {
    const AnimLayer* layer = FirstLayer(instance);
    if (layer == nullptr || layer->currentRow < 0) return -1;
    return static_cast<int8_t>(std::min<int32_t>(layer->currentRow, kRequestByteMost));
  }
  // A null handler clears the layer's handler instead of installing ToFamilyHandler around a null
  // pointer. Nothing is remembered when the instance has no player, so a handler set before
  // CreatePlayer is lost.
  void SetCommandHandler(Instance& instance, FamilyCommandHandler handler) override {
    if (AnimLayer* layer = FirstLayer(instance)) {
      if (handler == nullptr) {
        SetLayerCommandHandler(*layer, nullptr, 0);
      } else {
        SetLayerCommandHandler(*layer, &ToFamilyHandler, reinterpret_cast<uintptr_t>(handler));
      }
    }
  }
  uint32_t RunLayerCommand(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                           const FragmentCommandHead* entry) override {
    AnimLayer* layer = FirstLayer(instance);
    // The zyn:: is needed here and in the methods below that share a name with a free function:
    // inside the class the plain name finds the member and hides the free one.
    return layer != nullptr ? zyn::RunLayerCommand(*layer, commandClass, commandWord, entry) : commandWord;
  }
  uint32_t RunDefaultCommand(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                             const FragmentCommandHead* entry) override {
    AnimLayer* layer = FirstLayer(instance);
    return layer != nullptr ? RunDefaultLayerCommand(*layer, commandClass, commandWord, entry) : commandWord;
  }
  void PlayAnim(Instance& instance, uint32_t channel, uint32_t anim) override {
    AnimComponent* component = FindLayeredInstance(instance);
    const uint16_t id = AnimationIdOfRow(instance, anim);
    // Id 0 covers unloaded object data as well as a row past the end, so a bad row leaves the
    // channel playing what it had.
    if (component == nullptr || id == 0) return;
    zyn::PlayAnim(component, channel, id, kStartFrame, kBlendIn);
  }
  void SetChannelMode(Instance& instance, uint32_t channel, uint32_t mode) override {
    if (AnimComponent* component = FindLayeredInstance(instance)) zyn::SetChannelMode(component, channel, mode);
  }
  int32_t ChannelAnim(Instance& instance, uint32_t channel) override {
    AnimComponent* component = FindLayeredInstance(instance);
    const uint16_t row = component != nullptr ? ChannelRow(component, channel) : kNoAnimRow;
    // Turns the unsigned 16-bit marker for no row into -1. Real rows widen to int32_t and stay
    // non-negative.
    return row == kNoAnimRow ? -1 : row;
  }
  void SetChannelRate(Instance& instance, uint32_t channel, float rate) override {
    if (AnimComponent* component = FindLayeredInstance(instance)) zyn::SetChannelRate(component, channel, rate);
  }
  void ResetChannelMotion(Instance& instance) override {
    if (AnimLayer* layer = FirstLayer(instance)) layer->ResetCurrentChannelMotion();
  }
  void SetChannelRange(Instance& instance, uint32_t channel, int32_t first, int32_t last) override {
    if (AnimComponent* component = FindLayeredInstance(instance)) SetChannelBoneRange(component, channel, first, last);
  }
  void SetLayerMirror(Instance& instance, bool mirrored) override {
    AnimLayer* layer = FirstLayer(instance);
    if (layer == nullptr) return;
    // Only the request bit changes and the other flags are kept. The cast brings the int that the
    // bit operators yield back to the field's 16 bits.
    layer->flags = static_cast<uint16_t>(mirrored ? layer->flags | kLayerMirrorRequested
                                                  : layer->flags & ~kLayerMirrorRequested);
    // Has to follow the write above, so that the mirror is resolved from the new request.
    layer->ResolveMirror();
  }
  void ReleasePlayer(Instance& instance) override { DestroyLayeredInstance(instance); }
  // The [2] in the parameter is not enforced: it is a plain pointer, and the caller must supply
  // both words.
  void ExecuteLayerCommand(Instance& instance, uint32_t layer, const uint16_t command[2]) override {
    if (AnimLayer* target = LayerOf(instance, layer)) ExecuteCommand(*target, command, LayerSet(*target));
  }
  void PlayLayerAnim(Instance& instance, uint32_t layer, uint32_t anim) override {
    AnimLayer* target = LayerOf(instance, layer);
    // The command holds the play opcode first and the animation id second. The id is resolved
    // before the layer is tested, and an id of 0 sends nothing.
    const uint16_t command[2] = {kAnimCommandPlayId, AnimationIdOfRow(instance, anim)};
    if (target != nullptr && command[1] != 0) ExecuteCommand(*target, command, LayerSet(*target));
  }

 private:
  // The command default of a played animation: start frame 1, one frame of blend.
  static constexpr uint8_t kStartFrame = 1;
  static constexpr uint8_t kBlendIn = 1;
};

}  // namespace

// The player is built on the first call and lives until the program ends, so callers may keep the
// reference.
FamilyAnimPlayer& LayeredFamilyAnimPlayer() {
  static LayeredPlayer player;
  return player;
}

}  // namespace zyn

// Instance nodes that drive an instance's keyframe animation layer and blend parameter
// vectors into its drawable.
//
//   152 AGInstancePlayAnimNode      99 AGInstanceBoneParamNode

#include <cstring>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimChannel.h"
#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/drawing/BoneGroupTable.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn::nodes {

/// Plays, pauses, resumes, stops and moves the first layer of an instance's keyframe player,
/// and tells when the animation it played has ended or wrapped.
class AGInstancePlayAnimNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  /// The second command word of a node that plays nothing.
  static constexpr uint16_t kNoCommand = 0xFFFF;
  /// The instance flag under which a play drops the root motion gathered so far.
  static constexpr uint16_t kResetsMotion = Instance::kDisabled;
  /// The message that tells a player her animation request was set.
  static constexpr EventId kPlayerAnimationRequested = MakeEventId("evScriptRequestPlayVeskaAnimOverride");
  /// The last frame before the first update after a play.
  static constexpr float kNotSeen = -1.0f;

  AGInstancePlayAnimNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 8, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindBoolInput(1, &loop_, Flag(data, 4));
    for (uint32_t input = 2; input < 6; ++input) BindSignalInput(input);
    BindIntInput(6, &frame_, Read<int32_t>(data, 8));
    BindSignalInput(7);
    // The command is two 16-bit words the data references, at any alignment; one outside the
    // graph's data is none.
    const uint8_t* command = Read<Ptr32<const uint8_t>>(data, 12).Get();
    if (command != nullptr && TailFits(graph, command, sizeof command_)) std::memcpy(command_, command, sizeof command_);
    playerMode_ = Flag(data, 18);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    AnimComponent* player = FindLayeredInstance(*instance);
    AnimLayer* layer = player != nullptr ? player->GetLayer(0) : nullptr;
    if (reason == kActivateUpdate) {
      if (layer != nullptr) Watch(*layer);
      return;
    }
    if (reason != kActivateInputWritten || command_[1] == kNoCommand) return;
    const bool play = Written(*this, 2);
    if (play && playerMode_) RequestPlayerAnimation(*instance);
    if (layer == nullptr) return;
    if (play && !playerMode_) {
      ExecuteCommand(*layer, command_, LayerSet(*layer));
      lastFrame_ = kNotSeen;
      StartUpdates();
      if (loop_ != 0) layer->LoopWholeAll();
    }
    if (Written(*this, 4)) layer->SetHoldAll(true);
    if (Written(*this, 5)) layer->SetHoldAll(false);
    if (Written(*this, 3)) layer->StopAll();
    if (Written(*this, 7)) layer->SetFrameAll(static_cast<float>(frame_));
    if (play && (instance->flags & kResetsMotion) != 0) layer->ResetCurrentChannelMotion();
  }

 private:
  // The player's state control plays the command: she is told it was set, and the node
  // watches her layer from the next frame.
  void RequestPlayerAnimation(Instance& instance) {
    Player* player = GetPlayerList().FindPlayerOf(instance);
    if (player == nullptr) return;
    std::memcpy(player->animationRequest, command_, sizeof command_);
    if (EventManager* events = GetEventManager()) events->SendMessage(&instance, kPlayerAnimationRequested, 0);
    lastFrame_ = kNotSeen;
    StartUpdates();
  }

  // The animation has ended (or wrapped) when the frame no longer moves forward.
  void Watch(AnimLayer& layer) {
    if (layer.ChannelCount() == 0) return;
    const float current = static_cast<float>(layer.GetChannel(0)->CurrentFrame());
    if (lastFrame_ != kNotSeen && lastFrame_ >= current) {
      Signal(*this, 0);
      StopUpdates();
      return;
    }
    lastFrame_ = current;
  }

  AGInstanceRef ref_;
  uint8_t loop_ = 0;
  int32_t frame_ = 0;
  uint16_t command_[2] = {0, kNoCommand};
  bool playerMode_ = false;
  float lastFrame_ = kNotSeen;
};

/// Blends a vector into the parameter vectors of an instance's drawable, lane by lane.
class AGInstanceBoneParamNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 38;
  /// A weight above this copies instead of blending.
  static constexpr float kFullWeight = 0.9999999f;

  AGInstanceBoneParamNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 14, 0) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(1, &objectSet_, Read<int32_t>(data, 4));
    BindIntInput(2, &gameGroup_, Read<int32_t>(data, 8));
    for (uint32_t i = 0; i < 4; ++i) BindFloatInput(3 + i, &value_[i], Read<float>(data, 12 + 4 * i));
    BindFloatInput(7, &weight_, Read<float>(data, 28));
    BindSignalInput(8);
    BindSignalInput(9);
    for (uint32_t i = 0; i < 4; ++i) BindBoolInput(10 + i, &lanes_[i], Flag(data, 34 + i));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    if (!Written(*this, 8) && !Written(*this, 9)) return;
    Instance* instance = Resolve(*this, ref_);
    InstanceDrawable* drawable = InstanceDrawable::Of(instance);
    if (drawable == nullptr) return;
    BoneGroupTable& table = GetBoneGroupTable();
    if (Written(*this, 8)) Apply(*drawable, table.ObjectBoneSet(*instance, objectSet_));
    if (Written(*this, 9)) Apply(*drawable, table.GameBoneGroup(gameGroup_));
  }

 private:
  /// A range this long or longer is not blended.
  static constexpr int32_t kLongestRange = 0x7FFF;
  /// A range weighted below this is skipped.
  static constexpr float kLeastWeight = 1e-7f;

  // Over each range of the run, weighted by its factor; without a run (a number out of
  // range) over every bone of the drawable.
  void Apply(InstanceDrawable& drawable, const BoneRange* run) const {
    const Vector4 vector = {value_[0], value_[1], value_[2], value_[3]};
    const uint32_t mask = LaneMask();
    if (run == nullptr) {
      drawable.FillParamVectors(vector, mask, 0, drawable.paramVectorCount, Weight(weight_));
      return;
    }
    for (; !EndsBoneRun(*run); ++run) {
      const float weight = run->factor * weight_;
      const int32_t count = run->lastBone - run->firstBone + 1;
      if (!(weight >= kLeastWeight) || count <= 0 || count >= kLongestRange) continue;
      drawable.FillParamVectors(vector, mask, static_cast<uint32_t>(run->firstBone), static_cast<uint32_t>(count),
                                Weight(weight));
    }
  }
  uint32_t LaneMask() const {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < 4; ++i) mask |= lanes_[i] != 0 ? 1u << i : 0u;
    return mask;
  }
  // A full weight copies.
  static float Weight(float weight) { return weight > kFullWeight ? 1.0f : weight; }

  AGInstanceRef ref_;
  int32_t objectSet_ = 0;
  int32_t gameGroup_ = 0;
  float value_[4] = {};
  float weight_ = 0.0f;
  uint8_t lanes_[4] = {};
};

namespace {

const int32_t kAnimationRegistered[] = {
    Add<AGInstancePlayAnimNode>(152),
    Add<AGInstanceBoneParamNode>(99),
};

}  // namespace

}  // namespace zyn::nodes

// The hair profile node: the first player's hair takes one of her hair profiles, at once or
// blended over a time (seconds of the game clock), reporting when a blend is done.
//
//   485 AGSetHairProfileNode

#include <algorithm>

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/hair/HairSettings.h"
#include "game/player/records/PlayerList.h"

namespace zyn::nodes {

/// Sets the first player's hair to a profile of hers, or blends to it.
class AGSetHairProfileNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGSetHairProfileNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &profileIndex_, Read<uint32_t>(data, 0));
    BindFloatInput(2, &blendTime_, Read<float>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      Advance();
    } else if (reason == kActivateInputWritten && Written(*this, 0)) {
      Start();
    }
  }

 private:
  /// A blend's weight past which the profile counts as the current one.
  static constexpr float kProfileSwitchWeight = 0.25f;

  void Start() {
    const Player* player = GetPlayerList().GetPlayer(0);
    if (player == nullptr || player->instance == nullptr) return;
    const HairProfile* profile = FindHairProfile(*player, profileIndex_);
    if (profile == nullptr || !FindHairTemplates(*player, templates_)) return;
    if (!(blendTime_ > 0.0f)) {
      ApplyHairProfile(*profile, templates_);
      return;
    }
    start_ = GetHairSettings().current;
    target_ = *profile;
    targetIndex_ = profileIndex_;
    blendSeconds_ = blendTime_;  // a later write of the input leaves this blend as it is
    elapsed_ = 0.0f;
    StartUpdates();
  }

  void Advance() {
    elapsed_ += FrameMultiplier(false) * kSecondsPerFrame;
    const float weight = std::min(1.0f, elapsed_ / blendSeconds_);
    BlendHairProfile(start_, target_, weight, templates_);
    if (weight > kProfileSwitchWeight) GetHairSettings().profileIndex = static_cast<int32_t>(targetIndex_);
    if (weight < 1.0f) return;
    Signal(*this, 0);
    StopUpdates();
  }

  uint32_t profileIndex_ = 0;
  float blendTime_ = 0.0f;
  HairProfile start_ = {};
  HairProfile target_ = {};
  uint32_t targetIndex_ = 0;
  float blendSeconds_ = 0.0f;
  HairTemplate templates_[kHairTemplateChoices] = {};
  float elapsed_ = 0.0f;  ///< seconds of the game clock since the blend started
};

namespace {

const int32_t kHairProfileRegistered[] = {Add<AGSetHairProfileNode>(485)};

}  // namespace

}  // namespace zyn::nodes

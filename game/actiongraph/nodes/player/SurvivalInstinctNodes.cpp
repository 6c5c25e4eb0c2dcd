// Nodes of survival instinct: the highlight that marks an instance while the player uses it,
// and the game-wide survey of the mode.
//
//   527 SurvivalInstinctNode   528 SurvivalInstinctSurveyNode

#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn::nodes {

/// Switches an instance's survival-instinct highlight on and off, starts and fades it, and
/// sets its colour and settings.
class SurvivalInstinctNode final : public ActionGraphNode {
 public:
  // The last field read is the four bytes at offset 24, so a record ends at 28.
  static constexpr uint32_t kDataBytes = 28;
  /// The inputs of the component's three float settings, in order.
  static constexpr uint32_t kFirstSettingInput = 6;

  SurvivalInstinctNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 12, 4) {
    BindUnsignedInput(0, &instance_.introId, Read<uint32_t>(data, 0));
    for (uint32_t input = 1; input <= 4; ++input) BindSignalInput(input);
    BindBoolInput(5, &option_, Flag(data, 4));
    // Inputs 6, 7 and 8 take their starting values from offsets 8, 12 and 16.
    for (uint32_t i = 0; i < std::size(settings_); ++i)
      BindFloatInput(kFirstSettingInput + i, &settings_[i], Read<float>(data, 8 + 4 * i));
    // The record keeps the colour's complement; 0 stays 0.
    const uint32_t stored = Read<uint32_t>(data, 20);
    // A stored 0xFF00FF00 becomes the colour 0x00FF00FF. The test keeps a stored 0 from turning
    // into 0xFFFFFFFF.
    BindUnsignedInput(9, &colour_, stored != 0 ? ~stored : 0);
    BindSignalInput(10);
    BindIntInput(11, &intSetting_, Read<int32_t>(data, 24));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // A newly written id makes the cached instance stale, so it is dropped before the reason is
    // tested, and the next Resolve looks the new one up.
    if (Written(*this, 0)) instance_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Instance* instance = Resolve(*this, instance_);
    SurvivalInstinctComponent* instinct = ComponentOf(instance);
    if (instinct == nullptr) return;
    // The commands are tested one after another, not as alternatives. With inputs 1 and 2 both
    // written, outputs 0 and 1 both fire and the component ends disabled.
    if (Written(*this, 1)) {
      instinct->enabled = 1;
      Signal(*this, 0);
    }
    if (Written(*this, 2)) {
      instinct->FadeOut();
      instinct->enabled = 0;
      Signal(*this, 1);
    }
    if (Written(*this, 3)) {
      instinct->Highlight();
      Signal(*this, 2);
    }
    if (Written(*this, 4)) {
      instinct->FadeOut();
      Signal(*this, 3);
    }
    // Input 10 applies the held colour again without a new value. The component keeps the colour
    // even when the instance has no drawable to show it.
    if (Written(*this, 9) || Written(*this, 10)) {
      instinct->highlightColour = colour_;
      instinct->secondColour = 0;
      if (InstanceDrawable* drawable = InstanceDrawable::Of(instance)) drawable->SetHighlightColour(colour_, 0);
    }
    // The option, the three settings and the integer reach the component only when their own input
    // is written; until then it keeps what it has.
    if (Written(*this, 5)) instinct->option = option_;
    for (uint32_t i = 0; i < std::size(settings_); ++i)
      if (Written(*this, kFirstSettingInput + i)) instinct->settings[i] = settings_[i];
    if (Written(*this, 11)) instinct->intSetting = intSetting_;
  }

 private:
  // Offline the single-player component; in a match the multiplayer one.
  static SurvivalInstinctComponent* ComponentOf(const Instance* instance) {
    // Passing null through lets Activate cover a missing instance and a missing component with one
    // test.
    if (instance == nullptr) return nullptr;
    if (NetManagerBase::IsOffline()) return FindFor(SurvivalInstinctComponentArray(), instance);
    return FindFor(AsymmetricSurvivalInstinctComponentArray(), instance);
  }

  AGInstanceRef instance_;
  uint8_t option_ = 0;
  float settings_[3] = {};
  uint32_t colour_ = 0;
  int32_t intSetting_ = 0;
};

/// Starts the game-wide survival-instinct survey and watches it until it is done.
class SurvivalInstinctSurveyNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  SurvivalInstinctSurveyNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 4) {
    BindBoolInput(0, &surveying_, Flag(data, 0));
    BindIntInput(1, &parameter_, Read<int32_t>(data, 4));
    if (surveying_ != 0) StartUpdates();
    // The survey is one object shared by the whole game, so the parameter of the node constructed
    // or written last is the one that holds.
    GetSurvivalInstinctSurvey().parameter = parameter_;
  }
  void Activate(uint32_t reason, uintptr_t) override {
    SurvivalInstinctSurvey& survey = GetSurvivalInstinctSurvey();
    if (reason == kActivateUpdate) {
      // Ends the polling when the bound flag is off by the time an update arrives.
      if (surveying_ == 0) {
        StopUpdates();
        return;
      }
      // Done is cleared once it has been reported, otherwise the next survey would count as
      // finished on its first update. Stopping the updates keeps output 1 to one signal per
      // survey.
      if (survey.done != 0) {
        Signal(*this, 1);
        StopUpdates();
        survey.done = 0;
        survey.active = 0;
      } else {
        Signal(*this, 2);
      }
      // The count follows either signal, so the final number is sent too, after output 1.
      SendInt(*this, 3, survey.count);
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      // Input 0 carries a value: writing true starts the survey, and writing true again after it
      // is done starts another.
      if (surveying_ != 0) {
        StartUpdates();
        survey.active = 1;
        Signal(*this, 0);
      } else {
        StopUpdates();
        survey.active = 0;
      }
    }
    if (Written(*this, 1)) survey.parameter = parameter_;
  }

 private:
  uint8_t surveying_ = 0;
  int32_t parameter_ = 0;
};

namespace {

// The array's initialisers run the Add calls during static initialisation, which ties each class
// to its type number.
const int32_t kSurvivalInstinctRegistered[] = {
    Add<SurvivalInstinctNode>(527),
    Add<SurvivalInstinctSurveyNode>(528),
};

}  // namespace

}  // namespace zyn::nodes

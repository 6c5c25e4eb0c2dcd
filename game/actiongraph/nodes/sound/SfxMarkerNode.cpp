// The SFX marker node: level logic's commands to one world sound object of a unit (its
// marker): play its listed slots, stop them, disarm its triggers, reset them.
//
//   402 AGSFXMarker

#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/sound/WorldSoundCommands.h"

namespace zyn::nodes {

/// Plays, stops, disarms and resets the listed slots of a unit's world sound object.
class AGSFXMarker final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 17;

  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    const uint32_t count = Read<uint32_t>(data, 8);
    const int32_t* list = Ptr32<const int32_t>::FromWord(Read<uint32_t>(data, 12)).Get();
    if (count != 0 && !graph.blockUnderConstruction.HoldsRecord(list, uint64_t{4} * count)) return nullptr;
    return new (memory) AGSFXMarker(graph, typeId, data, list, count);
  }

  AGSFXMarker(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, const int32_t* list, uint32_t count)
      : ActionGraphNode(graph, typeId, 5, 0),
        unitId_(Read<int32_t>(data, 0)),
        marker_(Read<uint32_t>(data, 4)),
        startMode_(data[16]) {
    if (count != 0) slots_.assign(list, list + count);
    BindSignalInput(0);
    BindSignalInput(1);
    BindIntInput(2, &stopReason_, kSoundStopNormal);
    BindSignalInput(3);
    BindSignalInput(4);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    WorldSoundCommand command;
    if (Written(*this, 0)) command.flags |= kWorldSoundPlay;
    if (Written(*this, 1)) command.flags |= kWorldSoundStop;
    if (Written(*this, 3)) command.flags |= kWorldSoundDisableTriggers;
    if (Written(*this, 4)) command.flags |= kWorldSoundResetTriggers;
    if (command.flags == 0) return;
    command.restartMode = startMode_;
    command.stopReason = static_cast<uint8_t>(stopReason_);
    command.slots = slots_;
    RunWorldSoundCommand(unitId_, marker_, command);  // a unit not loaded: nothing
  }

 private:
  int32_t unitId_;
  uint32_t marker_;
  uint8_t startMode_;
  int32_t stopReason_ = kSoundStopNormal;
  std::vector<int32_t> slots_;  // empty: every slot of the object
};

namespace {

const int32_t kSfxMarkerRegistered = RegisterActionGraphNodeType(402, AGSFXMarker::Make, sizeof(AGSFXMarker),
                                                                  AGSFXMarker::kDataBytes);

}  // namespace

}  // namespace zyn::nodes

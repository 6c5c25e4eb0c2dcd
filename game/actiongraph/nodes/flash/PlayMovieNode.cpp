// The node that plays a full-screen movie to its end, with the game's sound paused and the
// player's input held for its length.
//
//   316 AGPlayMovie

#include "engine/cinematic/MoviePlayer.h"
#include "engine/sound/SoundMixTable.h"
#include "game/actiongraph/GraphInputState.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

class AGPlayMovie final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  enum Input : uint32_t { kName = 0, kPlay = 1, kSkippable = 2 };
  enum Output : uint32_t { kFinished = 0, kPlayed = 1, kFailed = 2 };

  AGPlayMovie(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), keepsStreaming_(Flag(data, 8)) {
    BindStringInput(kName, &name_, DataText(graph, data, 0));
    BindSignalInput(kPlay);
    BindBoolInput(kSkippable, &skippable_, Flag(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason != kActivateStart && reason != kActivateInputWritten) || !Written(*this, kPlay)) return;
    GraphInputState& input = GraphInputStateSlot().Get();
    PauseAllSound();
    input.Push();
    SetMovieSkipConfirmation(skippable_ != 0);
    SetMovieStreamingPump(keepsStreaming_);
    const bool played = PlayMovie(name_ != nullptr ? name_->Text() : "", false);
    // The options hold for one movie: a movie that never started leaves them as they were set.
    if (!played) {
      SetMovieSkipConfirmation(true);
      SetMovieStreamingPump(false);
    }
    Signal(*this, played ? kPlayed : kFailed);
    ResumeAllSound();
    input.Pop();
    Signal(*this, kFinished);
  }

 private:
  AGRCString* name_ = nullptr;
  uint8_t skippable_ = 0;
  bool keepsStreaming_;
};

namespace {

const int32_t kPlayMovieRegistered[] = {Add<AGPlayMovie>(316)};

}  // namespace

}  // namespace zyn::nodes

// The node that shows a pickup text prompt. The prompts wait in one first-in first-out queue
// and only the one at its head shows, so two prompts never cover each other.
//
//   570 ScaleformTextPrompt
//
// The node owns the movie it made and knows it by id: a movie closed by someone else (the
// whole UI torn down) is simply gone.

#include <algorithm>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "platform/flash/KitValue.h"

namespace zyn::nodes {

class ScaleformTextPrompt;

namespace {

/// The prompts that asked to show, oldest first; each node at most once.
std::vector<ScaleformTextPrompt*>& TextPromptQueue() {
  static std::vector<ScaleformTextPrompt*> queue;
  return queue;
}

}  // namespace

class ScaleformTextPrompt final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  enum Input : uint32_t { kShow = 0, kHide = 1, kText = 2 };
  static constexpr const char* kMovieName = "Player_Interacts\\UIplus_pickup_text_prompts";
  static constexpr const char* kDisplayCall = "UIDisplayPickup";
  static constexpr uint32_t kNoMovie = 0;

  ScaleformTextPrompt(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 3, 0) {
    BindVariantInput(kShow, &show_);
    BindSignalInput(kHide);
    BindStringInput(kText, &text_, DataText(graph, data, 0));
    StartUpdates();
  }
  ~ScaleformTextPrompt() override { Hide(); }
  ScaleformTextPrompt(const ScaleformTextPrompt&) = delete;
  ScaleformTextPrompt& operator=(const ScaleformTextPrompt&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      Update();
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, kShow) && !(show_.kind == AGValue::kUnsigned && show_.words[0] == 0) && !Queued()) {
      TextPromptQueue().push_back(this);
      Update();
    }
    if (Written(*this, kHide)) Hide();
  }

 private:
  bool Queued() const {
    const std::vector<ScaleformTextPrompt*>& queue = TextPromptQueue();
    return std::find(queue.begin(), queue.end(), this) != queue.end();
  }
  IScaleformMovieInstance* Movie() const { return movie_ != kNoMovie ? GetScaleformManager().FindInstance(movie_) : nullptr; }

  void Update() {
    std::vector<ScaleformTextPrompt*>& queue = TextPromptQueue();
    if (queue.empty() || shown_ || queue.front() != this) return;
    // The prompt that waits next makes way until this one is hidden.
    if (queue.size() > 1) queue[1]->CloseMovie();
    IScaleformMovieInstance* movie = Movie();
    if (movie == nullptr) {
      ScaleformManager& flash = GetScaleformManager();
      const ScaleformMovieDesc* record = GetFlashUiHooks().FindMovieDefinitionByName(kMovieName);
      movie = record != nullptr ? flash.CreateMovieInstance(record, nullptr, nullptr, 0) : nullptr;
      movie_ = movie != nullptr ? movie->Id() : kNoMovie;
    }
    const char* text = text_ != nullptr ? text_->Text() : "";
    if (movie == nullptr || text[0] == '\0') return;
    const flashkit::Value arg(text);
    movie->Invoke(kDisplayCall, nullptr, &arg, 1, "");
    shown_ = true;
  }

  void CloseMovie() {
    if (IScaleformMovieInstance* movie = Movie()) GetScaleformManager().CloseInstance(movie);
    movie_ = kNoMovie;
    shown_ = false;
  }
  void Hide() {
    CloseMovie();
    std::vector<ScaleformTextPrompt*>& queue = TextPromptQueue();
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
  }

  AGValue show_;
  AGRCString* text_ = nullptr;
  uint32_t movie_ = kNoMovie;
  bool shown_ = false;
};

namespace {

const int32_t kTextPromptRegistered[] = {Register<ScaleformTextPrompt>(570, ScaleformTextPrompt::kDataBytes)};

}  // namespace

}  // namespace zyn::nodes

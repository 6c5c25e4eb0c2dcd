// The node that asks the player a yes-or-no question through the notification queue and
// reports her answer.
//
//   514 ScaleformYesNoNotification
//
// The question is the node's own: the node withdraws it when it is destroyed, so an answer
// given later reaches nothing.

#include "engine/core/callbacks/Callback.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

class ScaleformYesNoNotification final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  enum Input : uint32_t { kAsk = 0, kQuestion = 1 };
  enum Output : uint32_t { kAnswer = 0, kYes = 1, kNo = 2 };
  /// A question for whichever pad answers it, in the prompt style.
  static constexpr int32_t kAnyUser = -1;
  static constexpr int32_t kPromptStyle = 1;
  static constexpr int32_t kNoQuestion = 0;

  ScaleformYesNoNotification(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3), answer_(this, &ScaleformYesNoNotification::OnAnswer) {
    BindSignalInput(kAsk);
    BindStringInput(kQuestion, &question_, DataText(graph, data, 0));
  }
  ~ScaleformYesNoNotification() override { Withdraw(); }
  ScaleformYesNoNotification(const ScaleformYesNoNotification&) = delete;
  ScaleformYesNoNotification& operator=(const ScaleformYesNoNotification&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, kAsk)) return;
    const char* text = question_ != nullptr ? question_->Text() : nullptr;
    NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
    if (text == nullptr || text[0] == '\0' || notifications == nullptr) return;
    // One question of the node waits at a time: a new one replaces it.
    Withdraw();
    questionId_ = notifications->AddPrompt(kAnyUser, &answer_, kPromptStyle, text, 0);
  }

 private:
  void OnAnswer(int answer, int) {
    questionId_ = kNoQuestion;
    SendBool(*this, kAnswer, answer != 0);
    Signal(*this, answer != 0 ? kYes : kNo);
  }
  void Withdraw() {
    if (questionId_ == kNoQuestion) return;
    if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager())
      notifications->Remove(questionId_, kAnyUser);
    questionId_ = kNoQuestion;
  }

  Callback2P<ScaleformYesNoNotification, void, int, int> answer_;
  AGRCString* question_ = nullptr;
  int32_t questionId_ = kNoQuestion;
};

namespace {

const int32_t kYesNoRegistered[] = {Add<ScaleformYesNoNotification>(514)};

}  // namespace

}  // namespace zyn::nodes

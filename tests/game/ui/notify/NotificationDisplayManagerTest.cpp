/*
 * Follows notifications from the queue to the dialog and back out through
 * NotificationDisplayManager. Adding one puts it in the queue, Update picks one the current screen
 * allows and draws it through the host, and an answer starts a fade after which the dialog closes
 * and its listeners and callback are told. The fake host records the movie calls and the mouse
 * state, and a second fake supplies frames of fixed length, so fades are counted in Update calls.
 * The free functions such as AnswerNotificationDialog take no manager and reach the one in force,
 * which is the fixture's.
 */
#include "game/ui/notify/NotificationDisplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/notify/NotificationHost.h"
#include "engine/core/statics/Service.h"

namespace zyn {
namespace {

// The dialog's world: notes every movie call and what the mouse and the input layer are told.
class FakeDialogHost final : public NotificationDialogHost {
 public:
  NotificationScreen TopLevelState() override { return screen; }
  bool OpenDialogMovie() override {
    ++opened;
    return true;
  }
  void ReleaseDialogMovie() override { ++released; }
  // Flattens a call into the path, a space and the arguments joined by bars. Numbers pass through
  // std::to_string, so 2 reads "2.000000", and an empty string leaves two bars side by side, as in
  // "2.000000||Quit?|Yes|No" for a prompt without a title.
  void InvokeDialog(const char* path, const flashkit::Value* args, uint32_t count) override {
    std::string call = path;
    for (uint32_t i = 0; i < count; ++i) {
      call += i == 0 ? " " : "|";
      call += args[i].IsString() ? std::string(args[i].GetString()) : std::to_string(args[i].GetNumber());
    }
    calls.push_back(call);
  }
  // Answers any variable name with modalId, which is why ModalDialogId() is expected to be 7 while
  // a prompt shows.
  bool ReadDialogVariable(const char*, flashkit::Value* out) override {
    out->SetNumber(modalId);
    return true;
  }
  void TellDialogListeners(int32_t id, int32_t answer, int32_t user) override {
    told.push_back({id, answer, user});
  }
  // The text lives in one member that the next call overwrites, so a caller needing two texts must
  // keep the first before asking for the second.
  const char* LocalizeText(int32_t textId) override {
    localized = "text" + std::to_string(textId);
    return localized.c_str();
  }
  const char* MessageButtonText() override { return "OK"; }
  const char* PromptButtonText(int32_t button) override { return button == 0 ? "Yes" : "No"; }
  int32_t MouseCaptureMode() override { return mouseMode; }
  void SetMouseCaptureMode(int32_t mode, bool hold) override {
    mouseMode = mode;
    mouseHeld = hold;
  }
  bool EndMouseCaptureHold() override {
    mouseHeld = false;
    return false;
  }
  void CentreCursor() override { ++centred; }
  void RegisterInputVeto(NotificationDisplayManager&) override { ++vetoes; }
  void UnregisterInputVeto(NotificationDisplayManager&) override { --vetoes; }

  NotificationScreen screen = NotificationScreen::kPlayGame;
  std::vector<std::string> calls;
  std::vector<std::vector<int32_t>> told;
  std::string localized;
  // vetoes is a balance, up on register and down on unregister: 1 while a prompt holds the input,
  // 0 once it has closed.
  int32_t opened = 0, released = 0, centred = 0, vetoes = 0;
  // Starts as a captured mode, so a dialog that frees the mouse and later restores it shows as 2,
  // 0 and 2 again.
  int32_t mouseMode = 2;
  bool mouseHeld = false;
  double modalId = 7;
};

// A main loop whose frames last 100 ms.
class SteadyFrames final : public NotificationHost {
 public:
  int32_t GetActionState(int32_t) const override { return 0; }
  void SetActionState(int32_t, int32_t) override {}
  bool LastChangeWithoutTakeover() const override { return false; }
  uint32_t FrameMilliseconds() const override { return 100; }
  void PlayNotificationSound(int32_t id, int32_t) override { playing.push_back(id); }
  // Drops every entry of the id, so an id found twice in playing was started twice with no stop in
  // between.
  void StopNotificationSound(int32_t id) override { std::erase(playing, id); }
  std::vector<int32_t> playing;
};

class Answers final : public NotificationCallback {
 public:
  void Call(int answer, int user) override { heard.push_back({answer, user}); }
  std::vector<std::vector<int>> heard;
};

class NotificationDisplayManagerTest : public ::testing::Test {
 protected:
  // Frames until a fade-out of 0.25 s has run down, with one to spare.
  void RunFrames(int count = 4) {
    // Four frames of 100 ms make 0.4 s; the fade itself is over within three.
    for (int i = 0; i < count; ++i) manager.Update();
  }
  std::string LastCall() const { return host.calls.empty() ? "" : host.calls.back(); }

  SteadyFrames frames;
  // The frame host is in force before the manager is built and stays so until after it is
  // destroyed, because members go in reverse order. host likewise outlives the manager that refers
  // to it.
  ScopedService<NotificationHost> frameHost{NotificationHostSlot(), frames};
  FakeDialogHost host;
  NotificationDisplayManager manager{host};
  Answers answers;
};

TEST_F(NotificationDisplayManagerTest, QueuedPromptShowsOnlyInUpdateWithItsButtonsAndHoldsTheMouse) {
  // The counter is not the fixture's own, so it is compared with its value before the prompt and
  // not with a fixed number.
  const uint64_t shownBefore = NotificationsShown();
  const int32_t id = manager.AddPrompt(0, &answers, kNotifyAnyState, "Quit?", 0);
  EXPECT_EQ(manager.Current(), nullptr);  // queueing alone shows nothing
  manager.Update();
  // A second Update must leave the shown dialog alone: one movie opened, two calls, one more
  // notification counted.
  manager.Update();
  EXPECT_EQ(NotificationsShown(), shownBefore + 1);
  ASSERT_NE(manager.Current(), nullptr);
  EXPECT_EQ(manager.Current()->id, id);
  EXPECT_EQ(host.opened, 1);
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0], "_root.UIDisplayDialog 2.000000||Quit?|Yes|No");
  EXPECT_EQ(host.calls[1], "_root.UIHighlight 2.000000");
  EXPECT_EQ(host.mouseMode, 0);
  EXPECT_TRUE(host.mouseHeld);
  EXPECT_EQ(host.centred, 1);  // the mouse was captured: it comes back centred
  EXPECT_EQ(ModalDialogId(), 7);
  EXPECT_EQ(host.vetoes, 1);
}

TEST_F(NotificationDisplayManagerTest, AnswerFadesOutThenClosesTellsListenersAndCallsBack) {
  const int32_t id = manager.AddPrompt(0, &answers, kNotifyAnyState, "Quit?", 0);
  manager.Update();
  AnswerNotificationDialog(1, 0);
  EXPECT_EQ(LastCall(), "_root.UIFadeOut 0.250000");
  AnswerNotificationDialog(0, 0);  // a second answer during the fade is ignored
  // One 100 ms frame is shorter than the 0.25 s fade, so the callback must still be silent here.
  manager.Update();
  EXPECT_TRUE(answers.heard.empty());
  RunFrames();
  EXPECT_EQ(answers.heard, (std::vector<std::vector<int>>{{1, 0}}));
  EXPECT_EQ(host.told, (std::vector<std::vector<int32_t>>{{id, 1, 0}}));
  EXPECT_EQ(manager.Current(), nullptr);
  EXPECT_EQ(host.released, 1);
  EXPECT_EQ(ModalDialogId(), kNoModalDialog);
  EXPECT_EQ(host.mouseMode, 2);  // the saved mode is back
  EXPECT_FALSE(host.mouseHeld);
  EXPECT_EQ(host.vetoes, 0);
}

TEST_F(NotificationDisplayManagerTest, NotificationWaitsForAStateItMayShowIn) {
  struct Case {
    int32_t flags;
    NotificationScreen screen;
    bool shows;
  };
  const Case cases[] = {
      {kNotifyMainMenu, NotificationScreen::kPlayGame, false}, {kNotifyMainMenu, NotificationScreen::kMainMenu, true},
      {kNotifyPlayGame, NotificationScreen::kMainMenu, false}, {kNotifyPlayGame, NotificationScreen::kPlayGame, true},
      {kNotifyAnyState, NotificationScreen::kOther, true},     {0, NotificationScreen::kOther, true},  // 0 means 1
  };
  for (const Case& c : cases) {
    // Each case has its own host and manager, so a notification left waiting by one row can't show
    // up in the next.
    FakeDialogHost local;
    NotificationDisplayManager display(local);
    local.screen = c.screen;
    display.AddMessage(0, nullptr, c.flags, "saved");
    display.Update();
    EXPECT_EQ(display.Current() != nullptr, c.shows) << c.flags;
  }
  // Waiting in play, shown once the main menu is reached.
  manager.AddMessage(0, nullptr, kNotifyMainMenu, "later");
  manager.Update();
  EXPECT_EQ(manager.Current(), nullptr);
  host.screen = NotificationScreen::kMainMenu;
  manager.Update();
  ASSERT_NE(manager.Current(), nullptr);
  // Being the first recorded call, it also proves that the earlier Update in play drew nothing.
  EXPECT_EQ(host.calls[0], "_root.UIDisplayDialog 1.000000||later|OK|");
}

TEST_F(NotificationDisplayManagerTest, UrgentNotificationReplacesAShownOneWhichWaitsAgainUnderItsId) {
  const int32_t plain = manager.AddMessage(0, nullptr, kNotifyAnyState, "plain");
  manager.Update();
  const int32_t other = manager.AddMessage(0, nullptr, kNotifyAnyState, "other");
  manager.Update();
  EXPECT_EQ(manager.Current()->id, plain);  // a plain one never replaces

  // Urgency acts against a shown notification that is not urgent. That one goes back behind
  // "other", which was already waiting, so the queue then reads other, plain.
  const int32_t urgent = manager.AddMessage(0, nullptr, kNotifyAnyState | kNotifyUrgent, "urgent");
  manager.Update();
  ASSERT_NE(manager.Current(), nullptr);
  EXPECT_EQ(manager.Current()->id, urgent);
  EXPECT_EQ(host.released, 1);
  ASSERT_EQ(manager.QueuedCount(), 2u);
  EXPECT_EQ(std::count(frames.playing.begin(), frames.playing.end(), plain), 2);  // its sound starts again

  manager.AddMessage(0, nullptr, kNotifyAnyState | kNotifyUrgent, "second urgent");
  manager.Update();
  EXPECT_EQ(manager.Current()->id, urgent);  // a shown urgent one stays

  ASSERT_TRUE(manager.Remove(urgent, -1));
  EXPECT_EQ(host.released, 2);
  manager.Update();
  // With nothing shown the queue's order decides, and the waiting urgent notification is not
  // picked ahead of the two before it.
  EXPECT_EQ(manager.Current()->id, other);  // the queue's order: other, plain, second urgent
  // Takes away the shown dialog and leaves the queue, from which the next Update shows "plain".
  manager.Clear(false);
  manager.Update();
  EXPECT_EQ(manager.Current()->id, plain);
}

TEST_F(NotificationDisplayManagerTest, ModalDialogLetsOnlyThreeInputActionsThrough) {
  EXPECT_TRUE(manager.AllowsInputAction(2));  // nothing shown
  manager.AddPrompt(0, &answers, kNotifyAnyState, "Quit?", 0);
  manager.Update();
  for (int32_t action = 0; action < 32; ++action) {
    const bool passes = action == 1 || action == 5 || action == 17;
    EXPECT_EQ(manager.AllowsInputAction(action), passes) << action;
  }
  manager.Clear(true);
  // The keeps-input flag lifts the block: action 2, refused under the prompt above, passes
  // although a dialog is shown.
  manager.AddMessage(0, nullptr, kNotifyAnyState | kNotifyKeepsInput, "news");
  manager.Update();
  EXPECT_TRUE(manager.AllowsInputAction(2));
}

TEST_F(NotificationDisplayManagerTest, PromptWithValueAndNamedButtonsFillTheDialog) {
  // Fills the record by hand to reach fields that AddPrompt is not given here. The value goes out
  // as a sixth argument behind the second button.
  NotificationRecord record;
  record.kind = NotificationRecord::kPromptWithValue;
  record.extraValue = 40;
  record.words[0] = 3;  // title
  record.words[2] = 5;  // second button; the first keeps the generic text
  std::strcpy(record.text, "Spend?");
  manager.AddNotification(record);
  manager.Update();
  EXPECT_EQ(host.calls[0], "_root.UIDisplayDialog 2.000000|text3|Spend?|Yes|text5|40.000000");
}

TEST_F(NotificationDisplayManagerTest, PlainNotificationLeavesTheMouseAloneAndClosesWithoutCallback) {
  NotificationRecord record;
  record.kind = 0;
  std::strcpy(record.text, "Saving");
  const int32_t id = manager.AddNotification(record);
  manager.Update();
  // Kind 0 sends both button texts empty.
  EXPECT_EQ(host.calls[0], "_root.UIDisplayDialog 0.000000||Saving||");
  EXPECT_EQ(host.calls[1], "_root.UIHighlight 0.000000");
  EXPECT_EQ(host.mouseMode, 2);
  EXPECT_FALSE(host.mouseHeld);
  AnswerNotificationDialog(0, 3);
  RunFrames();
  EXPECT_EQ(manager.Current(), nullptr);
  // Listeners are told even without a callback: answer 0 from user 3.
  EXPECT_EQ(host.told, (std::vector<std::vector<int32_t>>{{id, 0, 3}}));
  EXPECT_EQ(host.mouseMode, 2);
}

TEST_F(NotificationDisplayManagerTest, SetTextRedrawsTheShownDialogAndRewritesAQueuedOne) {
  const int32_t shown = manager.AddMessage(0, nullptr, kNotifyAnyState, "one");
  const int32_t queued = manager.AddMessage(1, nullptr, kNotifyAnyState, "two");
  manager.Update();
  host.calls.clear();
  // Redraws at once with a complete dialog call, so title and buttons are sent again along with
  // the new text.
  manager.SetText("one again", shown, 0);
  EXPECT_EQ(LastCall(), "_root.UIDisplayDialog 1.000000||one again|OK|");
  // "two" belongs to user 1, so user 0 does not match, while -1 below matches whatever the user.
  // Rewriting a queued text makes no movie call, hence the single call counted.
  manager.SetText("two again", queued, 0);  // wrong user: untouched
  manager.SetText("two again", queued, -1);
  EXPECT_EQ(host.calls.size(), 1u);
  manager.Clear(false);
  manager.Update();
  EXPECT_STREQ(manager.Current()->text, "two again");
}

TEST_F(NotificationDisplayManagerTest, DialogMovieCallCarriesTheAnswer) {
  manager.AddPrompt(0, &answers, kNotifyAnyState, "Quit?", 0);
  manager.Update();
  const flashkit::Value text("1");
  const flashkit::Value numbers[] = {flashkit::Value(1.0), flashkit::Value(2.0)};
  // -1 means the call was not taken: here for a foreign name, then for a string where a number is
  // expected, then for no arguments. The lockout still at 0 shows that none of them started a
  // close.
  EXPECT_EQ(HandleNotificationDialogCall(nullptr, "Other", numbers, 2, 0), -1);
  EXPECT_EQ(HandleNotificationDialogCall(nullptr, kDialogAnswerCall, &text, 1, 0), -1);
  EXPECT_EQ(HandleNotificationDialogCall(nullptr, kDialogAnswerCall, numbers, 0, 0), -1);
  EXPECT_EQ(manager.Lockout(), 0.0f);
  EXPECT_EQ(HandleNotificationDialogCall(nullptr, kDialogAnswerCall, numbers, 2, 0), 0);
  RunFrames();
  // The first number is the answer and the second the user.
  EXPECT_EQ(answers.heard, (std::vector<std::vector<int>>{{1, 2}}));
}

TEST_F(NotificationDisplayManagerTest, CreateMakesOneManagerInForceOnlyWhenNoneExists) {
  EXPECT_FALSE(CreateNotificationDisplayManager(host));  // the fixture's manager is in force
  // Stays false although a manager is in force: it does not count the fixture's, which was built
  // directly and not by CreateNotificationDisplayManager.
  EXPECT_FALSE(HasNotificationDisplayManager());
  EXPECT_EQ(GetNotificationDisplayManager(), &manager);
}

}  // namespace
}  // namespace zyn

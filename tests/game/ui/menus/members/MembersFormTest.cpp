/*
 * Walks the members form through its account check, e-mail and password steps without a real
 * service. Requests go to a fake that holds them until the test answers, so the form can be
 * examined while it waits. Typed characters come from a queue that the form drains as time runs,
 * and notices collect in a display manager the test can read and dismiss. The outcome depends on
 * the result code, the link state and error list in the request's account, and on whether the hub
 * or another screen lies beneath the form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/members/UiMenuStateMorvaneMembers.h"
#include "game/ui/menus/members/UiMenuStateSocialOptions.h"
#include "game/ui/menus/members/UiTextEntry.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

constexpr int32_t kFormHub = 16;
constexpr int32_t kForm = 76;
using Form = UiMenuStateMorvaneMembers;

class HeldRequests final : public UiMembersService {
 public:
  // Returns without completing the request, which leaves the caller waiting until Answer is
  // called.
  void Submit(const std::shared_ptr<MembersMenuRequest>& request) override { held.push_back(request); }
  /// Answers the oldest held request.
  void Answer(int32_t result, int32_t linkState = MembersMenuAccount::kNotLinked, std::vector<int32_t> errors = {}) {
    ASSERT_FALSE(held.empty());
    // The local pointer keeps the request alive, and it leaves the list before it completes.
    // Completion may make a screen submit again, and that new request must not be mixed up with
    // the answered one.
    const std::shared_ptr<MembersMenuRequest> request = held.front();
    held.erase(held.begin());
    request->Account().linkState = linkState;
    request->Account().errors = errors;
    // Comes last because completing the request is what makes the screen read the account fields
    // set above.
    request->Complete(result);
  }
  std::vector<std::shared_ptr<MembersMenuRequest>> held;
};

// Characters typed by the test; edits as the window layer does for plain text.
class TypedKeys final : public UiTextEntry {
 public:
  char16_t PopTypedChar() override {
    // Zero stands for an empty queue and tells the reader to stop.
    if (keys.empty()) return 0;
    const char16_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void ClearTypedChars() override { keys.clear(); }
  bool IsKeyboardPresent() override { return true; }
  // Edits at the end of the text only. Code 8 is backspace and does nothing on an empty text;
  // other codes below 32, such as Enter, are dropped. A character needs room for itself and the
  // terminator: with a capacity of 4 and three characters present, 3 + 1 < 4 fails and the key is
  // ignored.
  void EditTextField(char16_t c, char* text, size_t capacity, size_t limit) override {
    const size_t length = std::strlen(text);
    if (c == 8) {
      if (length > 0) text[length - 1] = '\0';
    } else if (c >= 32 && length < limit && length + 1 < capacity) {
      text[length] = static_cast<char>(c);
      text[length + 1] = '\0';
    }
  }
  void Type(const std::string& text) {
    for (char c : text) keys.push_back(static_cast<char16_t>(c));
  }
  std::deque<char16_t> keys;
};

class Notices final : public NotificationDisplayManagerBase {
 public:
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // The notice on show goes first, followed by the queued ones in order, so a test need not know
    // whether a notice has been displayed yet.
    if (Current() != nullptr) texts.push_back(Current()->text);
    for (uint32_t i = 0; i < queue_.Count(); ++i) texts.push_back(queue_[i]->text);
    return texts;
  }
  /// Dismisses the notice on show or, failing it, the first queued one.
  void Dismiss() {
    // Needs at least one notice, since the queue is indexed without a check. The callback is
    // fetched before Clear removes the notices and called afterwards, so whatever it triggers
    // starts from an empty display.
    NotificationCallback* callback = Current() != nullptr ? Current()->callback : queue_[0]->callback;
    Clear(true);
    if (callback != nullptr) callback->Call(0, 0);
  }
};

class MembersFormTest : public MenuScreenFixture {
 protected:
  MembersFormTest() {
    // The bodies have to be in place before DefineMovies uses them. Movie 91 carries the hub's
    // panel with two rows, and movie 92 the form's panel with three.
    movieBodies_[91] = "clip _root\nclip _root.morvane_mc\nfunction _root.morvane_mc.GetNumNavItems 2\n";
    movieBodies_[92] = "clip _root\nclip _root.KVR_mc\nfunction _root.KVR_mc.GetNumNavItems 3\n";
    DefineMovies({91, 92});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
  }
  // This body runs before the members are destroyed, so the fake services are still in force while
  // the profile manager goes away.
  ~MembersFormTest() override { PlayerProfileManager::Destroy(); }
  Form& Members() { return static_cast<Form&>(State(kForm)); }
  /// The hub checked (not linked), then the form over it.
  void OpenFromHub() {
    Show(kMenuStateOptions);
    Show(kFormHub);
    // The hub's check is answered before the form opens. Answer takes the oldest request, so a
    // pending hub check would receive the reply meant for the form.
    service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
    Show(kForm);
  }
  /// The form over another screen (the profile-load path's screen beneath is not the hub).
  void OpenElsewhere() {
    Show(kMenuStateOptions);
    Show(kForm);
  }
  std::vector<std::string> FormCalls() { return TakeInvokes(Members().movie); }
  bool PromptDone() { return PlayerProfileManager::GetCurrentProfile().IsMembersPromptDone(); }

  HeldRequests service_;
  ScopedService<UiMembersService> serviceInForce_{UiMembersServiceSlot(), service_};
  TypedKeys keys_;
  ScopedService<UiTextEntry> keysInForce_{UiTextEntrySlot(), keys_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  Notices notices_;
};

TEST_F(MembersFormTest, ANewUserGivesAKnownEmailThenThePasswordAndIsLinked) {
  OpenFromHub();
  ASSERT_EQ(service_.held.size(), 1u);
  EXPECT_EQ(service_.held.front()->GetType(), MembersMenuRequest::kReadStatus);
  Members().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(Members().subState, Form::kChecking) << "nothing acts while checking";
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
  EXPECT_EQ(Members().subState, Form::kEnterEmail);
  EXPECT_TRUE(Contains(FormCalls(), "_root.KVR_mc.AnimateIn"));

  // The \b removes the stray x, the following e completes the word "example", and the \r at the
  // end is dropped by the editor.
  keys_.Type("ann@examplx\be.org\r");
  RunFor(0.1f);
  EXPECT_STREQ(Members().email, "ann@example.org") << "backspace edits, Enter does not submit";
  EXPECT_TRUE(service_.held.empty());
  EXPECT_TRUE(Contains(FormCalls(), "_root.KVR_mc.UpdateEmail"));
  Members().SetSelectedIndex(Form::kRowSubmit);
  Members().OnButtonDown(kMenuCodeSelect, 0);
  ASSERT_EQ(service_.held.size(), 1u);
  EXPECT_EQ(service_.held.front()->GetType(), MembersMenuRequest::kSubmitEmail);
  EXPECT_EQ(service_.held.front()->Account().email, "ann@example.org");
  // The result is not a success, but the error list decides: an account that already exists leads
  // to the password step instead of a notice. The selection also moves back to the text field,
  // ready for typing.
  service_.Answer(7, MembersMenuAccount::kNotLinked, {MembersMenuAccount::kErrorAccountExists});
  EXPECT_EQ(Members().subState, Form::kEnterPassword) << "a known e-mail asks for the password";
  EXPECT_EQ(Members().selectedIndex, Form::kRowTextField);

  keys_.Type("s3cret");
  RunFor(0.1f);
  EXPECT_STREQ(Members().password, "s3cret");
  EXPECT_TRUE(Contains(FormCalls(), "_root.KVR_mc.UpdatePassword"));
  Members().SetSelectedIndex(Form::kRowSubmit);
  Members().OnButtonDown(kMenuCodeSelect, 0);
  ASSERT_EQ(service_.held.size(), 1u);
  EXPECT_EQ(service_.held.front()->GetType(), MembersMenuRequest::kSubmitPassword);
  // The held request is inspected before it is answered, as Answer drops it from the list.
  EXPECT_EQ(service_.held.front()->Account().password, "s3cret") << "the request carries the password";
  EXPECT_TRUE(Members().account.password.empty()) << "the form's account does not keep it";
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kLinked);
  EXPECT_EQ(notices_.Texts(), std::vector<std::string>({"KVR_LinkSuccess"}));
  EXPECT_TRUE(PromptDone());
  EXPECT_EQ(states_.CurrentId(), kForm) << "the form waits for the notice";
  // The close hangs on the notice's callback: the form animates out only after the dismissal and
  // is gone once the 0.4 seconds have run.
  notices_.Dismiss();
  EXPECT_TRUE(Contains(FormCalls(), "_root.KVR_mc.AnimateOut"));
  RunFor(0.4f);
  EXPECT_EQ(states_.CurrentId(), kFormHub);
  ASSERT_EQ(service_.held.size(), 1u) << "the hub checks the account again";
  EXPECT_EQ(service_.held.front()->GetType(), MembersMenuRequest::kReadStatus);
  EXPECT_STREQ(Members().password, "") << "leaving clears the typed text";
  EXPECT_STREQ(Members().email, "");
}

TEST_F(MembersFormTest, ALinkedUserNeverSeesTheFormAndTheUnconfirmedOneEditsTheEmail) {
  OpenElsewhere();
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kLinked);
  EXPECT_TRUE(PromptDone());
  // Exactly one save is expected, made because the prompt now counts as done.
  EXPECT_EQ(game_.profileSaves, std::vector<bool>({true}));
  EXPECT_TRUE(notices_.Texts().empty());
  RunFor(0.4f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);

  Show(kForm);
  const std::shared_ptr<MembersMenuRequest> check = service_.held.front();
  // Answer sets just the link state and the errors, so the address has to be put into the account
  // beforehand for the form to pick it up.
  check->Account().email = "Old@Example.org";
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kLinkedUnconfirmed);
  EXPECT_EQ(Members().subState, Form::kEditEmail);
  EXPECT_STREQ(Members().email, "Old@Example.org");
  // Writes straight into the form's buffer, past the typed keys. The new text has the same length
  // as the old one and differs in case alone.
  std::strcpy(Members().email, "old@example.ORG");
  Members().SetSelectedIndex(Form::kRowSubmit);
  Members().OnButtonDown(kMenuCodeSelect, 0);
  ASSERT_EQ(service_.held.size(), 1u);
  EXPECT_EQ(service_.held.front()->GetType(), MembersMenuRequest::kSubmitSameEmail) << "the same address, in another case";
}

TEST_F(MembersFormTest, BackClosesSilentlyFromTheHubAndWithANoticeElsewhere) {
  OpenFromHub();
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
  Members().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_TRUE(notices_.Texts().empty());
  EXPECT_TRUE(PromptDone());
  RunFor(0.4f);
  EXPECT_EQ(states_.CurrentId(), kFormHub);

  // Removes the hub, so that the form opens over the options the second time and Back has to raise
  // its notice.
  states_.PopState(false, 0.0f);
  states_.Update();
  service_.held.clear();  // the hub's new check
  Show(kForm);
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
  Members().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(notices_.Texts(), std::vector<std::string>({"KVR_AccessKVRLater"}));
}

TEST_F(MembersFormTest, BackFromThePasswordReturnsToTheEmail) {
  OpenElsewhere();
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
  // Nothing has been typed, yet the submit still produces a request; it is the answer that moves
  // the form on.
  Members().SetSelectedIndex(Form::kRowSubmit);
  Members().OnButtonDown(kMenuCodeSelect, 0);
  service_.Answer(7, MembersMenuAccount::kNotLinked, {MembersMenuAccount::kErrorAccountExists});
  ASSERT_EQ(Members().subState, Form::kEnterPassword);
  // Back undoes a single step here, whereas from the e-mail step it closes the form.
  Members().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(Members().subState, Form::kEnterEmail);
  EXPECT_EQ(states_.CurrentId(), kForm);
}

TEST_F(MembersFormTest, AWrongEmailOrPasswordShowsAMessageAndKeepsTheForm) {
  OpenElsewhere();
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
  const std::pair<int32_t, const char*> wrong[] = {{MembersMenuAccount::kErrorEmail, "KVR_ErrorEmail"},
                                                   {MembersMenuAccount::kErrorPassword, "KVR_ErrorPassword"}};
  for (const auto& [error, notice] : wrong) {
    // Drops the notice of the previous round, because the check below expects exactly one.
    notices_.Clear(true);
    Members().SetSelectedIndex(Form::kRowSubmit);
    Members().OnButtonDown(kMenuCodeSelect, 0);
    service_.Answer(7, MembersMenuAccount::kNotLinked, {error});
    EXPECT_EQ(notices_.Texts(), std::vector<std::string>({notice}));
    // The form has let go of the finished request, which is what allows the next round to submit
    // again.
    EXPECT_EQ(Members().request, nullptr);
    // Other tests see the form gone after this much time, so still being on it shows that no close
    // was started.
    RunFor(0.4f);
    EXPECT_EQ(states_.CurrentId(), kForm) << notice;
  }
}

TEST_F(MembersFormTest, UnreachableOrOfflineServiceClosesTheForm) {
  struct Case {
    const char* what;
    bool fromHub;
    int32_t result;
    std::vector<std::string> notices;
  };
  // Being offline raises a notice even away from the hub. Result 3 raises one over the hub but
  // closes the form silently elsewhere, so the third row expects none.
  const Case cases[] = {
      {"offline", false, MembersMenuRequest::kResultNotOnline, {"KVR_ErrorNotOnline"}},
      {"server, from the hub", true, 3, {"KVR_ErrorServer"}},
      {"server, elsewhere", false, 3, {}},
  };
  Show(kMenuStateMainMenuMultiplayer);
  for (const Case& c : cases) {
    notices_.Clear(true);
    // A form that closes onto the hub makes the hub check again, and that request would otherwise
    // be answered first in the next round.
    service_.held.clear();
    if (c.fromHub) {
      Show(kFormHub);
      service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
    }
    Show(kForm);
    service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
    Members().SetSelectedIndex(Form::kRowSubmit);
    Members().OnButtonDown(kMenuCodeSelect, 0);
    service_.Answer(c.result);
    EXPECT_EQ(notices_.Texts(), c.notices) << c.what;
    EXPECT_EQ(Members().request, nullptr) << c.what;
    // With a notice up, the form waits for its dismissal. In the silent case there is nothing to
    // dismiss and the queue may not be indexed.
    if (!c.notices.empty()) notices_.Dismiss();
    RunFor(0.4f);
    EXPECT_EQ(states_.CurrentId(), c.fromHub ? kFormHub : kMenuStateMainMenuMultiplayer) << c.what;
    EXPECT_FALSE(PromptDone()) << "a failure does not answer the prompt, " << c.what;
    if (c.fromHub) {
      states_.PopState(false, 0.0f);
      states_.Update();
    }
  }
}

TEST_F(MembersFormTest, ALateResultForAReleasedRequestIsIgnored) {
  OpenElsewhere();
  // This copy keeps the request alive after the form is popped, as a slow service would.
  const std::shared_ptr<MembersMenuRequest> late = service_.held.front();
  states_.PopState(false, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateOptions);
  // Had the form still listened, this answer would have moved it from checking to the e-mail step.
  late->Account().linkState = MembersMenuAccount::kNotLinked;
  late->Complete(MembersMenuRequest::kResultSuccess);
  EXPECT_EQ(Members().subState, Form::kChecking);
  EXPECT_TRUE(notices_.Texts().empty());
}

}  // namespace
}  // namespace zyn::test

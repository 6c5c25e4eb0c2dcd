/*
 * Checks the hub that shows a player's account link and share setting. Entering it submits a
 * status request, which the fake service holds until the test answers. The answer's link state and
 * social flag then choose the texts sent to the panel, the status stored in the profile and what
 * the two rows do. The tests read the panel through its movie's call log, which is emptied at each
 * look, and read messages from a display manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/members/UiMenuStateSocialOptions.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

constexpr int32_t kHub = 16;
constexpr int32_t kMembersForm = 76;

// Holds every request until the test answers it.
class HeldMembersService final : public UiMembersService {
 public:
  void Submit(const std::shared_ptr<MembersMenuRequest>& request) override { held.push_back(request); }
  /// Answers the newest request with the account's link state.
  void Answer(int32_t result, int32_t linkState = MembersMenuAccount::kNotLinked, bool social = false) {
    ASSERT_FALSE(held.empty());
    // Takes the newest request, so a check just started is answered even if an older one is still
    // held. It leaves the list before completing, because completion may submit another.
    const std::shared_ptr<MembersMenuRequest> request = held.back();
    held.pop_back();
    // Both account fields must be set before Complete, which makes the hub read them.
    request->Account().linkState = linkState;
    request->Account().socialLinked = social;
    request->Complete(result);
  }
  std::vector<std::shared_ptr<MembersMenuRequest>> held;
};

class Messages final : public NotificationDisplayManagerBase {
 public:
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // Lists the message on show before the queued ones, so it does not matter whether one has been
    // displayed yet.
    if (Current() != nullptr) texts.push_back(Current()->text);
    for (uint32_t i = 0; i < queue_.Count(); ++i) texts.push_back(queue_[i]->text);
    return texts;
  }
};

class PublisherHubTest : public MenuScreenFixture {
 protected:
  PublisherHubTest() {
    // The movie bodies must be filled in before DefineMovies uses them. The hub draws on 91, and
    // 92 is needed for the members form it can open.
    movieBodies_[91] = "clip _root\nclip _root.morvane_mc\nfunction _root.morvane_mc.GetNumNavItems 2\n";
    movieBodies_[92] = "clip _root\nclip _root.KVR_mc\nfunction _root.KVR_mc.GetNumNavItems 2\n";
    DefineMovies({91, 92});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
  }
  ~PublisherHubTest() override { PlayerProfileManager::Destroy(); }
  UiMenuStateSocialOptions& Hub() { return static_cast<UiMenuStateSocialOptions&>(State(kHub)); }
  void Open() {
    Show(kHub);
    RunFor(0.8f);  // past the hub's entry delay
  }
  /// The panel calls since the last look, by function name and first text argument.
  std::vector<std::string> Calls(IScaleformMovieInstance* movie = nullptr) {
    // A test that has left the hub passes the movie it remembered, instead of relying on the hub's
    // own pointer.
    if (movie == nullptr) movie = Hub().movie;
    std::vector<std::string> calls;
    for (const flashkit::CallRecord& record : Full(movie)->View()->GetCallLog()) {
      if (record.kind != flashkit::CallRecord::kInvoke) continue;
      std::string call = record.path;
      // An argument that is not text is left out and the path stands alone. A text one is appended
      // after a space, as in "_root.morvane_mc.SetShareText $Menu_Off".
      if (record.argCount > 0 && record.args[0].kind == flashkit::Value::kString)
        call += std::string(" ") + record.args[0].text;
      calls.push_back(call);
    }
    // Emptying the log makes the next look start from here, so a call already examined cannot
    // satisfy a later check.
    Full(movie)->View()->ClearCallLog();
    return calls;
  }
  /// The hub entered anew over the options.
  void Reenter() {
    // If the hub is already on top it is popped first, since showing it has to run its entry
    // again. On the first round the options are put beneath it.
    if (states_.CurrentId() == kHub) {
      states_.PopState(false, 0.0f);
      states_.Update();
    } else {
      Show(kMenuStateOptions);
    }
    Show(kHub);
  }

  HeldMembersService service_;
  ScopedService<UiMembersService> serviceInForce_{UiMembersServiceSlot(), service_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  Messages messages_;
};

TEST_F(PublisherHubTest, EntryChecksTheAccountAndEachLinkStateShowsItsTexts) {
  struct Case {
    int32_t linkState;
    bool social;
    const char* share;       // the share row's value
    bool confirmedCall;      // "SetKVRConfirmed" is called
    const char* status;
  };
  // The share row shows the on or off setting only when the account is linked and the social
  // network is too; a new profile has it off. In the other rows it names what is missing.
  // Confirmation depends on the link state alone, so both linked rows expect that call.
  const Case cases[] = {
      {MembersMenuAccount::kLinkedUnconfirmed, false, "$KVR_EmailUnconfirmed", false, "KVR_EmailUnconfirmed"},
      {MembersMenuAccount::kLinked, true, "$Menu_Off", true, "KVR_Linked"},
      {MembersMenuAccount::kLinked, false, "$KVR_FacebookNotLinked", true, "KVR_Linked"},
      {MembersMenuAccount::kNotLinked, false, "$KVR_NotLinked", false, "KVR_NotLinked"},
  };
  for (const Case& c : cases) {
    Reenter();
    // Read before the answer, so these are the calls made while the check is still running.
    std::vector<std::string> calls = Calls();
    EXPECT_TRUE(Contains(calls, "_root.morvane_mc.SetKVRStatusText KVR_Connecting")) << c.linkState;
    ASSERT_EQ(service_.held.size(), 1u);
    EXPECT_EQ(service_.held.back()->GetType(), MembersMenuRequest::kReadStatus);
    service_.Answer(MembersMenuRequest::kResultSuccess, c.linkState, c.social);
    calls = Calls();
    EXPECT_TRUE(Contains(calls, std::string("_root.morvane_mc.SetShareText ") + c.share)) << c.linkState;
    EXPECT_TRUE(Contains(calls, std::string("_root.morvane_mc.SetKVRStatusText ") + c.status)) << c.linkState;
    EXPECT_EQ(Contains(calls, "_root.morvane_mc.SetKVRConfirmed"), c.confirmedCall) << c.linkState;
    EXPECT_TRUE(Contains(calls, "_root.morvane_mc.SetKVRStatusChecked")) << c.linkState;
    EXPECT_EQ(Hub().statusRequest, nullptr);
    EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetMembersAccount().status, c.linkState) << "stored in the profile";
  }
}

TEST_F(PublisherHubTest, FailuresShowNotLinkedWithTheErrorAndAMessage) {
  // Both failures show the account as not linked, and the result code picks the message. The
  // status text carries a leading $ here, unlike the one for a successful check that finds no
  // link.
  const std::pair<int32_t, const char*> failures[] = {{MembersMenuRequest::kResultNotOnline, "KVR_ErrorNotOnline"},
                                                      {3, "KVR_ErrorServer"}};
  for (const auto& [result, error] : failures) {
    messages_.Clear(true);
    Reenter();
    // Throws away the calls made on entry, so the checks below see just what the failure caused.
    Calls();
    service_.Answer(result);
    const std::vector<std::string> calls = Calls();
    EXPECT_TRUE(Contains(calls, "_root.morvane_mc.SetShareText $KVR_NotLinked")) << result;
    EXPECT_TRUE(Contains(calls, "_root.morvane_mc.SetKVRStatusText $KVR_NotLinked")) << result;
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>({error})) << result;
  }
}

TEST_F(PublisherHubTest, TheLeastServiceAnswersOfflineAtOnce) {
  LeastUiMembersService offline;
  // Takes the place of the holding service until the test ends. This one completes the request
  // during the hub's entry, so the message is already there and no request is left when Show
  // returns.
  ScopedService<UiMembersService> least{UiMembersServiceSlot(), offline};
  Show(kHub);
  EXPECT_EQ(Hub().statusRequest, nullptr);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>({"KVR_ErrorNotOnline"}));
}

TEST_F(PublisherHubTest, BackDuringTheCheckLeavesAndTheLateResultChangesNothing) {
  Show(kMenuStateOptions);
  Open();
  Hub().OnButtonDown(kMenuCodeSelect, 0);
  Hub().OnButtonDown(kMenuCodeDown, 0);
  states_.Update();
  EXPECT_EQ(Hub().selectedIndex, 0) << "only Back and the page buttons act while checking";
  EXPECT_EQ(states_.CurrentId(), kHub);
  // Remembered while the hub is open, so that its log can still be read after the hub has closed.
  IScaleformMovieInstance* movie = Hub().movie;
  Hub().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
  // Discards what the hub called up to its close; anything found later must come from the late
  // result.
  Calls(movie);
  // A failure is the telling choice, because a hub that still listened would update its panel and
  // raise a message.
  service_.Answer(MembersMenuRequest::kResultNotOnline);
  EXPECT_TRUE(Calls(movie).empty());
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(PublisherHubTest, RowsActByLinkState) {
  // Not linked: the members form opens; the share row refuses.
  Open();
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kNotLinked);
  Hub().OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMembersForm);
  ASSERT_EQ(service_.held.size(), 1u) << "the form's own check";
  // Popping the form directly uncovers the hub without a new entry, so the one held request is
  // still the form's.
  states_.PopState(false, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kHub);
  EXPECT_EQ(service_.held.size(), 1u) << "the form is an overlay: the hub was not left and checks nothing";
  // Removes the form's unanswered check, so that the count of held requests further down starts
  // from none.
  service_.held.clear();
  RunFor(0.8f);
  Hub().SetSelectedIndex(UiMenuStateSocialOptions::kRowShare);
  Hub().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>({"OptionsMenu_CannotChangeShareDialog"}));
  // Linked without the social network: the share row checks again.
  messages_.Clear(true);
  // The hub was never left, so a new check has to be started by hand to change its link state. The
  // share row stays selected for the next press.
  Hub().RequestAccountStatus();
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kLinked, false);
  Hub().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(service_.held.size(), 1u) << "a new check";
  service_.Answer(MembersMenuRequest::kResultSuccess, MembersMenuAccount::kLinked, true);
  // Linked with it: the members row refuses, left and right flip the share option.
  Hub().SetSelectedIndex(UiMenuStateSocialOptions::kRowMembers);
  Hub().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>({"OptionsMenu_CannotOpenKVRDialog"}));
  EXPECT_EQ(states_.CurrentId(), kHub);
  Hub().SetSelectedIndex(UiMenuStateSocialOptions::kRowShare);
  Calls();
  // The starting value is read instead of assumed, and the expected text is its opposite. If
  // sharing was off, Left turns it on and shows "$Menu_On", and Right turns it off again: both
  // keys flip the setting, neither stands for a fixed value.
  const bool before = PlayerProfileManager::GetCurrentProfile().GetShareEnabled();
  Hub().OnButtonDown(kMenuCodeLeft, 0);
  EXPECT_NE(PlayerProfileManager::GetCurrentProfile().GetShareEnabled(), before);
  EXPECT_TRUE(Contains(Calls(), std::string("_root.morvane_mc.SetShareText ") + (before ? "$Menu_Off" : "$Menu_On")));
  Hub().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetShareEnabled(), before);
}

}  // namespace
}  // namespace zyn::test

/*
 * Injects script calls into movies and checks who gets to see them: the movie's controllers, its
 * call handler, or the table of built-in calls. A recording controller and a recording handler
 * stand in for the game's own, and the fixture's hooks show the effects of the built-in calls. The
 * manager makes controllers through a plain function and the handler is one too, so both reach the
 * test's state through globals. The fixture resets those globals for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn::test {
namespace {

// A controller that records the calls offered to it and takes those it is told to.
class RecordingController final : public IScaleformController {
 public:
  // Init and Reset only flip started, which is how a test tells whether the movie has its
  // controller running.
  void Init() override { started = true; }
  void Reset() override { started = false; }
  void Update(float) override { ++updates; }
  void SetMovie(IScaleformMovieInstance* m, const ScaleformScriptEntry*) override { movie = m; }
  int32_t HandleExternalCall(const char* method, const flashkit::Value* args, uint32_t count) override {
    calls.push_back(method);
    // Only the first argument is kept, and nothing is added for a call without arguments, so
    // firstArgs can be shorter than calls.
    if (count > 0) firstArgs.push_back(args[0]);
    // An answer of 1 means the call was taken and -1 that it was not.
    return method == taken ? 1 : -1;
  }
  void Bind(void*) override {}
  bool IsStarted() const override { return started; }
  bool IsWaiting() const override { return false; }
  void AddHold() override {}
  void DropHold() override {}

  std::vector<std::string> calls;
  std::vector<flashkit::Value> firstArgs;
  std::string taken;
  // Set through SetMovie, which is also what clears it when the movie closes.
  IScaleformMovieInstance* movie = nullptr;
  bool started = false;
  int updates = 0;
};

RecordingController* g_controller = nullptr;
// Hands out the same controller for any script id. It is a member of the fixture, so whoever
// receives it must not delete it.
IScaleformController* MakeController(uint32_t) { return g_controller; }

int32_t g_handlerAnswer = -1;
std::vector<std::string> g_handled;
int32_t Handler(IScaleformMovieInstance*, const char* method, const flashkit::Value*, uint32_t, uint32_t value) {
  // The value given when the movie was created is logged after the name, so onmousepress/42 shows
  // that it reached the handler as well.
  g_handled.push_back(std::string(method) + "/" + std::to_string(value));
  return g_handlerAnswer;
}

class ExternalCallsTest : public FlashUiTest {
 protected:
  ExternalCallsTest() {
    g_controller = &controller_;
    g_handlerAnswer = -1;
    g_handled.clear();
    manager().SetControllerFactory(MakeController);
  }
  // controller_ is destroyed after this body but before the base destructor runs. Leaving the
  // closing to the base would have it reach movies whose controller no longer exists.
  ~ExternalCallsTest() override {
    manager().CloseAllMovies();  // the controller goes before the bench does
    g_controller = nullptr;
  }

  ScaleformMovieInstance* Create(const char* body = "", packer::ScaleformMovieSource source = {},
                                 ScaleformCallHandler handler = Handler) {
    // One script entry gives the movie one controller, whatever scripts the caller's source had.
    source.scripts = {{1, "", "", false}};
    if (source.rootPath.empty()) source.rootPath = "_root.";
    // The counter gives each movie a data id of its own, 1100, 1101 and so on, so a second one in
    // the same test does not land on the first.
    return Full(manager().CreateMovieInstance(Movie("Calls", 1100 + created_++, body, 1, source), nullptr, handler, 42));
  }
  flashkit::Value Call(ScaleformMovieInstance* instance, const char* method, std::vector<flashkit::Value> args = {}) {
    return instance->View()->InjectCall(method, args.data(), static_cast<uint32_t>(args.size()));
  }

  RecordingController controller_;
  uint32_t created_ = 0;
};

TEST_F(ExternalCallsTest, MouseNotificationsSkipTheScriptsButReachTheHandler) {
  ScaleformMovieInstance* instance = Create();
  ASSERT_EQ(instance->Controllers().Count(), 1u);
  EXPECT_TRUE(controller_.started);
  Call(instance, "onmousepress", {flashkit::Value(0.0)});
  Call(instance, "Onmousepress");
  Call(instance, "menu_Open", {flashkit::Value("text"), flashkit::Value(true)});
  // The name is matched with its case: onmousepress is kept from the scripts, Onmousepress is not.
  // The handler sees both.
  EXPECT_EQ(controller_.calls, (std::vector<std::string>{"Onmousepress", "menu_Open"}));
  // Just one entry, because of the two calls that reached the scripts only menu_Open had
  // arguments.
  ASSERT_EQ(controller_.firstArgs.size(), 1u);
  EXPECT_TRUE(controller_.firstArgs[0].IsNumber());  // a string reaches the scripts as 0
  EXPECT_EQ(controller_.firstArgs[0].GetNumber(), 0.0);
  EXPECT_EQ(g_handled, (std::vector<std::string>{"onmousepress/42", "Onmousepress/42", "menu_Open/42"}));
}

TEST_F(ExternalCallsTest, TheFirstFourNamesIgnoreCaseAndTheRestDoNot) {
  ScaleformMovieInstance* instance = Create();
  EXPECT_TRUE(Call(instance, "GETLANGUAGE").IsNumber());
  // A number is cut to a whole one, not rounded: 12.7 asks for button 12.
  EXPECT_STREQ(Call(instance, "GetButtonString", {flashkit::Value(12.7)}).GetString(), "[12]");
  // A wrong first letter finds nothing and gives undefined, which differs from an answer of false.
  EXPECT_TRUE(Call(instance, "isMultiplayerEnabled").IsUndefined());
  EXPECT_TRUE(Call(instance, "IsMultiplayerEnabled").GetBool());
  EXPECT_FALSE(Call(instance, "isSD").GetBool());
  // GetBool alone would not show that a reply was made, so the type is checked too.
  EXPECT_TRUE(Call(instance, "isSD").IsBoolean());
  Call(instance, "BlockLevelLoad");
  EXPECT_TRUE(hooks_.levelLoadBlocked);
  Call(instance, "UnblockLevelLoad");
  EXPECT_FALSE(hooks_.levelLoadBlocked);
  // The flag is already false at this point, so a name matched without case would turn it back on.
  Call(instance, "blocklevelload");
  EXPECT_FALSE(hooks_.levelLoadBlocked);
  Call(instance, "RequestStateTransition");
  EXPECT_EQ(hooks_.stateTransitions, 1);
  EXPECT_EQ(Call(instance, "GetMenuStateID", {flashkit::Value("Pause")}).GetNumber(), 7.0);
  EXPECT_EQ(Call(instance, "GetMenuStateID", {flashkit::Value("Nowhere")}).GetNumber(), -1.0);
  hooks_.strings["$HELLO"] = "Hello";
  EXPECT_STREQ(Call(instance, "getGloballyLocalizedString", {flashkit::Value("$HELLO")}).GetString(), "Hello");
  EXPECT_STREQ(Call(instance, "getGloballyLocalizedString", {flashkit::Value("$NONE")}).GetString(), "$NONE");
  Call(instance, "SetSkillSelection", {flashkit::Value(1.9), flashkit::Value(3.0)});
  // Each number is cut to a whole one and raised by 1: 1.9 becomes 1 and then 2, 3.0 becomes 4.
  EXPECT_EQ(hooks_.selection, (std::pair<int32_t, int32_t>{2, 4}));
}

TEST_F(ExternalCallsTest, MissingOrMistypedRequiredArgumentsHaveNoEffectAndNoReply) {
  ScaleformMovieInstance* instance = Create();
  EXPECT_TRUE(Call(instance, "getButtonString").IsUndefined());
  EXPECT_TRUE(Call(instance, "getButtonString", {flashkit::Value("x")}).IsUndefined());
  EXPECT_TRUE(Call(instance, "GetMenuStateID").IsUndefined());
  // The first argument is good, but one bad argument voids the call: had it been used, the
  // selection would start with 2.
  Call(instance, "SetSkillSelection", {flashkit::Value(1.0), flashkit::Value("two")});
  Call(instance, "SetSkillSelection", {flashkit::Value(1.0)});
  EXPECT_EQ(hooks_.selection, (std::pair<int32_t, int32_t>{0, 0}));
  Call(instance, "SetColorCorrection");
  // The time may be left out, yet one of the wrong type refuses the call instead of falling back
  // to the default.
  Call(instance, "SetColorCorrection", {flashkit::Value("Dusk"), flashkit::Value("soon")});
  Call(instance, "SetBlurVignette", {flashkit::Value(1.0), flashkit::Value(2.0)});
  EXPECT_TRUE(hooks_.overrides.empty());
  Call(instance, "initDirectAccess");
  EXPECT_TRUE(instance->DirectAccess().IsUndefined());
}

TEST_F(ExternalCallsTest, OverridesTakeTheirDefaults) {
  ScaleformMovieInstance* instance = Create();
  Call(instance, "SetColorCorrection", {flashkit::Value("Dusk")});
  // The arguments are time, curve and slot. The hooks do not log the time, so 0.5 is missing from
  // the expected line.
  Call(instance, "ReleaseColorCorrection", {flashkit::Value(0.5), flashkit::Value(2.0), flashkit::Value(1.0)});
  Call(instance, "SetBlurVignette", {flashkit::Value(0.25), flashkit::Value(0.5), flashkit::Value(0.0)});
  Call(instance, "ReleaseBlurVignette");
  Call(instance, "ApplyGraphicsOverride", {flashkit::Value("Storm")});
  // Arguments left out show up here as a time of 0, curve 3 and slot 0.
  EXPECT_EQ(hooks_.overrides,
            (std::vector<std::string>{"color Dusk 0.000000 3 0", "release color 2 1", "blur 0.250000 0.500000 0.000000 3 0",
                                      "release blur", "graphics Storm 3"}));
}

TEST_F(ExternalCallsTest, AHandlerThatTakesTheCallStopsTheBuiltInTable) {
  ScaleformMovieInstance* instance = Create();
  // Any answer other than -1 might be expected to be needed as a positive number, but 0 also
  // counts as taking the call.
  g_handlerAnswer = 0;
  Call(instance, "BlockLevelLoad");
  EXPECT_FALSE(hooks_.levelLoadBlocked);
  g_handlerAnswer = -1;
  // Without a handler the call goes on to the built-in table.
  instance->SetCallHandler(nullptr, 0);
  Call(instance, "BlockLevelLoad");
  EXPECT_TRUE(hooks_.levelLoadBlocked);
}

TEST_F(ExternalCallsTest, ScreenInfoGoesOnlyToMoviesWithoutTheAspectFunction) {
  ScaleformMovieInstance* plain = Create("function _root.SetScreenInfo\n");
  // Creating the movie may already have logged calls; clearing the log leaves only what
  // GetScreenInfo causes.
  plain->View()->ClearCallLog();
  Call(plain, "GetScreenInfo");
  const std::vector<flashkit::CallRecord> log = plain->View()->GetCallLog();
  ASSERT_FALSE(log.empty());
  const flashkit::CallRecord& info = log.back();
  EXPECT_STREQ(info.path, "_root.SetScreenInfo");
  ASSERT_EQ(info.argCount, 5u);
  // The width comes from the hooks: 720 * 16 / 9 = 1280.
  EXPECT_EQ(info.args[0].number, 1280.0);
  EXPECT_EQ(info.args[1].number, 720.0);
  EXPECT_EQ(info.args[2].number, 1.0);
  EXPECT_EQ(info.args[3].number, 0.0);
  // Both movies would share the one recording controller, so the first is closed before the second
  // is made.
  manager().CloseAllMovies();
  ScaleformMovieInstance* aspect = Create("function _root.ApplyAspectScaleOffset\n");
  aspect->View()->ClearCallLog();
  Call(aspect, "GetScreenInfo");
  for (const flashkit::CallRecord& record : aspect->View()->GetCallLog())
    EXPECT_NE(std::string(record.path), "_root.SetScreenInfo");
}

TEST_F(ExternalCallsTest, TheLocalizationTableFillsTheArrayUnderTheRootPath) {
  packer::ScaleformMovieSource source;
  source.localization = {{-1, "$A"}, {4, "$B"}};
  ScaleformMovieInstance* instance = Create("", source);
  Call(instance, "getLocalizationTable", {flashkit::Value("strings")});
  // Two entries fill four slots, because each takes a pair: its key, then the text for its string
  // id. An id of -1 has no string and gets the fixed text. The bare name strings is looked up
  // under the root path, as _root.strings.
  EXPECT_EQ(instance->GetVariableArraySize("_root.strings", ""), 4u);
  flashkit::Value values[4];
  ASSERT_TRUE(instance->GetValueArray("_root.strings", 0, values, 4, ""));
  EXPECT_STREQ(values[0].GetString(), "$A");
  EXPECT_STREQ(values[1].GetString(), "INVALID STRING ID");
  EXPECT_STREQ(values[2].GetString(), "$B");
  manager().CloseAllMovies();
  ScaleformMovieInstance* empty = Create();
  // The array starts with three elements, so a size of 0 afterwards shows that a movie without
  // entries empties it.
  empty->SetVariableArraySize("_root.strings", 3, "");
  Call(empty, "getLocalizationTable", {flashkit::Value("strings")});
  EXPECT_EQ(empty->GetVariableArraySize("_root.strings", ""), 0u);
}

TEST_F(ExternalCallsTest, ControllersStopWhenHiddenAndGoWhenClosed) {
  ScaleformMovieInstance* instance = Create("", {}, nullptr);
  EXPECT_EQ(controller_.movie, instance);
  instance->SetVisible(false, false);
  // Hiding the movie resets its controller, and showing it again calls Init once more.
  EXPECT_FALSE(controller_.started);
  instance->SetVisible(true, false);
  EXPECT_TRUE(controller_.started);
  manager().Update(false);
  EXPECT_EQ(controller_.updates, 1);
  controller_.taken = "menu_Take";
  EXPECT_EQ(instance->ForwardCallToScripts("menu_Take", nullptr, 0), 1);
  // The instance is still read after this, so closing must not destroy it at once. Its controllers
  // are let go, and a forwarded call then finds nobody to take it and gives -1.
  manager().CloseInstance(instance);
  EXPECT_EQ(controller_.movie, nullptr);
  EXPECT_TRUE(instance->Controllers().IsEmpty());
  EXPECT_EQ(instance->ForwardCallToScripts("menu_Take", nullptr, 0), -1);
}

}  // namespace
}  // namespace zyn::test

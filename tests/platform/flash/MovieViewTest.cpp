/*
 * Plays small Flash movies written as lines of text (`var`, `function`, `call`, `hit`) and checks
 * what a view answers. The fixture's loader reads the text through an opener that maps paths to
 * file contents, the loaded definition makes a view, and calls the movie sends out end in a
 * recording host object. The movie tests go through Load, which fills the fixture's definition and
 * view and lends the test a bare view pointer. The last test needs no movie and follows the
 * reference count of one value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/flash/Loader.h"
#include "platform/flash/MovieView.h"
#include "tests/platform/flash/KitFixtures.h"

namespace {

using flashkit::Ptr;
using flashkit::SetVarType;
using flashkit::Value;

class MovieViewTest : public ::testing::Test {
 protected:
  // Every body is stored under the same path, and def_ and view_ are replaced, so a second call
  // would end the use of an earlier view. The pointer returned is borrowed from view_ and is null
  // if the movie did not load.
  flashkit::MovieView* Load(const char* body, uint16_t frames = 1) {
    opener_->files["file://m"] = flashtest::Movie(body, frames);
    // CreateMovie hands over a reference that its caller owns, which is why the loader test below
    // ends with a bare Release. Adopt takes that reference over.
    def_ = Ptr<flashkit::MovieDef>::Adopt(loader_->CreateMovie("file://m", 0));
    EXPECT_TRUE(def_) << loader_->LastError();
    // EXPECT_TRUE records the failure but lets the function go on, so the null case has to leave
    // before def_ is used.
    if (!def_) return nullptr;
    view_ = Ptr<flashkit::MovieView>::Adopt(def_->CreateInstance(flashkit::MemoryParams{}, false));
    // The host is attached before a test can advance the view, so the calls of the first frame are
    // recorded too.
    view_->SetExternalInterface(external_.Get());
    return view_.Get();
  }

  // Members are destroyed in reverse order: the fixture lets go of the view first, then its
  // definition, and of the host, loader and opener they were made with after that.
  Ptr<flashtest::MapOpener> opener_ = Ptr<flashtest::MapOpener>::Adopt(new flashtest::MapOpener);
  Ptr<flashkit::Loader> loader_ = Ptr<flashkit::Loader>::Adopt(new flashkit::Loader(opener_.Get()));
  Ptr<flashtest::RecordingExternal> external_ = Ptr<flashtest::RecordingExternal>::Adopt(new flashtest::RecordingExternal);
  Ptr<flashkit::MovieDef> def_;
  Ptr<flashkit::MovieView> view_;
};

TEST_F(MovieViewTest, LoaderFailsForMissingBrokenAndInjectedFailures) {
  EXPECT_EQ(loader_->CreateMovie("file://none", 0), nullptr);
  opener_->files["file://broken"] = {'G', 'F', 'X', 8, 1, 0, 0, 0};
  EXPECT_EQ(loader_->CreateMovie("file://broken", 0), nullptr);
  EXPECT_FALSE(loader_->LastError().empty());
  opener_->files["file://good"] = flashtest::Movie("clip _root.a\n");
  // One failure is ordered, so the same good file is refused once and loads on the next try.
  loader_->FailLoads(1);
  EXPECT_EQ(loader_->CreateMovie("file://good", 0), nullptr);
  flashkit::MovieDef* def = loader_->CreateMovie("file://good", 0);
  ASSERT_NE(def, nullptr);
  EXPECT_FLOAT_EQ(def->GetWidth(), 1280.0f);
  EXPECT_FLOAT_EQ(def->GetHeight(), 720.0f);
  // `def` is a bare pointer that owns a reference, so it must be given back by hand.
  def->Release();
}

TEST_F(MovieViewTest, VariablesKeepTheirOwnCopyOfText) {
  flashkit::MovieView* view = Load("var _root.title \"Start\"\nvar _root.n 2\n");
  Value out;
  ASSERT_TRUE(view->GetVariable(&out, "_root.title"));
  EXPECT_STREQ(out.GetString(), "Start");
  char buffer[16];
  std::strcpy(buffer, "Mine");
  view->SetVariable("_root.title", Value(buffer), SetVarType::kSticky);
  // The caller's buffer changes after the set. Reading "Mine" afterwards shows that the view kept
  // its own copy of the text and not the pointer.
  std::strcpy(buffer, "Changed");
  ASSERT_TRUE(view->GetVariable(&out, "_root.title"));
  EXPECT_STREQ(out.GetString(), "Mine");
  EXPECT_TRUE(out.IsManaged());
  EXPECT_FALSE(view->GetVariable(&out, "_root.missing"));
  // `out` held "Mine" before the failed read, so a miss must reset it and not leave the old value.
  EXPECT_TRUE(out.IsUndefined());
  EXPECT_TRUE(view->IsAvailable("_root.n"));
  EXPECT_FALSE(view->IsAvailable("_root.other"));
}

TEST_F(MovieViewTest, FunctionsAnswerFromTheBodyByFirstArgumentAndFromTests) {
  // The `function` line sets the default answer 7. Each `answer` line ties a reply to a first
  // argument: "two" gives 2, and 3 gives the text "three".
  flashkit::MovieView* view = Load("function _root.Count 7\nanswer _root.Count \"two\" 2\nanswer _root.Count 3 \"three\"\n");
  Value result;
  EXPECT_TRUE(view->Invoke("_root.Count", &result, nullptr, 0));
  EXPECT_EQ(result.GetNumber(), 7.0);
  Value two("two");
  EXPECT_TRUE(view->Invoke("_root.Count", &result, &two, 1));
  EXPECT_EQ(result.GetNumber(), 2.0);
  Value three(3.0);
  EXPECT_TRUE(view->Invoke("_root.Count", &result, &three, 1));
  EXPECT_STREQ(result.GetString(), "three");
  EXPECT_FALSE(view->Invoke("_root.Nothing", &result, nullptr, 0));
  EXPECT_TRUE(result.IsUndefined());
  // A path the body never named becomes callable once it has been given an answer.
  view->SetAnswer("_root.Nothing", Value(true));
  EXPECT_TRUE(view->Invoke("_root.Nothing", &result, nullptr, 0));
  EXPECT_TRUE(result.GetBool());
  const std::vector<flashkit::CallRecord> log = view->GetCallLog();
  // Three calls of Count and two of Nothing make five: the call that failed is logged as well.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_STREQ(log[1].path, "_root.Count");
  EXPECT_STREQ(log[1].args[0].text, "two");
}

TEST_F(MovieViewTest, ArraysGrowAndReadBackByKind) {
  flashkit::MovieView* view = Load("array _root.list 1 2\n");
  EXPECT_EQ(view->GetVariableArraySize("_root.list"), 2u);
  EXPECT_TRUE(view->SetVariableArraySize("_root.list", 4, SetVarType::kSticky));
  const double numbers[] = {5.0, 6.0};
  // Two numbers from index 3 need a length of 3 + 2 = 5, one more than the array has, so it grows.
  // It then holds 1, 2, an unset element, 5 and 6, and the unset one reads as 0 when asked for as
  // an integer.
  EXPECT_TRUE(view->SetVariableArray(flashkit::ArrayKind::kDouble, "_root.list", 3, numbers, 2, SetVarType::kSticky));
  EXPECT_EQ(view->GetVariableArraySize("_root.list"), 5u);
  int32_t ints[5];
  ASSERT_TRUE(view->GetVariableArray(flashkit::ArrayKind::kInt, "_root.list", 0, ints, 5));
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(ints[2], 0);
  EXPECT_EQ(ints[4], 6);
  // Two elements from index 4 would end at 6, past the length of 5. A read refuses this where a
  // write would grow the array.
  EXPECT_FALSE(view->GetVariableArray(flashkit::ArrayKind::kInt, "_root.list", 4, ints, 2));
  Value values[2] = {Value("a"), Value(false)};
  // The body declares no such array; the write creates it.
  EXPECT_TRUE(view->SetVariableArray(flashkit::ArrayKind::kValue, "_root.other", 0, values, 2, SetVarType::kSticky));
  Value back[2];
  ASSERT_TRUE(view->GetVariableArray(flashkit::ArrayKind::kValue, "_root.other", 0, back, 2));
  EXPECT_STREQ(back[0].GetString(), "a");
  EXPECT_TRUE(back[1].IsBoolean());
}

TEST_F(MovieViewTest, TimelineCallsReachTheHostAsFramesAreEntered) {
  flashkit::MovieView* view = Load("call 1 Started\ncall 3 PlaySound 2\nlabel end 3\n", 3);
  // A step of no time runs the call of frame 1 and goes no further.
  view->Advance(0.0f, 2);
  ASSERT_EQ(external_->calls.size(), 1u);
  EXPECT_EQ(external_->calls[0].method, "Started");
  view->Advance(1.0f / 30.0f, 0);
  EXPECT_EQ(view->GetCurrentFrame(), 2u);
  // Each thirtieth of a second moves this movie one frame. Frame 3 is the last, so its call
  // arrives and the view stops there.
  view->Advance(1.0f / 30.0f, 0);
  ASSERT_EQ(external_->calls.size(), 2u);
  EXPECT_EQ(external_->calls[1].args[0].GetNumber(), 2.0);
  EXPECT_EQ(view->GetPlayState(), flashkit::PlayState::kStopped);
  Value root;
  EXPECT_FALSE(view->GotoFrame("_root", "nowhere", 0, false));
  // With a null label the number picks the frame; with a label the name decides, and the 0 passed
  // along with "end" does not matter. Entering frames 1 and 3 again repeats their calls, which
  // brings the two recorded so far to four.
  EXPECT_TRUE(view->GotoFrame("_root", nullptr, 1, true));
  EXPECT_EQ(view->GetCurrentFrame(), 1u);
  EXPECT_TRUE(view->GotoFrame("_root", "end", 0, false));
  EXPECT_EQ(external_->calls.size(), 4u);
  // The counters do not belong to this view and may include calls from other tests in the same
  // process, so only a lower bound can be checked.
  EXPECT_EQ(flashkit::GetKitCounters().callsFromMovies >= 4, true);
}

TEST_F(MovieViewTest, HitAreasTurnMouseEventsIntoCalls) {
  // Each line gives two corners, a number and a name. A point at y = 10 falls in btnOk, one at y =
  // 70 in btnBack, and (200, 200) in neither.
  flashkit::MovieView* view = Load("hit 0 0 100 50 3 btnOk\nhit 0 60 100 90 4 btnBack\n");
  view->HandleEvent({flashkit::MouseEvent::kMove, 10, 10, 0, 0, 0});
  view->HandleEvent({flashkit::MouseEvent::kDown, 10, 10, 0, 1, 0});
  // This one move makes two calls, first the rollout of btnOk and then the rollover of btnBack.
  // The press that follows hits no area and makes none, which leaves four in all.
  view->HandleEvent({flashkit::MouseEvent::kMove, 10, 70, 0, 0, 0});
  view->HandleEvent({flashkit::MouseEvent::kDown, 200, 200, 0, 0, 0});
  ASSERT_EQ(external_->calls.size(), 4u);
  EXPECT_EQ(external_->calls[0].method, "onmouserollover");
  EXPECT_EQ(external_->calls[1].method, "onmousepress");
  EXPECT_EQ(external_->calls[1].args[0].GetNumber(), 1.0);
  EXPECT_EQ(external_->calls[1].args[1].GetNumber(), 3.0);
  // A press has one more leading argument than a rollover, so the name stands at index 2 here and
  // at index 1 below.
  EXPECT_EQ(external_->calls[1].texts[2], "btnOk");
  EXPECT_EQ(external_->calls[2].method, "onmouserollout");
  EXPECT_EQ(external_->calls[3].method, "onmouserollover");
  EXPECT_EQ(external_->calls[3].texts[1], "btnBack");
}

TEST_F(MovieViewTest, InjectedCallsGiveTheHostsReply) {
  flashkit::MovieView* view = Load("clip _root\n");
  external_->reply.SetNumber(42.0);
  Value arg("x");
  const Value reply = view->InjectCall("GetLanguage", &arg, 1);
  EXPECT_EQ(reply.GetNumber(), 42.0);
  ASSERT_EQ(external_->calls.size(), 1u);
  EXPECT_EQ(external_->calls[0].texts[0], "x");
}

TEST_F(MovieViewTest, DisplayObjectsHaveMembersAndFramesAndOutliveNoMovie) {
  flashkit::MovieView* view = Load("clip _root.panel\nclip _root.hidden\nlabel open 2\n", 2);
  Ptr<flashtest::RecordingRenderer> renderer = Ptr<flashtest::RecordingRenderer>::Adopt(new flashtest::RecordingRenderer);
  Ptr<flashkit::RenderConfig> config = Ptr<flashkit::RenderConfig>::Adopt(new flashkit::RenderConfig(renderer.Get(), 0));
  Value panel;
  ASSERT_TRUE(view->GetVariable(&panel, "_root.panel"));
  EXPECT_TRUE(panel.IsDisplayObject());
  EXPECT_TRUE(panel.SetMember("_alpha", Value(50.0)));
  Value alpha;
  EXPECT_TRUE(panel.GetMember("_alpha", &alpha));
  EXPECT_EQ(alpha.GetNumber(), 50.0);
  Value number;
  // The member set through the value can be found by its dotted path too.
  EXPECT_TRUE(view->GetVariable(&number, "_root.panel._alpha"));
  EXPECT_TRUE(panel.GotoAndStop("open"));
  // The movie has two frames, so frame 3 is refused.
  EXPECT_FALSE(panel.GotoAndStop(3u));
  view->SetMember("_root.hidden", "_visible", Value(false));

  // A view drawn without a renderer draws nothing; with one, the visible clips only.
  view->Display();
  EXPECT_EQ(view->LastDrawnClips(), 0u);
  opener_->files["file://r"] = flashtest::Movie("clip _root.panel\nclip _root.hidden\n");
  // The config is set before CreateMovie so that the next movie is loaded with the renderer; the
  // one from Load was made without it.
  loader_->SetRenderConfig(config.Get());
  Ptr<flashkit::MovieDef> drawn = Ptr<flashkit::MovieDef>::Adopt(loader_->CreateMovie("file://r", 0));
  Ptr<flashkit::MovieView> drawnView = Ptr<flashkit::MovieView>::Adopt(drawn->CreateInstance({}, true));
  // Hiding the clip through its dotted path is what keeps it out of the drawn list below.
  drawnView->SetVariable("_root.hidden._visible", Value(false), SetVarType::kNormal);
  drawnView->Display();
  EXPECT_EQ(renderer->drawn, std::vector<std::string>{"_root.panel"});
  EXPECT_EQ(renderer->begins, 1);

  // The borrowed `view` must not be used past this line.
  view_ = Ptr<flashkit::MovieView>();  // the view goes; the value it gave stays safe
  EXPECT_FALSE(panel.SetMember("_alpha", Value(1.0)));
  EXPECT_STREQ(panel.ObjectPath(), "_root.panel");
}

TEST_F(MovieViewTest, TextFieldsGoThroughTheTranslator) {
  // Only text that starts with `$` is answered. For other text `translated` stays unset, and the
  // field shows the text as written.
  struct Upper final : flashkit::Translator {
    void Translate(flashkit::TranslateInfo* info) override {
      if (info->key[0] != u'$') return;
      info->translation = "Translated";
      info->translated = true;
    }
  };
  Ptr<Upper> translator = Ptr<Upper>::Adopt(new Upper);
  // The translator is handed to the loader before Load, so the movie is created with it in place.
  loader_->SetTranslator(translator.Get());
  flashkit::MovieView* view = Load("text _root.a \"$KEY\"\ntext _root.b \"plain\"\n");
  Value a, b;
  view->GetVariable(&a, "_root.a");
  view->GetVariable(&b, "_root.b");
  EXPECT_STREQ(a.GetString(), "Translated");
  EXPECT_STREQ(b.GetString(), "plain");
}

// Follows the count on one node: 1 for `a`, 2 with the copy `b`, 3 once `c` is assigned, 2 when
// `c` becomes a number, and 1 again when `b` leaves its scope.
TEST(KitValue, CopiesTakeAndDropReferences) {
  Value a;
  a.SetOwnedString("text");
  flashkit::ValueNode* node = a.Node();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->RefCount(), 1);
  {
    Value b = a;
    EXPECT_EQ(node->RefCount(), 2);
    Value c;
    c = b;
    EXPECT_EQ(node->RefCount(), 3);
    c.SetNumber(1.0);
    EXPECT_EQ(node->RefCount(), 2);
  }
  EXPECT_EQ(node->RefCount(), 1);
  // At this point `a` holds the only reference, so an assignment that dropped the old node before
  // taking the new one would free the text it is about to keep.
  a = a;
  EXPECT_STREQ(a.GetString(), "text");
  EXPECT_EQ(a.TypeWord(), Value::kString | Value::kManagedFlag);
  EXPECT_FALSE(a.SetMember("x", Value(1.0)));  // a string has no members
}

}  // namespace

// Movie controllers as scripts see them: a movie makes one per script entry, offers its calls
// in entry order under each entry's call-name prefix, starts and stops them, and their class's
// events and natives reach back into the movie under the controller's path.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/values/ScriptContainers.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/ScaleformControllerNatives.h"
#include "game/shell/scripts/natives/ScaleformDirectValueNatives.h"
#include "game/ui/flash/NsScaleformMovieController.h"
#include "game/ui/flash/NtScaleformValue.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/game/shell/scripts/ScaleformScriptTypes.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace test {
namespace controllers {

using zyn::NsScaleformMovieController;
using zyn::NtScaleformValue;

// Lets the Flash fixture be used as a plain member of another fixture. The using lines make its
// helpers public, and TestBody is there because the class could not be created without it. The
// test framework does not run this object as a test, so it does not call its SetUp or TearDown
// either.
struct FlashBench final : zyn::test::FlashUiTest {
  using FlashUiTest::Full;
  using FlashUiTest::hooks_;
  using FlashUiTest::manager;
  using FlashUiTest::Movie;
  void TestBody() override {}
};

// The factory the movies use here: the base class, then the listening subclass, by entry id.
zyn::ScriptType* g_types[2] = {nullptr, nullptr};
// The factory is installed as a plain function pointer and can carry no state, which is why the
// types sit in a global. Ids 0 and 1 pick a type; a larger id, or a type not set, gives nullptr.
zyn::IScaleformController* MakeController(uint32_t id) {
  zyn::ScriptType* type = id < 2 ? g_types[id] : nullptr;
  return type != nullptr ? dynamic_cast<NsScaleformMovieController*>(type->CreateObject()) : nullptr;
}

// Puts script types, native tables and a Flash bench together so that a movie can create real
// controller objects. Create builds a movie whose two script entries go through MakeController.
// Tests then drive the controllers from the movie or through the native tables, and read what the
// script events recorded with Member. Script-heap blocks made on the way are kept in lists until
// TearDown.
class ScaleformControllerTest : public ScriptTypeTest {
 protected:
  ScaleformControllerTest() {
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    // The natives and native types are registered before the script types that build on them are
    // assembled, and the destructor takes them down the other way round.
    types_.emplace(Assemble(ScaleformScriptTypes()));
    g_types[0] = types_->Find(kControllerTypeId);
    g_types[1] = types_->Find(kListenerTypeId);
    bench_.manager().SetControllerFactory(&MakeController);
  }
  ~ScaleformControllerTest() override {
    // The order matters: movies close and the references are dropped first, then the types go. The
    // full collection comes before the native types are unregistered, so that leftover objects are
    // collected while those types still exist.
    bench_.manager().CloseAllMovies();
    detached_.clear();
    arrays_.clear();
    g_types[0] = g_types[1] = nullptr;
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
  }

  /// A movie with a waiting "hud_" controller (root path) and a listener under "_root.panel.".
  zyn::ScaleformMovieInstance* Create(const char* body = "") {
    packer::ScaleformMovieSource source;
    source.rootPath = "_root.";
    // Each entry gives the type id, the path, the call prefix and whether the controller waits.
    // Type 0 is the base class and type 1 the listener.
    source.scripts = {{0, "", "hud_", true}, {1, "_root.panel.", "", false}};
    // The counter gives each movie of a test a resource id of its own: 2100, then 2101.
    return bench_.Full(bench_.manager().CreateMovieInstance(bench_.Movie("Controlled", 2100 + created_++, body, 1, source),
                                                           nullptr, nullptr, 0));
  }
  static NsScaleformMovieController* At(zyn::ScaleformMovieInstance* instance, uint32_t i) {
    return dynamic_cast<NsScaleformMovieController*>(instance->Controllers()[i]);
  }
  /// A controller of the base class attached to nothing.
  NsScaleformMovieController* Detached() {
    // The reference in the list keeps the object alive across collections, since no movie holds
    // it.
    detached_.emplace_back(g_types[0]->CreateObject());
    return static_cast<NsScaleformMovieController*>(detached_.back().Get());
  }
  /// The object word of a new script array of Flash values.
  uint32_t Array(const std::vector<NtScaleformValue>& values) {
    // The element type is looked up by name in the registry, so this works only after the native
    // types have been registered.
    zyn::ScriptType* type = zyn::GetScriptRegistry().FindNativeType(zyn::kGameScriptPackage, "scaleformvalue")->BoundType();
    zyn::TypeDescriptor element{static_cast<uint32_t>(zyn::ValueKind::kNativeValue), type->NameSymbol(), 0,
                                zyn::Ptr32<void>(type)};
    zyn::ScriptDynArrayImpl* array = zyn::ScriptDynArrayImpl::Create(&element);
    for (const NtScaleformValue& value : values) array->PushBack(reinterpret_cast<const uint8_t*>(&value));
    // Kept referenced until the destructor. An empty list still yields a real array with no
    // elements, which is not the same as passing 0 for an absent one.
    arrays_.emplace_back(array);
    return zyn::Ptr32<zyn::ScriptDynArrayImpl>(array).Word();
  }
  uint32_t Text(const char* text) {
    texts_.emplace_back(text);
    // The native receives text as a 32-bit word, so the characters are copied to the script heap,
    // with one byte more for the terminator. TearDown frees the copy.
    auto* copy = static_cast<char*>(zyn::ScriptAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    blocks_.push_back(copy);
    return zyn::Ptr32<char>(copy).Word();
  }
  /// A script value row in the game heap holding a copy of the value.
  uint8_t* ValueRow(const NtScaleformValue& value) {
    // The value is constructed in raw heap memory, so TearDown must run its destructor before
    // freeing the row.
    auto* row = static_cast<uint8_t*>(zyn::ScriptAlloc(zyn::kScaleformValueRowBytes));
    ::new (row) NtScaleformValue(value);
    rows_.push_back(row);
    return row;
  }
  int32_t CallInt(void* self, uint32_t position, std::vector<uint32_t> args) {
    // Starts at a number no test expects, so a native that leaves its result unwritten shows up as
    // a wrong answer.
    int32_t result = 12345;
    NativeAt(zyn::ScaleformControllerNatives(), position)(self, static_cast<uint32_t>(args.size()), args.data(), &result);
    return result;
  }
  NtScaleformValue CallValue(void* self, uint32_t position, std::vector<uint32_t> args) {
    // The native writes its answer into raw bytes. The answer is copied out and the one in the row
    // destroyed by hand, because nothing else would end its lifetime.
    alignas(4) uint8_t row[zyn::kScaleformValueRowBytes] = {};
    NativeAt(zyn::ScaleformControllerNatives(), position)(self, static_cast<uint32_t>(args.size()), args.data(), row);
    NtScaleformValue answer = *zyn::ScaleformValueOfRow(row);
    zyn::ScaleformValueOfRow(row)->~NtScaleformValue();
    return answer;
  }
  void Call(void* self, uint32_t position, std::vector<uint32_t> args) {
    // For natives that answer nothing, which is why there is no result to write to.
    NativeAt(zyn::ScaleformControllerNatives(), position)(self, static_cast<uint32_t>(args.size()), args.data(), nullptr);
  }
  static int32_t Member(const zyn::ScriptObject* object, uint32_t offset) {
    // Reads one word at a byte offset into the object's script members. The test classes record
    // their events there, as counts or as words naming an object or text.
    int32_t word = 0;
    std::memcpy(&word, object->Members() + offset, sizeof word);
    return word;
  }
  // Runs before the fixture's destructor, so the blocks go while the types and natives are still
  // installed.
  void TearDown() override {
    for (void* block : blocks_) zyn::ScriptFree(block);
    for (uint8_t* row : rows_) {
      zyn::ScaleformValueOfRow(row)->~NtScaleformValue();
      zyn::ScriptFree(row);
    }
  }

  FlashBench bench_;
  // Optional because the types can be assembled only once the constructor body has registered the
  // natives, and must be dropped partway through the destructor.
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> detached_, arrays_;
  std::vector<std::string> texts_;
  std::vector<void*> blocks_;
  std::vector<uint8_t*> rows_;
  uint32_t created_ = 0;
};

TEST_F(ScaleformControllerTest, TheMovieAttachesOneControllerPerEntryAndBindsThem) {
  zyn::ScaleformMovieInstance* instance = Create();
  ASSERT_EQ(instance->Controllers().Count(), 2u);
  NsScaleformMovieController* hud = At(instance, 0);
  NsScaleformMovieController* panel = At(instance, 1);
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(hud->IsWaiting());
  EXPECT_FALSE(hud->IsStarted()) << "start-all leaves a waiting controller stopped";
  EXPECT_TRUE(panel->IsStarted());
  EXPECT_STREQ(hud->Path(), "_root.") << "no path of its own: the movie's root path";
  EXPECT_STREQ(panel->Path(), "_root.panel.");
  EXPECT_EQ(Member(hud, kBoundOffset), 1) << "each controller hears once that it was bound";
  EXPECT_EQ(Member(panel, kBoundOffset), 1);
}

TEST_F(ScaleformControllerTest, MovieCallsGoInOrderUnderTheNameLessThePrefix) {
  zyn::ScaleformMovieInstance* instance = Create();
  NsScaleformMovieController* hud = At(instance, 0);
  NsScaleformMovieController* panel = At(instance, 1);
  // "hud_onASAPIReady" reaches the class's own command under "onASAPIReady": the hud starts.
  EXPECT_EQ(instance->ForwardCallToScripts("hud_onASAPIReady", nullptr, 0), 0);
  EXPECT_TRUE(hud->IsStarted());
  EXPECT_FALSE(hud->IsWaiting());
  EXPECT_EQ(Member(panel, kHeardOffset), 0) << "taken by the first controller";
  // Any other name is not the hud's: the listener (empty prefix) hears it as it is.
  EXPECT_EQ(instance->ForwardCallToScripts("menu_Open", nullptr, 0), kListenerAnswer);
  // The prefix matches, but the hud has no command "Other", so the call moves on. The listener
  // hears it, which with "menu_Open" makes two.
  EXPECT_EQ(instance->ForwardCallToScripts("hud_Other", nullptr, 0), kListenerAnswer);
  EXPECT_EQ(Member(panel, kHeardOffset), 2);
  const NtScaleformValue args[2] = {NtScaleformValue(2.0), NtScaleformValue(true)};
  instance->ForwardCallToScripts("Count", args, 2);
  // The listener's prefix is empty, so nothing is cut from the name. The member holds the text as
  // a word that has to be turned back into an address.
  EXPECT_STREQ(reinterpret_cast<const char*>(zyn::ScriptAddress(static_cast<uint32_t>(Member(panel, kHeardNameOffset)))), "Count");
  const auto* heard = zyn::ObjectOf<zyn::ScriptDynArrayImpl>(static_cast<uint32_t>(Member(panel, kHeardArgsOffset)));
  ASSERT_NE(heard, nullptr);
  ASSERT_EQ(heard->Count(), 2u) << "the handler's array holds the call's values";
  EXPECT_EQ(zyn::ScaleformValueOfRow(heard->At(0))->GetNumber(), 2.0);
  EXPECT_TRUE(zyn::ScaleformValueOfRow(heard->At(1))->GetBool());
}

TEST_F(ScaleformControllerTest, StartStopAndResetKeepTheEventsAndTheWait) {
  zyn::ScaleformMovieInstance* instance = Create();
  NsScaleformMovieController* hud = At(instance, 0);
  NsScaleformMovieController* panel = At(instance, 1);
  // A reset restores the wait even when there is nothing to stop.
  hud->Reset();
  EXPECT_EQ(Member(hud, kStoppedOffset), 0) << "never started: no stopped event";
  EXPECT_TRUE(hud->IsWaiting()) << "but waiting again";
  // Hiding the movie stops the panel with one event. Showing it again starts the controllers,
  // apart from one that is still waiting.
  instance->SetVisible(false, false);
  EXPECT_EQ(Member(panel, kStoppedOffset), 1);
  EXPECT_FALSE(panel->IsStarted());
  instance->SetVisible(true, false);
  EXPECT_TRUE(panel->IsStarted());
  EXPECT_FALSE(hud->IsStarted()) << "still waiting for its movie's word";
  panel->Update(0.25f);
  EXPECT_EQ(Member(panel, kUpdatesOffset), 1);
  panel->RaiseMenuEvent(3, 4);
  EXPECT_EQ(Member(panel, kMenuOffset), 1);
  panel->AnswerCallback().Call(8, 9);
  EXPECT_EQ(Member(panel, kAnswerOffset), 9) << "event 12 with (0, 8, 9)";
  // The loop deliberately runs one past the last signal: six calls, numbered 0 to 5, of which five
  // are counted.
  for (uint32_t which = 0; which <= NsScaleformMovieController::kSignalCount; ++which) panel->Signal(which, 1, 2);
  EXPECT_EQ(Member(panel, kSignalsOffset), 5) << "five signals; a sixth does not exist";
}

TEST_F(ScaleformControllerTest, TheCommandNativeStartsAWaitingControllerEvenWithoutAMovie) {
  zyn::ScaleformMovieInstance* instance = Create();
  NsScaleformMovieController* hud = At(instance, 0);
  // An unknown command answers -1 and leaves the wait in place, while the known one below answers
  // 0.
  EXPECT_EQ(CallInt(hud, 0, {Text("Anything"), Array({})}), -1);
  EXPECT_TRUE(hud->IsWaiting()) << "any other command changes nothing";
  instance->DetachScript(hud);
  EXPECT_EQ(hud->Movie(), nullptr);
  EXPECT_TRUE(hud->IsWaiting());
  // Without a movie the command still ends the wait, but it cannot start the controller.
  EXPECT_EQ(CallInt(hud, 0, {Text("onASAPIReady"), 0}), 0) << "an absent array is an empty one";
  EXPECT_FALSE(hud->IsWaiting());
  EXPECT_FALSE(hud->IsStarted()) << "no movie to be ready";
}

TEST_F(ScaleformControllerTest, CallsAndVariablesGoUnderTheControllersPath) {
  zyn::ScaleformMovieInstance* instance =
      Create("function _root.panel.Sum 7\nvar _root.panel.score 3\n");
  NsScaleformMovieController* panel = At(instance, 1);
  // Creating the movie may already have logged calls. Clearing the log makes the counts below
  // those of this test alone.
  instance->View()->ClearCallLog();
  EXPECT_EQ(CallValue(panel, 1, {Text("Sum"), Array({})}).GetNumber(), 7.0);
  std::vector<flashkit::CallRecord> log = instance->View()->GetCallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_STREQ(log[0].path, "_root.panel.Sum");
  EXPECT_EQ(log[0].argCount, 0u) << "an empty array calls with no arguments";
  // Null and undefined are different arguments: null is a value to pass on, while an undefined one
  // cancels the whole call.
  NtScaleformValue null;
  null.SetNull();
  EXPECT_EQ(CallValue(panel, 1, {Text("Sum"), Array({NtScaleformValue(1.0), null})}).GetNumber(), 7.0)
      << "a null argument is passed on";
  EXPECT_TRUE(CallValue(panel, 1, {Text("Sum"), Array({NtScaleformValue(1.0), NtScaleformValue()})}).IsUndefined());
  // The two calls are the one with the empty array and the one with the null argument.
  EXPECT_EQ(instance->View()->GetCallLog().size(), 2u) << "an undefined argument calls nothing";

  EXPECT_EQ(CallValue(panel, 2, {Text("score")}).GetNumber(), 3.0);
  uint8_t* row = ValueRow(NtScaleformValue(11.0));
  Call(panel, 3, {Text("score"), zyn::Ptr32<uint8_t>(row).Word()});
  EXPECT_EQ(CallValue(panel, 2, {Text("score")}).GetNumber(), 11.0);
  // A zero word means no value row. The variable keeps the 11 set before it.
  Call(panel, 3, {Text("score"), 0});
  EXPECT_EQ(CallValue(panel, 2, {Text("score")}).GetNumber(), 11.0) << "no value: nothing set";
}

TEST_F(ScaleformControllerTest, TheInputDeviceWordBelongsToTheMovie) {
  zyn::ScaleformMovieInstance* instance = Create();
  NsScaleformMovieController* panel = At(instance, 1);
  // An attached controller whose movie has no device answers -1; below, one without a movie
  // answers 0.
  EXPECT_EQ(CallInt(panel, 11, {}), -1) << "never set";
  Call(panel, 10, {2});
  EXPECT_EQ(instance->PlayerSlot(), 2);
  EXPECT_EQ(CallInt(panel, 11, {}), 2);
  NsScaleformMovieController* loose = Detached();
  EXPECT_EQ(CallInt(loose, 11, {}), 0);
  Call(loose, 10, {5});
  // The 5 given while detached was dropped. Had it been kept, the answer would be 5 and not the 2
  // stored in the movie.
  instance->AttachController(loose, nullptr, false);
  EXPECT_EQ(CallInt(loose, 11, {}), 2) << "a detached controller kept nothing: the movie's own word";
}

TEST_F(ScaleformControllerTest, ClosingTheMovieDetachesEveryControllerAtOnce) {
  zyn::ScaleformMovieInstance* instance = Create("var _root.panel.score 3\n");
  NsScaleformMovieController* panel = At(instance, 1);
  // Closing makes the movie let go of its controllers. This reference keeps the panel alive so
  // that it can still be examined.
  const zyn::GCObjectRef kept(panel);
  Call(panel, 4, {});
  EXPECT_TRUE(instance->Controllers().IsEmpty());
  EXPECT_EQ(panel->Movie(), nullptr);
  EXPECT_EQ(Member(panel, kStoppedOffset), 1) << "stopped as it went";
  // With no movie, reading a variable and calling a function answer undefined, and setting a
  // variable does nothing.
  EXPECT_TRUE(CallValue(panel, 2, {Text("score")}).IsUndefined());
  Call(panel, 3, {Text("score"), zyn::Ptr32<uint8_t>(ValueRow(NtScaleformValue(1.0))).Word()});
  EXPECT_TRUE(CallValue(panel, 1, {Text("Sum"), Array({})}).IsUndefined());
  Call(panel, 4, {});  // nothing left to close
}

// Direct values: members of a controller that name one Flash member, or the movie's root.
class ScaleformDirectValueTest : public ScaleformControllerTest {
 protected:
  ScaleformDirectValueTest()
      : descriptor_(*zyn::GetScriptRegistry().FindNativeType(zyn::kGameScriptPackage, "scaleformdirectvalue")) {}
  // Runs before the base fixture's destructor, so the values are destroyed while their native type
  // is still registered.
  ~ScaleformDirectValueTest() override {
    for (uint8_t* value : values_) {
      descriptor_.Destroy(value);
      zyn::ScriptFree(value);
    }
  }
  // The descriptor constructs the value in raw script memory, so the same descriptor has to
  // destroy it before the memory is freed.
  uint8_t* Value(const char* name) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(descriptor_.ValueSize()));
    descriptor_.Construct(value, name);
    values_.push_back(value);
    return value;
  }
  void Native(uint8_t* value, uint32_t position, std::vector<uint32_t> args, void* result = nullptr) {
    NativeAt(zyn::ScaleformDirectValueNatives(), position)(value, static_cast<uint32_t>(args.size()), args.data(), result);
  }
  NtScaleformValue NativeValue(uint8_t* value, uint32_t position, std::vector<uint32_t> args) {
    alignas(4) uint8_t row[zyn::kScaleformValueRowBytes] = {};
    Native(value, position, std::move(args), row);
    NtScaleformValue answer = *zyn::ScaleformValueOfRow(row);
    zyn::ScaleformValueOfRow(row)->~NtScaleformValue();
    return answer;
  }
  std::string NativeText(uint8_t* value, uint32_t position) {
    uint32_t word = 0;
    Native(value, position, {}, &word);
    const char* text = reinterpret_cast<const char*>(zyn::ScriptAddress(word));
    std::string copy = text != nullptr ? text : "<none>";
    zyn::ScriptFree(const_cast<char*>(text));
    return copy;
  }

  zyn::NativeScriptType& descriptor_;
  std::vector<uint8_t*> values_;
};

TEST_F(ScaleformDirectValueTest, ARootValueInvokesOnItsMovieWhileTheMovieLives) {
  zyn::ScaleformMovieInstance* instance = Create("function _root.Ping 9\n");
  // A writable buffer, changed right after construction, to show that the value keeps its own copy
  // of the name.
  char name[] = "root";
  uint8_t* root = Value(name);
  name[0] = 'X';  // the script's text changes or goes
  EXPECT_STREQ(zyn::DirectValueName(root), "root");
  EXPECT_TRUE(NativeValue(root, 5, {Text("Ping"), Array({})}).IsUndefined()) << "not attached: no movie";
  descriptor_.Attach(root, At(instance, 1), nullptr);
  // The value answers with the movie's id. Once the movies are closed below, the invoke comes back
  // undefined.
  EXPECT_EQ(zyn::DirectValueMovie(root), instance->Id());
  EXPECT_EQ(NativeValue(root, 5, {Text("Ping"), Array({NtScaleformValue(1.0)})}).GetNumber(), 9.0);
  EXPECT_TRUE(NativeValue(root, 5, {Text("Missing"), Array({})}).IsUndefined()) << "a failed call answers undefined";
  bench_.manager().CloseAllMovies();
  EXPECT_TRUE(NativeValue(root, 5, {Text("Ping"), Array({})}).IsUndefined()) << "the movie went: nothing to call";
}

TEST_F(ScaleformDirectValueTest, ANamedValueSetsAndReadsItsMemberOfTheGlobals) {
  zyn::ScaleformMovieInstance* instance = Create("clip _root._global\n");
  uint8_t* lives = Value("lives");
  // Attaching finds the object that holds the member, here the _global clip the movie declares.
  // Setters and getters then work in pairs: 2 with 6 for a boolean, 3 with 7 for text, 4 with 8
  // for a number.
  descriptor_.Attach(lives, At(instance, 1), nullptr);
  ASSERT_TRUE(zyn::DirectValueObject(lives)->IsDisplayObject());
  uint8_t flag = 0;
  Native(lives, 2, {1});
  Native(lives, 6, {}, &flag);
  EXPECT_EQ(flag, 1);
  Native(lives, 3, {Text("three")});
  EXPECT_EQ(NativeText(lives, 7), "three");
  Native(lives, 4, {::test::FloatWord(2.5f)});
  float number = 0.0f;
  Native(lives, 8, {}, &number);
  EXPECT_EQ(number, 2.5f);
  // The member now holds 2.5, and reading it as text gives an empty text rather than a converted
  // number.
  EXPECT_EQ(NativeText(lives, 7), "") << "a number holds no text";
  // Native 1 sets the object itself to null, so there is no clip left to read from. The number
  // still holds 2.5 at this point, so the 0 expected below must have been written by the native.
  Native(lives, 1, {});
  EXPECT_EQ(zyn::DirectValueObject(lives)->GetKind(), NtScaleformValue::kNull);
  Native(lives, 8, {}, &number);
  EXPECT_EQ(number, 0.0f) << "no object: nothing read";
  const uint8_t set[4] = {1, 0, 0, 0};
  // Assign reads raw script bytes, and a first byte of 1 gives true. It replaces whatever the
  // object was, here null.
  descriptor_.Assign(lives, set);
  EXPECT_TRUE(zyn::DirectValueObject(lives)->GetBool()) << "assigning makes the object a boolean";
  Native(lives, 0, {});
  EXPECT_TRUE(zyn::DirectValueObject(lives)->IsUndefined());
}

TEST_F(ScaleformControllerTest, AResourceIdWithNoLoadedControllerClassMakesNone) {
  // Calls the real creation function directly and not the factory of these tests. An id with no
  // class loaded gives nullptr.
  EXPECT_EQ(zyn::NewScaleformController(987654), nullptr);
}

}  // namespace controllers
}  // namespace test

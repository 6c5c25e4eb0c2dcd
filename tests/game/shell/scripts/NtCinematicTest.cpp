// Script cinematics over a loaded unit's cinematic list, the world's cinematic stream table
// (with streams that only record) and a scripted handler: shared records, loads with and
// without the check, records given back when a value takes another, frames and lengths,
// stops (and the sound system's reset after a playing one), options, the request record,
// the world's settling and the waits.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/cinematic/MediaStream.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/sound/SubtitleDisplay.h"
#include "engine/sound/Subtitles.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/world/streaming/CinstreamSlots.h"
#include "engine/script/values/ScriptSequenceWorld.h"
#include "game/shell/scripts/GameScriptSequenceWorld.h"
#include "game/shell/scripts/natives/NtCinematic.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/FakeCinematicHandler.h"
#include "tests/support/IndexedUnit.h"

namespace test {
namespace {

// Values name a cinematic by its index and this unit id. The next id up, kUnit + 1, serves as a
// unit that is not loaded.
constexpr int32_t kUnit = 41;

// Writes its start and its destruction into a shared log, so "close" in the log means the stream
// object was really deleted. The log is borrowed and must outlive each stream.
class RecordedStream final : public zyn::Cinstream {
 public:
  RecordedStream(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  ~RecordedStream() override { log_->push_back("close " + name_); }
  void Start() override { log_->push_back("start " + name_); }
  // Never reports an end, so a stream in these tests closes because of a stop, a released record
  // or a reset of the table.
  bool IsFinished() const override { return false; }
  bool IsReady() const override { return true; }
  bool HasPositionalSounds() const override { return false; }
  void RegisterSounds(uintptr_t) override {}

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// The stream table opens its streams through this service. The table takes over what Open returns
// and deletes it, which is how "close" lines reach the log without any test deleting a stream.
class RecordedStreams final : public zyn::CinstreamServices {
 public:
  zyn::Cinstream* Open(const char* name) override {
    log.push_back(std::string("open ") + name);
    return new RecordedStream(&log, name);
  }
  uintptr_t CurrentListener() override { return 0; }
  bool IsLoading() override { return false; }
  void WaitForStreamWhileLoading() override {}
  std::vector<std::string> log;
};

// Tests set the public fields to decide what the handler reports, then read released, blendIn,
// blendOut and endX to see which calls arrived. IsActive gives the same answer for either value of
// its argument.
class ScriptedHandler final : public zyn::test::FakeCinematicHandler {
 public:
  bool IsActive(bool) const override { return active; }
  int32_t GetCurrentFrame() const override { return frame; }
  int32_t GetLength() const override { return length; }
  float Time() const override { return time; }
  void ReleaseCamera() override { ++released; }
  void SetCameraBlendIn(float t, int32_t) override { blendIn = t; }
  void SetCameraBlendOut(float t, int32_t, int32_t, float, int32_t, float) override { blendOut = t; }
  void SetEndPlacement(const float offset[4], const float*) override { endX = offset[0]; }
  bool active = false;
  int32_t frame = 0, length = 0;
  float time = 0.0f;
  int32_t released = 0;
  float blendIn = 0.0f, blendOut = 0.0f, endX = 0.0f;
};

// Handlers and settings of streams by id, as the sound side would keep them.
class ScriptedView final : public zyn::CinematicStreamView {
 public:
  // The count check keeps a query from adding an empty entry. The handler does not depend on the
  // stream table, so a test must enter it under the stream's id.
  zyn::CinematicHandler* HandlerOf(uint32_t id) override { return handlers.count(id) ? handlers[id] : nullptr; }
  // Settings exist only for an id the stream table knows, and are created on first use. An empty
  // map therefore proves that no native got at the settings of an unloaded cinematic.
  zyn::CinematicSettings* SettingsOf(uint32_t id) override { return zyn::FindCinstream(id) ? &settings[id] : nullptr; }
  zyn::CinematicRequestRecord* RequestOf(uint32_t id) override {
    return zyn::FindCinstream(id) ? &requests[id] : nullptr;
  }
  // The presence of the key decides, not the stored bool, so tests end playing by clearing the
  // map.
  bool IsPlaying(uint32_t id) override { return playing.count(id) != 0; }
  void SetPlaybackOptions(uint32_t id, int32_t a, int32_t b, int32_t c, float x, float) override {
    // Writes the three integers without gaps and cuts x to a whole number: 1, 0, 1 and 4.0 for
    // stream 5 would give "5 101 4". The last float is not kept.
    options = std::to_string(id) + " " + std::to_string(a) + std::to_string(b) + std::to_string(c) + " " +
              std::to_string(static_cast<int>(x));
  }
  std::map<uint32_t, zyn::CinematicHandler*> handlers;
  std::map<uint32_t, zyn::CinematicSettings> settings;
  std::map<uint32_t, zyn::CinematicRequestRecord> requests;
  std::map<uint32_t, bool> playing;
  std::string options;
};

// Subtitle lines as the subtitle movie would show and hide them.
class RecordedSubtitles final : public zyn::SubtitleDisplay {
 public:
  // Counts calls per slot without keeping the text; the tests read the text from the subtitle
  // state itself.
  void SetLine(int32_t slot, const char*, bool, int32_t, int32_t) override { ++shown[slot]; }
  void HideLine(int32_t slot) override { ++hidden[slot]; }
  void HideAll(int32_t) override { ++allHidden; }
  int shown[zyn::kSubtitleSlots] = {};
  int hidden[zyn::kSubtitleSlots] = {};
  int allHidden = 0;
};

// Finds the type's row by class name, so the descriptor keeps working when rows are added or
// reordered.
uint32_t CinematicRow() {
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, "NtCinematic") == 0) return row;
  return 0;
}

// Each test gets a unit with two cinematics in its list, an empty stream table and the recording
// services in place. Values are made with Value or Empty, called by native position, and cleaned
// up by the fixture.
class NtCinematicTest : public ::testing::Test {
 protected:
  NtCinematicTest() {
    // The stream table is global, so whatever an earlier test left in it must go before this one
    // opens streams.
    zyn::ResetCinstreams();
    packer::UnitSource source;
    source.unitId = kUnit;
    // The position in this list is the index a value uses: 0 is flyover, 1 is harbour_intro, and 2
    // is already past the end.
    source.cinematics = {"flyover", "harbour_intro"};
    unit_ = std::make_unique<IndexedUnit>(source);
    unit_->LoadInto(slot_, kUnit);
  }
  ~NtCinematicTest() override {
    // The tests' handlers are gone by now: the values' last stops must not see them.
    zyn::SetGlobalCinematicHandler(nullptr);
    // Values go while the services are still installed, since the last value of a cinematic closes
    // its stream and the close is written to streams_. Destroy comes before ScriptFree because it
    // gives back the record named inside that memory.
    for (uint8_t* value : values_) {
      descriptor_.Destroy(value);
      zyn::ScriptFree(value);
    }
    waits_.clear();
    zyn::ResetCinstreams();
    // The slot belongs to the global unit table, so it is emptied here to keep the unit from
    // looking loaded to later tests.
    slot_ = zyn::StreamUnit{};
  }
  // The initial data is the index followed by the unit. Construction succeeds for an index or unit
  // that does not exist; only the load fails later.
  uint8_t* Value(int32_t index, int32_t unit = kUnit) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(20));
    const int32_t init[2] = {index, unit};
    descriptor_.Construct(value, init);
    values_.push_back(value);
    return value;
  }
  // Constructed without initial data, this value has no cinematic: it compares equal to another
  // such value, and loads on it fail.
  uint8_t* Empty() {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(20));
    descriptor_.Construct(value, nullptr);
    values_.push_back(value);
    return value;
  }
  // Ends a value in the middle of a test. It is also taken off the list, or the fixture would
  // destroy and free it a second time.
  void Drop(uint8_t* value) {
    descriptor_.Destroy(value);
    std::erase(values_, value);
    zyn::ScriptFree(value);
  }
  static uint32_t Word(const void* place) { return zyn::Ptr32<const void>(place).Word(); }
  // Runs the native at a position and returns its result word. If nothing writes the result, the
  // preset comes back; its default of 0 makes such a call read as false in Test.
  uint32_t Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}, uint32_t preset = 0) {
    uint32_t result = preset;
    for (const zyn::BuiltNative& native : zyn::CinematicNatives())
      if (native.position == position && native.thunk != nullptr)
        native.thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  bool Test(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    return (Call(position, value, std::move(arguments)) & 0xFF) != 0;
  }
  // Creates the wait of a latent native and keeps a reference in waits_, so the raw pointer handed
  // to the test stays valid while the script heap manages the object. The result is null when the
  // native has nothing to wait for.
  zyn::ScriptSequence* Wait(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    for (const zyn::BuiltNative& native : zyn::CinematicNatives())
      if (native.position == position) {
        zyn::ScriptSequence* wait = native.latent(value, static_cast<uint32_t>(arguments.size()), arguments.data());
        waits_.emplace_back(wait);
        return wait;
      }
    return nullptr;
  }
  // Reads through the record without a check, so the value must have a cinematic.
  static uint32_t StreamOf(uint8_t* value) { return zyn::CinematicRecordOf(value)->stream; }

  // Each service object is declared before the scope that installs it. Members are destroyed in
  // reverse, so the service is uninstalled before the object behind it goes away.
  RecordedStreams streams_;
  zyn::ScopedService<zyn::CinstreamServices> useStreams_{zyn::CinstreamServicesSlot(), streams_};
  ScriptedView view_;
  zyn::ScopedService<zyn::CinematicStreamView> useView_{zyn::CinematicStreamViewSlot(), view_};
  zyn::ScopedService<zyn::ScriptSequenceWorld> useWorld_{zyn::ScriptSequenceWorldSlot(), zyn::GameSequenceWorld()};
  zyn::CinematicNativeType descriptor_{CinematicRow()};
  zyn::StreamUnit& slot_ = zyn::GetStreamUnits()[11];
  std::unique_ptr<IndexedUnit> unit_;
  std::vector<uint8_t*> values_;
  std::vector<zyn::GCObjectRef> waits_;
};

TEST_F(NtCinematicTest, ValuesOfOneCinematicShareItsRecordAndStream) {
  uint8_t* first = Value(0);
  uint8_t* second = Value(0);
  EXPECT_EQ(zyn::CinematicRecordOf(first), zyn::CinematicRecordOf(second));
  EXPECT_EQ(zyn::CountCinematicRecords(), 1u);
  EXPECT_TRUE(Test(5, first, {Word(second)}));
  // This value stays in the fixture's list, so its record is the one still counted at the end of
  // the test.
  EXPECT_FALSE(Test(5, first, {Word(Value(1))}));
  EXPECT_TRUE(Test(5, Empty(), {Word(Empty())})) << "null equals null";
  EXPECT_TRUE(Test(0, first, {0}));
  EXPECT_TRUE(Test(0, second, {0}));
  EXPECT_EQ(streams_.log, (std::vector<std::string>{"open flyover"})) << "loaded once";
  // Two values hold the record, and dropping one must leave the stream open; the close may come
  // only with the second drop.
  Drop(first);
  EXPECT_TRUE(Test(2, second)) << "the other value keeps it loaded";
  Drop(second);
  EXPECT_EQ(streams_.log.back(), "close flyover") << "the last value unloads it";
  EXPECT_EQ(zyn::CountCinematicRecords(), 1u) << "the second cinematic's record";
}

TEST_F(NtCinematicTest, LoadsNeedTheUnitAndAnEntryAndWithTheCheckNoOtherCinematic) {
  EXPECT_FALSE(Test(0, Value(2), {0})) << "past the list";
  EXPECT_FALSE(Test(0, Value(-1), {0}));
  EXPECT_FALSE(Test(0, Value(0, kUnit + 1), {0})) << "unit not loaded";
  EXPECT_FALSE(Test(0, Empty(), {0}));
  EXPECT_TRUE(streams_.log.empty());
  ScriptedHandler other;
  other.active = true;
  zyn::SetGlobalCinematicHandler(&other);
  uint8_t* flyover = Value(0);
  // The argument 1 asks for the check. The active handler belongs to no value here, so it counts
  // as another cinematic and the load is refused.
  EXPECT_FALSE(Test(0, flyover, {1})) << "another cinematic plays";
  EXPECT_FALSE(Test(2, flyover));
  EXPECT_TRUE(Test(0, flyover, {0})) << "without the check it loads all the same";
  uint8_t* intro = Value(1);
  other.active = false;
  // The check looks at what is active, not at what is loaded: flyover is still loaded, yet the
  // load goes through once the handler is inactive.
  EXPECT_TRUE(Test(0, intro, {1}));
  EXPECT_TRUE(Test(2, intro));
}

// A value that takes another record gives its old one back, so the old cinematic unloads;
// the count holds more than 255 values.
TEST_F(NtCinematicTest, TakingAnotherRecordGivesTheOldOneBack) {
  uint8_t* value = Value(0);
  EXPECT_TRUE(Test(0, value, {0}));
  zyn::CinematicRecord* flyover = zyn::CinematicRecordOf(value);
  // Native 22 takes the unit first and the index second, the reverse of the construction data. The
  // old stream closes before the new one opens, as the order of the log shows.
  EXPECT_TRUE(Test(22, value, {static_cast<uint32_t>(kUnit), 1, 0}));
  EXPECT_NE(zyn::CinematicRecordOf(value), flyover);
  EXPECT_TRUE(Test(2, value)) << "native 22 loads the new one";
  EXPECT_EQ(streams_.log, (std::vector<std::string>{"open flyover", "close flyover", "open harbour_intro"}));
  EXPECT_EQ(zyn::CountCinematicRecords(), 1u);
  // Assign does the same, and a value assigned to itself keeps its record.
  uint8_t* other = Value(0);
  descriptor_.Assign(other, value);
  descriptor_.Assign(other, other);
  EXPECT_EQ(zyn::CinematicRecordOf(other), zyn::CinematicRecordOf(value));
  EXPECT_EQ(zyn::CountCinematicRecords(), 1u);
  // One use for each of the two values; assigning a value to itself has neither added nor lost
  // one.
  EXPECT_EQ(zyn::CinematicRecordOf(value)->uses, 2u);
  std::vector<uint8_t*> many;
  // The count rises to 302. Kept in one byte it would wrap to 46, reach zero after 46 drops and
  // unload the cinematic while two values still hold it.
  for (int i = 0; i < 300; ++i) many.push_back(Value(1));
  for (uint8_t* copy : many) Drop(copy);
  EXPECT_EQ(zyn::CinematicRecordOf(value)->uses, 2u);
  EXPECT_TRUE(Test(2, value)) << "still held after 300 values came and went";
}

TEST_F(NtCinematicTest, PlayStopAndFrames) {
  uint8_t* value = Value(0);
  EXPECT_FALSE(Test(1, value, {0})) << "not loaded, not asked to load";
  EXPECT_TRUE(streams_.log.empty());
  // With the argument 1 the play native loads the cinematic first and then starts it, so a single
  // call writes both log lines.
  EXPECT_TRUE(Test(1, value, {1}));
  EXPECT_EQ(streams_.log, (std::vector<std::string>{"open flyover", "start flyover"}));
  EXPECT_EQ(zyn::CurrentCinstreamId(), StreamOf(value));
  EXPECT_EQ(static_cast<int32_t>(Call(18, value)), -1) << "no current handler";
  EXPECT_EQ(static_cast<int32_t>(Call(19, value)), -1) << "the stream has no handler yet";
  ScriptedHandler handler;
  handler.frame = 30;
  handler.length = 120;
  // The handler is registered twice: under the stream's id, where the length is looked up, and as
  // the current one, which the frame native reads.
  view_.handlers[StreamOf(value)] = &handler;
  zyn::SetGlobalCinematicHandler(&handler);
  EXPECT_FLOAT_EQ(WordFloat(Call(17, value)), -1.0f) << "the handler is not active";
  EXPECT_FALSE(Test(3, value));
  handler.active = true;
  EXPECT_TRUE(Test(3, value));
  // Frame 30 of 120 gives 0.25. While the handler was inactive the same native gave -1, although
  // frame and length were already set.
  EXPECT_FLOAT_EQ(WordFloat(Call(17, value)), 0.25f);
  EXPECT_EQ(Call(18, value), 30u);
  EXPECT_EQ(Call(19, value), 120u);
  view_.playing[StreamOf(value)] = true;
  EXPECT_TRUE(Test(4, Empty())) << "any cinematic";
  EXPECT_FALSE(Test(7, value)) << "no cues";
  Call(8, value);
  EXPECT_EQ(handler.released, 1);
  // The stop closes the stream and clears the current stream id, although a value still holds the
  // record.
  Call(6, value);
  EXPECT_EQ(streams_.log.back(), "close flyover");
  EXPECT_FALSE(Test(2, value));
  EXPECT_EQ(zyn::CurrentCinstreamId(), 0u);
}

TEST_F(NtCinematicTest, AStopLeavesAStreamAnotherCinematicIsPlaying) {
  uint8_t* value = Value(0);
  EXPECT_TRUE(Test(0, value, {0}));
  uint8_t* playing = Value(1);
  EXPECT_TRUE(Test(1, playing, {1}));
  view_.playing[StreamOf(playing)] = true;
  // The current stream belongs to the other value and is playing, so this stop has no effect. Once
  // nothing plays, the same call does unload the cinematic.
  Call(6, value);
  EXPECT_TRUE(Test(2, value)) << "the current stream plays: the loaded one stays";
  view_.playing.clear();
  Call(6, value);
  EXPECT_FALSE(Test(2, value));
}

TEST_F(NtCinematicTest, OptionsGoToTheStreamAndItsHandler) {
  uint8_t* value = Value(0);
  Call(9, value, {0});
  EXPECT_TRUE(view_.settings.empty()) << "not loaded: nothing written";
  EXPECT_TRUE(Test(0, value, {0}));
  const uint32_t id = StreamOf(value);
  Call(9, value, {0});
  Call(12, value, {0});
  Call(13, value, {1});
  Call(14, value, {1});
  EXPECT_EQ(view_.settings[id].takeCamera, 0);
  EXPECT_EQ(view_.settings[id].resetPlayerTarget, 0);
  EXPECT_EQ(view_.settings[id].keepWorldRunning, 1);
  EXPECT_EQ(view_.settings[id].keepCamera, 1);
  Call(11, value, {1, 0, 1, FloatWord(4.0f), FloatWord(2.0f)});
  EXPECT_EQ(view_.options, std::to_string(id) + " 101 4");
  ScriptedHandler handler;
  view_.handlers[id] = &handler;
  // The blend natives write twice: into the stream's settings and straight to the handler that
  // already exists, so both places are checked.
  Call(23, value, {FloatWord(0.5f), 2});
  Call(24, value, {FloatWord(1.5f), 1, 1, FloatWord(30.0f), 0, FloatWord(0.0f)});
  EXPECT_FLOAT_EQ(view_.settings[id].blendInTime, 0.5f);
  EXPECT_EQ(view_.settings[id].blendOutYawMode, 1);
  EXPECT_FLOAT_EQ(handler.blendIn, 0.5f);
  EXPECT_FLOAT_EQ(handler.blendOut, 1.5f);
  auto* offset = static_cast<float*>(zyn::ScriptAlloc(32));
  // One block holds both vectors: the offset is the first four floats and the rotation the last
  // four, so the 1 at index 6 is read back as endRotation[2].
  const float words[8] = {3, 4, 5, 0, 0, 0, 1, 0};
  memcpy(offset, words, sizeof words);
  Call(15, value, {Word(offset), 0});
  EXPECT_EQ(view_.settings[id].applyEndPlacement, 0) << "a missing vector: nothing";
  Call(15, value, {Word(offset), Word(offset + 4)});
  EXPECT_EQ(view_.settings[id].applyEndPlacement, 1);
  EXPECT_FLOAT_EQ(view_.settings[id].endOffset[1], 4.0f);
  EXPECT_FLOAT_EQ(view_.settings[id].endRotation[2], 1.0f);
  EXPECT_FLOAT_EQ(handler.endX, 3.0f);
  zyn::ScriptFree(offset);
}

TEST_F(NtCinematicTest, WaitsFollowTheirCinematicAndOutliveTheValue) {
  uint8_t* value = Value(0);
  EXPECT_EQ(Wait(25, Empty()), nullptr) << "nothing to wait for";
  EXPECT_TRUE(Test(1, value, {1}));
  ScriptedHandler handler;
  handler.active = true;
  handler.length = 100;
  view_.handlers[StreamOf(value)] = &handler;
  zyn::SetGlobalCinematicHandler(&handler);
  zyn::ScriptSequence* start = Wait(25, value);
  start->Update(0.0f);
  EXPECT_FALSE(start->IsPending()) << "already playing: the start wait ends at once";
  // The wait ends 10 before the end: with a length of 100 it is still pending at time 0 and done
  // at 90, while the wait for the end itself goes on.
  zyn::ScriptSequence* beforeEnd = Wait(27, value, {FloatWord(10.0f)});
  zyn::ScriptSequence* end = Wait(28, value);
  zyn::ScriptSequence* at = Wait(26, value, {FloatWord(-5.0f)});  // max(t, 0): the start
  for (zyn::ScriptSequence* wait : {beforeEnd, end, at}) wait->Update(0.0f);
  EXPECT_FALSE(at->IsPending());
  handler.time = 90.0f;
  beforeEnd->Update(1.0f);
  end->Update(1.0f);
  EXPECT_FALSE(beforeEnd->IsPending());
  EXPECT_TRUE(end->IsPending());
  // Another cinematic's wait does not start on this one.
  uint8_t* other = Value(1);
  zyn::ScriptSequence* otherStart = Wait(25, other);
  // A handler is active, but under another stream, so the wait must compare cinematics and not
  // just ask whether something plays.
  otherStart->Update(0.0f);
  EXPECT_TRUE(otherStart->IsPending());
  handler.active = false;
  end->Update(1.0f);
  EXPECT_FALSE(end->IsPending()) << "the cinematic ended";
  // The value goes first: its wait still sees only its own (now gone) cinematic.
  zyn::ScriptSequence* orphan = Wait(25, other);
  Drop(other);
  // Something plays again after the value and its record are gone. A wait that had forgotten which
  // cinematic it belonged to would take this one as its start.
  handler.active = true;
  orphan->Update(0.0f);
  EXPECT_TRUE(orphan->IsPending());
}

// A stop of a playing cinematic resets the sound system's cinematic state: its subtitle lines
// leave the screen. A stop of a loaded cinematic that does not play, or of one that another
// cinematic's playing keeps open, leaves them; a playing cinematic whose last value goes is
// stopped the same way.
TEST_F(NtCinematicTest, StoppingAPlayingCinematicClearsItsSubtitleLines) {
  RecordedSubtitles display;
  zyn::ScopedService<zyn::SubtitleDisplay> useDisplay(zyn::SubtitleDisplaySlot(), display);
  zyn::ClearSubtitles();
  // Clearing leftovers may itself call the display, so the counters start again from zero
  // afterwards.
  display = RecordedSubtitles{};
  const auto showLines = [] {
    zyn::ShowSubtitle("[b0]The tide turns.");
    zyn::ShowSubtitle("[b1]Hold the rope!");
  };
  uint8_t* loaded = Value(1);
  EXPECT_TRUE(Test(0, loaded, {0}));
  showLines();
  Call(6, loaded);
  EXPECT_FALSE(Test(2, loaded)) << "closed, but it was not playing";
  EXPECT_GT(zyn::SubtitleSlotTime(0), 0.0f);
  EXPECT_EQ(display.allHidden, 0);

  uint8_t* value = Value(0);
  EXPECT_TRUE(Test(1, value, {1}));
  // The handler is entered for this stream and made current, so the cinematic counts as playing;
  // that is what separates this stop from the one above.
  ScriptedHandler handler;
  handler.active = true;
  view_.handlers[StreamOf(value)] = &handler;
  zyn::SetGlobalCinematicHandler(&handler);
  Call(6, value);
  EXPECT_FALSE(Test(2, value));
  EXPECT_EQ(zyn::SubtitleSlotTime(0), 0.0f);
  EXPECT_EQ(zyn::SubtitleSlotTime(1), 0.0f) << "both slots: no network game";
  EXPECT_STREQ(zyn::SubtitleSlotText(1), "");
  EXPECT_EQ(display.hidden[0], 1);
  EXPECT_EQ(display.hidden[1], 1);
  EXPECT_EQ(display.allHidden, 1);

  EXPECT_TRUE(Test(1, value, {1}));
  // The stop closed the earlier stream, so the handler has to be entered again under the id of the
  // newly opened one.
  view_.handlers[StreamOf(value)] = &handler;
  showLines();
  Drop(value);
  EXPECT_EQ(streams_.log.back(), "close flyover");
  EXPECT_EQ(zyn::SubtitleSlotTime(1), 0.0f) << "the last value stops it as a script would";
  EXPECT_EQ(display.allHidden, 2);
  zyn::SetGlobalCinematicHandler(nullptr);
}

// Native 10 clears the second and third words of the loaded stream's request record.
TEST_F(NtCinematicTest, TheRequestRecordLosesItsSecondAndThirdWords) {
  uint8_t* value = Value(0);
  Call(10, value);
  EXPECT_TRUE(view_.requests.empty()) << "not loaded: nothing reached";
  EXPECT_TRUE(Test(0, value, {0}));
  // The stream is loaded, so this entry is the record the native will be given; the test fills it
  // with nonzero words to make the clearing visible.
  zyn::CinematicRequestRecord& request = view_.requests[StreamOf(value)];
  request = {{7, 8, 9}};
  Call(10, value);
  EXPECT_EQ(request.words[0], 7u);
  EXPECT_EQ(request.words[1], 0u);
  EXPECT_EQ(request.words[2], 0u);
  // A value without a cinematic has no stream to look up, so the call must simply return.
  Call(10, Empty());
}

// Native 20 answers whether the world is still settling: a unit loading or unloading, or a
// loaded one waiting for its birth pass.
TEST_F(NtCinematicTest, TheWorldIsUnsettledWhileUnitsComeAndGo) {
  struct Case {
    uint8_t state;
    bool unsettled;
  };
  // Being loaded is not enough to be settled: the last case has the loaded bit set together with
  // the birth pass bit and still counts as unsettled.
  const Case cases[] = {
      {zyn::StreamUnit::kLoaded, false},
      {zyn::StreamUnit::kLoading, true},
      {zyn::StreamUnit::kUnloading, true},
      {static_cast<uint8_t>(zyn::StreamUnit::kLoaded | zyn::StreamUnit::kAwaitingBirthPass), true},
  };
  // Uses the slot next to the fixture's unit, which stays loaded throughout, so each answer
  // depends on this slot's state alone.
  zyn::StreamUnit& other = zyn::GetStreamUnits()[12];
  for (const Case& c : cases) {
    other.unitId = kUnit + 1;
    other.state = c.state;
    EXPECT_EQ(Test(20, Empty()), c.unsettled) << "state " << int{c.state};
  }
  // Unit slots are global, so the slot is emptied again to keep its last, unsettled state away
  // from later tests.
  other = zyn::StreamUnit{};
}

}  // namespace
}  // namespace test

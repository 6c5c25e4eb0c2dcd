// The cinematic side of streams: the handler a cinematic stream makes and feeds, the playback
// options it passes on, the global handler of the primary cinematic, streams without audio
// timed by their own clock (held while the game is paused), the event list's spans, start
// and stop, and the letterbox band of the named cinematics.
#include <string>
#include <vector>

#include "engine/sound/SoundGameServices.h"
#include "engine/sound/stream/StreamEventHooks.h"
#include "tests/engine/sound/StreamFixture.h"
#include "tests/support/FakeCinematicHandler.h"
#include "engine/resource/ResolveLoader.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace zyn::test::stream_cinematic {

// The counts live apart from the handlers because a stream drops its handler while a test is still
// looking at it. Handlers made by one factory share a single log, so the counts add up across
// streams, and setting `finished` reaches all of them at once.
struct HandlerLog {
  int made = 0;
  int attached = 0;
  int played = 0;
  int stopped = 0;
  int steps = 0;
  uint32_t bytes = 0;
  std::vector<float> endFlags;
  const CinematicIdTable* idTable = nullptr;
  int idTablesGiven = 0;
  bool finished = false;  // the handler has decoded its end marker
};

// A handler that is ready at once and takes whatever it is fed, so nothing on its side holds the
// stream back. It writes through a borrowed pointer, so the log has to outlive it.
class CountingHandler final : public test::FakeCinematicHandler {
 public:
  explicit CountingHandler(HandlerLog* log) : log_(log) {}
  void OnPlay() override { ++log_->played; }
  bool OnStop() override {
    ++log_->stopped;
    return true;
  }
  bool IsReady() override { return true; }
  bool IsFinished() override { return log_->finished; }
  void Attach(MediaStream*, const CinematicSettings& settings, uint32_t) override {
    ++log_->attached;
    attachedWith = settings;
  }
  void SetStartEndFrames(int32_t, int32_t) override {}
  void ResetTimeFilter() override {}
  void Update() override { ++log_->steps; }
  // Reporting all of `n` as taken means no byte is offered twice, so `bytes` ends at exactly the
  // size of the file's cinematic data.
  uint32_t TakeData(const uint8_t*, uint32_t n) override {
    log_->bytes += n;
    return n;
  }
  // 65536 bytes free, far above the 600 a test cinematic carries, so the stream never has to wait
  // for room.
  uint32_t FreeSpace() override { return 1u << 16; }
  // The three integers are stored as floats so that one vector comparison checks all five values
  // in order.
  void SetEndFlags(int32_t a, int32_t b, int32_t c, float x, float y) override {
    log_->endFlags = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), x, y};
  }
  // The address itself is kept, so a test can check that the handler got the very table the stream
  // reports and not an equal one.
  void SetIdTable(const CinematicIdTable* table) override {
    log_->idTable = table;
    ++log_->idTablesGiven;
  }
  CinematicSettings attachedWith;

 private:
  HandlerLog* log_;
};

// The factory keeps the log but no pointer to the handlers it makes; each belongs to whoever asked
// for it.
class CountingFactory final : public MediaStreamHandlerFactory {
 public:
  CinematicHandler* CreateCinematicHandler() override {
    ++log.made;
    return new CountingHandler(&log);
  }
  HandlerLog log;
};

// Spans are kept in the order they are reported, which lets a test check that each one starts
// where the one before it ended.
class RecordingHooks final : public StreamEventHooks {
 public:
  void RunEvents(const void*, float from, float to) override { spans.push_back({from, to}); }
  void RunStartEvents(const void*) override { ++starts; }
  void RunStopEvents(const void*) override { ++stops; }
  void SetFullScreenMenuFlag() override { ++letterboxFrames; }
  std::vector<std::pair<float, float>> spans;
  int starts = 0;
  int stops = 0;
  int letterboxFrames = 0;
};

// The game as a stream reads it: paused or not, at its fixed frame time or not.
class PausableGame final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 1.0f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return -1; }
  bool ListenerPoint(int32_t, float[3]) override { return false; }
  uint8_t WorldState() override { return paused ? kSoundWorldPaused : 0; }
  float FrameStep() override { return 1.0f; }
  uint32_t GameClockMs() override { return 0; }
  uint32_t RunningClockMs() override { return 0; }
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return fixedFrameTime; }
  bool paused = false;
  bool fixedFrameTime = false;
};

// The base class destructor steps frames until the streams are gone, and by then the factory, the
// hooks and the game of this class are already destroyed. A test must therefore close its own
// streams, or a handler still alive would write into a log that no longer exists.
class StreamCinematicTest : public StreamPlayTest {
 protected:
  StreamCinematicTest() { SetCinematicStreamFolder("cinstream\\"); }
  // This runs while the services are still in place, so a test that leaves a primary cinematic
  // open shows up here.
  ~StreamCinematicTest() override { EXPECT_EQ(GetGlobalCinematicHandler(), nullptr); }

  // A cinematic without audio: `frames` of its own time and a little cinematic data.
  void AddSilentCinematic(const char* name, float frames, uint32_t cinematic, uint32_t needsCinematic) {
    // No channel is added, which is what makes the stream silent: its length comes from `duration`
    // alone, in frames of 1/30 s.
    packer::MulSource source;
    source.loopStart = 0;
    source.loopEnd = 0;
    source.duration = frames;
    source.cinematic = cinematic;
    source.needsCinematic = needsCinematic;
    source.cinematicData.assign(600, 0x5A);
    // The folder must match the one set in the constructor, since streams are later created by
    // bare name. Add the file before creating its stream.
    memory.Add(std::string("cinstream\\") + name + ".mul", packer::WriteMulFile(source));
  }

  // Each service is declared before the scope that installs it. Members are destroyed in reverse
  // order, so a slot lets go of its service before the service itself goes.
  CountingFactory factory;
  ScopedService<MediaStreamHandlerFactory> useFactory{MediaStreamHandlerFactorySlot(), factory};
  RecordingHooks hooks;
  ScopedService<StreamEventHooks> useHooks{StreamEventHooksSlot(), hooks};
  PausableGame game;
  ScopedService<SoundGameServices> useGame{SoundGameServicesSlot(), game};
};

// A `cinematic` value of 1 makes the stream a primary one, whatever `needsCinematic` says: the
// second stream below passes 0 for that and still becomes the global one.
TEST_F(StreamCinematicTest, APrimaryCinematicFeedsItsHandlerTakesItsOptionsAndIsTheGlobalOneWhileItPlays) {
  AddSilentCinematic("opening", 20.0f, 1, 1);
  MultiplexStreamImpl* stream = CreateCinematicStream("opening");
  ASSERT_NE(stream, nullptr);
  stream->Play();
  stream->SetCinematicParams(3, 1, 0, 0.25f, 0.5f);  // before the handler: kept for its Attach
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  ASSERT_EQ(factory.log.made, 1);
  // The cast holds because the factory installed by the fixture makes no other kind of handler.
  auto* handler = static_cast<CountingHandler*>(stream->Cinematic());
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(GetGlobalCinematicHandler(), handler);
  // The parameters 3, 1, 0 arrive as 3, 0, 1. The first is passed on as it is, while the next two
  // are turned round, because the call says what to leave alone and the settings say what to
  // restore.
  EXPECT_EQ(handler->attachedWith.lockFinalPose, 3);
  EXPECT_EQ(handler->attachedWith.restoreCharacters, 0) << "b set: characters stay where the scene leaves them";
  EXPECT_EQ(handler->attachedWith.restoreProps, 1);
  EXPECT_EQ(handler->attachedWith.playerValue1, 0.5f);
  EXPECT_EQ(factory.log.played, 1);
  EXPECT_TRUE(FramesUntil([&] { return factory.log.bytes == 600u; }, 60));
  stream->SetCinematicParams(0, 0, 1, 1.0f, 2.0f);  // once it has one, the handler hears at once
  // Here the values reach the handler as they were given, with no turning round as in the settings
  // above.
  EXPECT_EQ(factory.log.endFlags, (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f, 2.0f}));
  // A second primary cinematic tells the first to end and becomes the global one.
  AddSilentCinematic("second", 20.0f, 1, 0);
  MultiplexStreamImpl* second = CreateCinematicStream("second");
  ASSERT_NE(second, nullptr);
  second->Play();
  EXPECT_NE(second->Cinematic(), nullptr) << "made as it opens";
  EXPECT_EQ(GetGlobalCinematicHandler(), stream->Cinematic()) << "global only once its header attaches it";
  ASSERT_TRUE(FramesUntil([&] { return second->State() >= kStreamFlowing; }));
  // The log is shared by both handlers, but the second has only just been attached, so this one
  // stop is the first handler's.
  EXPECT_EQ(factory.log.stopped, 1);
  EXPECT_EQ(GetGlobalCinematicHandler(), second->Cinematic());
  CloseSoundStream(second);
  // Closing the second does not hand the global place back to the first, although the first stream
  // is still open.
  EXPECT_EQ(GetGlobalCinematicHandler(), nullptr);
  CloseSoundStream(stream);
}

// A cinematic that has run to its end marker is stopped before it goes, so it ends as a stopped
// one does (its actors put back, the camera handed back); the stream then stops too.
TEST_F(StreamCinematicTest, ACinematicThatRunsToItsEndIsStoppedBeforeItGoes) {
  // A length of 200 frames keeps the steps below far from the stream's own end, so the stop that
  // is counted can only come from the handler reporting that it has finished.
  AddSilentCinematic("ending", 200.0f, 1, 1);
  MultiplexStreamImpl* stream = CreateCinematicStream("ending");
  ASSERT_NE(stream, nullptr);
  stream->Play();
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  Step();
  EXPECT_EQ(factory.log.stopped, 0);
  // Set between two steps, so the checks before and after pin the stop to the first step that sees
  // the flag.
  factory.log.finished = true;
  Step();
  EXPECT_EQ(factory.log.stopped, 1);
  EXPECT_EQ(stream->Cinematic(), nullptr);
  EXPECT_EQ(GetGlobalCinematicHandler(), nullptr);
  EXPECT_TRUE(FramesUntil([&] { return stream->State() >= kStreamStopped; }));
  EXPECT_EQ(factory.log.stopped, 1) << "once";
  CloseSoundStream(stream);
}

// With both flags 0 the stream ends up with no handler, and its position can only come from its
// own clock.
TEST_F(StreamCinematicTest, AStreamWithoutAudioRunsOnItsOwnClockHeldWhileTheGameIsPaused) {
  AddSilentCinematic("quiet", 12.0f, 0, 0);
  MultiplexStreamImpl* stream = CreateCinematicStream("quiet");
  ASSERT_NE(stream, nullptr);
  stream->Play();
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  EXPECT_EQ(hooks.starts, 1);
  EXPECT_EQ(stream->Cinematic(), nullptr) << "no cinematic flag";
  Step();
  const float at = stream->GetPosition();
  EXPECT_GT(at, 0.0f);
  game.paused = true;
  // Five running steps would add five frames, so the exact comparison below fails if even one of
  // them is counted.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(stream->GetPosition(), at);
  game.paused = false;
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamStopped; }, 100));
  EXPECT_EQ(hooks.stops, 1);
  // The event list heard every span once, end to end, up to the stream's length.
  ASSERT_FALSE(hooks.spans.empty());
  EXPECT_EQ(hooks.spans.front().first, 0.0f);
  // Without a gap or an overlap between spans, an event at a given time falls into one span: it is
  // neither skipped nor run twice.
  for (size_t i = 1; i < hooks.spans.size(); ++i) EXPECT_EQ(hooks.spans[i].first, hooks.spans[i - 1].second);
  // The last step may carry the clock past the end, so the final span has to reach 12 but need not
  // stop exactly there.
  EXPECT_GE(hooks.spans.back().second, 12.0f);
  CloseSoundStream(stream);
}

// The flags 0 and 1 make a secondary cinematic: it asks for a handler without being the primary
// one. The game is paused before the stream is created, so the header is read in the paused state.
TEST_F(StreamCinematicTest, ASecondaryCinematicKeepsNoHandlerWhileTheGameIsPaused) {
  AddSilentCinematic("aside", 10.0f, 0, 1);
  game.paused = true;
  MultiplexStreamImpl* stream = CreateCinematicStream("aside");
  ASSERT_NE(stream, nullptr);
  stream->Play();
  EXPECT_EQ(factory.log.made, 1) << "a cinematic stream makes its handler as it opens";
  EXPECT_EQ(factory.log.steps, 0);
  // Loading goes on during the pause, otherwise the stream would never get as far as its header.
  ASSERT_TRUE(FramesUntil([&] { return stream->State() >= kStreamFlowing; }));
  EXPECT_EQ(factory.log.attached, 0);
  EXPECT_EQ(factory.log.steps, 0) << "never stepped without a stream to follow";
  EXPECT_EQ(stream->Cinematic(), nullptr) << "the header asks for none while paused: it goes";
  CloseSoundStream(stream);
}

// Both files have the same flags and length, so the name is the only thing that can switch the
// letterbox on.
TEST_F(StreamCinematicTest, NamedCinematicsShowTheLetterboxWhileTheyPlay) {
  AddSilentCinematic("OlvekPinnedDown", 6.0f, 1, 0);
  AddSilentCinematic("plain", 6.0f, 1, 0);
  MultiplexStreamImpl* plain = CreateCinematicStream("plain");
  ASSERT_NE(plain, nullptr);
  plain->Play();
  ASSERT_TRUE(FramesUntil([&] { return plain->State() == kStreamPlaying; }));
  // The length of 6 frames leaves room for three steps with the stream still playing.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(hooks.letterboxFrames, 0);
  // Closed before the named one starts, so the frames counted later cannot come from this stream.
  CloseSoundStream(plain);
  MultiplexStreamImpl* named = CreateCinematicStream("OlvekPinnedDown");
  ASSERT_NE(named, nullptr);
  named->Play();
  ASSERT_TRUE(FramesUntil([&] { return named->State() == kStreamPlaying; }));
  for (int i = 0; i < 3; ++i) Step();
  // At least three, not exactly three, because frames before the loop may already have been
  // counted while the stream started to play.
  EXPECT_GE(hooks.letterboxFrames, 3);
  CloseSoundStream(named);
}

// The tone has 44100 samples at 22050 Hz, which is 2 s or 60 frames, so three more steps stay well
// inside it.
TEST_F(StreamCinematicTest, AtTheShellsFixedFrameTimeAStreamWithAudioKeepsItsOwnClock) {
  AddStream("timed", packer::WriteMulFile(StreamToneSource(1, 44100)));
  MultiplexStreamImpl* stream = OpenPlexStream("timed", 50, 1, nullptr, true);
  ASSERT_NE(stream, nullptr);
  stream->Play();
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  // Switched on only once the stream plays, so the start is the usual one and the three steps
  // below are measured from a known position.
  game.fixedFrameTime = true;
  const float before = stream->GetPosition();
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_NEAR(stream->GetPosition(), before + 3.0f, 1e-3f) << "one frame of 1/30 s per step";
  EXPECT_EQ(stream->GetPosition(), stream->FrameCounter());
  CloseSoundStream(stream);
}

// The data is handed over directly instead of being loaded from a file, which lets the test pass a
// damaged copy afterwards.
TEST_F(StreamCinematicTest, TheSideFilesDataGivesTheEventListAndTheIdTableToTheHandler) {
  AddSilentCinematic("sided", 20.0f, 1, 0);
  MultiplexStreamImpl* stream = CreateCinematicStream("sided");
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->WaitsForSideFile()) << "no side file in the folder: nothing to wait for";
  packer::CinematicSideSource side;
  side.events = {1, 2, 3, 4};
  side.ids = {4000, 4100};
  side.actorBones = {{7}};
  const ::test::LowPlacedLayout data(packer::CinematicSideData(side));
  const auto* bytes = data.As<uint8_t>(0);
  const auto size = static_cast<uint32_t>(data.size());
  stream->OnCinematicDataLoaded(bytes, size);  // before the header: kept for the handler it attaches
  ASSERT_NE(stream->IdTable(), nullptr);
  // The ids are looked up by position: index 0 gives 4000 and index 1 gives 4100.
  EXPECT_EQ(stream->IdTable()->MapId(1), 4100);
  ASSERT_NE(stream->EventList(), nullptr);
  EXPECT_EQ(*static_cast<const uint8_t*>(stream->EventList()), 1);
  // `Play` is not called here; a stream reads its header and attaches its handler without it.
  ASSERT_TRUE(FramesUntil([&] { return stream->State() >= kStreamFlowing; }));
  EXPECT_EQ(factory.log.idTable, stream->IdTable());
  // Loaded again with an event list outside the data and a broken table: neither is kept.
  std::vector<uint8_t> broken(bytes, bytes + size);
  // One past the last byte is the nearest address that lies outside the data. The first word of
  // the data is the event list's address, and this replaces it.
  const uint32_t outside = Ptr32<const uint8_t>(bytes + size).Word();
  std::memcpy(broken.data(), &outside, sizeof outside);
  const uint32_t tooLong = 4096;
  std::memcpy(broken.data() + 4, &tooLong, sizeof tooLong);
  const ::test::LowPlacedLayout placed([&] {
    packer::ByteLayout layout;
    layout.bytes = broken;
    return layout;
  }());
  // The count is taken just before the second load because the log adds up over the whole test.
  const int stoppedBefore = factory.log.stopped;
  stream->OnCinematicDataLoaded(placed.As<uint8_t>(0), size);
  EXPECT_EQ(stream->EventList(), nullptr);
  EXPECT_EQ(stream->IdTable(), nullptr);
  // The primary cinematic would wait for a table forever: it ends instead.
  EXPECT_EQ(stream->Cinematic(), nullptr);
  EXPECT_EQ(factory.log.stopped, stoppedBefore + 1);
  // Null data of size 0 is accepted and leaves the stream without a table.
  stream->OnCinematicDataLoaded(nullptr, 0);
  EXPECT_EQ(stream->IdTable(), nullptr);
  CloseSoundStream(stream);
}

// The whole path of a side file: the packer writes it, the file system delivers it during the
// steps, and the stream takes the event list and the id table from it.
TEST_F(StreamCinematicTest, ACinematicStreamWaitsForItsSideFileAndReadsItWhenItHasLoaded) {
  InitResolve("");
  AddSilentCinematic("withside", 20.0f, 1, 0);
  packer::CinematicSideSource side;
  side.events = {9, 8, 7, 6};
  side.ids = {5000};
  const packer::ByteLayout layout = packer::CinematicSideData(side);
  packer::SectionFileContents file;
  // The index of the primary section, here the only one.
  file.primary = 0;
  file.aligned = true;
  packer::SectionFileSection& section = file.sections.emplace_back();
  section.type = kDesignDataSectionType;
  section.id = 5301;
  section.data = layout.bytes;
  // Each pointer inside the data becomes a relocation, so it can be set to the right address
  // wherever the section is loaded. Without these the event list and the id table could not be
  // found.
  for (const packer::RecordPointer& pointer : layout.pointers)
    section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  // The side file has the folder and base name of the `.mul` file and differs only in its
  // extension. That is how the stream finds it, and why the stream named "sided" has nothing to
  // wait for.
  memory.Add("cinstream\\withside.drm", packer::WriteSectionFile(file));
  MultiplexStreamImpl* stream = CreateCinematicStream("withside");
  ASSERT_NE(stream, nullptr);
  // Deliveries happen in `Step`, and none has run yet, so the stream must still be waiting here.
  EXPECT_TRUE(stream->WaitsForSideFile());
  stream->Play();
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  EXPECT_FALSE(stream->WaitsForSideFile());
  ASSERT_NE(stream->IdTable(), nullptr);
  EXPECT_EQ(stream->IdTable()->MapId(0), 5000);
  ASSERT_NE(stream->EventList(), nullptr);
  EXPECT_EQ(*static_cast<const uint8_t*>(stream->EventList()), 9);
  EXPECT_EQ(factory.log.idTable, stream->IdTable());
  CloseSoundStream(stream);
}

}  // namespace zyn::test::stream_cinematic

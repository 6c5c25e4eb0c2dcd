// The full-screen movie player over the video stand-in: which file opens, playing to the end or
// until stopped, the skip as the player sees it, subtitles on the movie's time, the frame's
// quad, and the queue played through the movie layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/cinematic/ArabicLine.h"
#include "engine/cinematic/MovieLayer.h"
#include "engine/cinematic/MoviePlayer.h"
#include "platform/video/VideoFile.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

// The clock the stand-in follows moves a millisecond each time it is read, so a frame comes
// due after a few dozen reads and every update decodes exactly one frame.
uint64_t g_nowUs = 0;
// The counter is not reset between tests, so a test may rely on the difference between two reads
// but not on the time itself.
uint64_t TickingClock() { return g_nowUs += 1000; }

// Answers the player's questions from public fields and records what the player tells it. A test
// changes a field between two updates, such as paused or input, and the next update sees the new
// value. The lists keep the order of the calls, so a comparison also catches a call made twice or
// in the wrong order.
class RecordingMovieHost final : public MovieHost {
 public:
  int32_t VoiceLanguage() override { return voice; }
  int32_t TextLanguage() override { return text; }
  bool SubtitlesOn() override { return subtitlesOn; }
  int32_t AspectRatioSetting() override { return aspectSetting; }
  float DisplayAspectRatio() override { return 16.0f / 9.0f; }
  float MovieVolumeSetting() override { return movieVolume; }
  void ClearSubtitles() override { ++subtitleClears; }
  void QueueSubtitle(const char* line) override { subtitles.emplace_back(line); }
  void ShowSubtitles() override {}
  void SetMoviePlaying(bool playing) override { playingStates.push_back(playing); }
  void ShowSkipPrompt(bool shown) override { skipPrompts.push_back(shown); }
  void ShowLoadingPrompt(bool shown) override { loadingPrompts.push_back(shown); }
  void FadeScreen(float target, int32_t frames) override { fades.emplace_back(target, frames); }
  void OpenMovieMenu() override { ++menusOpened; }
  void AdvanceClockAndFades() override {}
  float FrameMilliseconds() override { return frameMs; }
  MovieSkipInput ReadInput(bool) override { return input; }
  bool IsPaused() override { return paused; }
  bool IsWindowActive() override { return true; }
  bool IsStreamingIdle() override { return true; }
  void ServiceAfterUpdate(bool) override {}
  // Counts the call before comparing, so with a limit of n the first n - 1 calls answer true and
  // the later ones false.
  bool ServiceStep() override { return ++serviceSteps < serviceLimit; }
  bool CreateMovieTexture(uint32_t width, uint32_t height, uint32_t* textureWidth, uint32_t* textureHeight) override {
    *textureWidth = 2048;  // a power-of-two texture around the movie
    *textureHeight = 1024;
    // Records the size of the movie, not that of the larger texture handed back, so the tests can
    // compare it with the video's own width.
    textures.emplace_back(width, height);
    return true;
  }
  void UploadMovieFrame(const uint8_t*, uint32_t, uint32_t) override { ++uploads; }
  void ReleaseMovieTexture() override { ++releases; }
  // A null quad stands for a frame without a movie picture. It is counted apart, so that quads
  // holds only real placements.
  void DrawMovieFrame(const MovieQuad* quad) override {
    if (quad != nullptr)
      quads.push_back(*quad);
    else
      ++emptyFrames;
  }

  int32_t voice = 0;
  int32_t text = 0;
  bool subtitlesOn = true;
  int32_t aspectSetting = 17777;
  float movieVolume = 1.0f;
  // The time the skip logic counts with, separate from the clock the video follows. Eight frames
  // make a second, and 0.125 s adds up without rounding, so the update counts in the skip test are
  // exact.
  float frameMs = 125.0f;
  MovieSkipInput input;
  bool paused = false;
  int serviceSteps = 0;
  int serviceLimit = 1 << 20;
  int subtitleClears = 0;
  std::vector<std::string> subtitles;
  std::vector<bool> playingStates;
  std::vector<bool> skipPrompts;
  std::vector<bool> loadingPrompts;
  std::vector<std::pair<float, int32_t>> fades;
  int menusOpened = 0;
  std::vector<std::pair<uint32_t, uint32_t>> textures;
  int uploads = 0;
  int releases = 0;
  std::vector<MovieQuad> quads;
  int emptyFrames = 0;
};

class MoviePlayerTest : public ::testing::Test {
 protected:
  // Movies are looked up by paths relative to the working folder, so the test moves into a
  // temporary one after noting where it was. The files need only exist under the right names;
  // their content is one word.
  void SetUp() override {
    platform::SetVideoClock(&TickingClock);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    for (const char* path : {"movies/intro.bik", "movies/wide.bik", "movies/wide_nw.bik", "movies/japanese/intro.bik"}) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path) << "video";
    }
  }
  // Some tests end with a movie still running, such as the paused one. It is closed first, while
  // the host, the clock and the folder it was started with are still in place. The working folder
  // is left before the fixture's members, the temporary folder among them, are destroyed.
  void TearDown() override {
    if (IsMoviePlaying()) CloseMovie();
    std::filesystem::current_path(previous_);
    platform::SetVideoClock(nullptr);
  }

  // Updates until the movie closes or `limit` updates ran; the updates that answered true.
  static int PlayOut(int limit) {
    // The update that answers false is not counted. A result equal to the limit means the movie
    // was still running when the loop gave up.
    int updates = 0;
    while (updates < limit && UpdateMovie()) ++updates;
    return updates;
  }

  // The script goes into the memory file system under a path with backslashes, while the movies
  // themselves are real files on disk. It has to be added before StartMovie to have an effect on
  // that movie.
  void AddSubtitles(const std::string& text) {
    files_.Add("local\\localization\\movies\\intro.sch", std::vector<uint8_t>(text.begin(), text.end()));
  }

  ::test::TempFolder folder_;
  std::filesystem::path previous_;
  RecordingMovieHost host;
  // Members are destroyed in reverse order, so the service ends before the host it refers to. The
  // same holds for top_ and files_ below.
  ScopedService<MovieHost> useHost{MovieHostSlot(), host};
  test::MemoryFileSystem files_;
  test::ScopedTopFileSystem top_{&files_};
};

TEST_F(MoviePlayerTest, TheFileIsFoundByVoiceAndScreenShapeAndNeverOutsideTheMovieFolder) {
  struct Case {
    const char* name;
    int32_t voice;
    int32_t aspectSetting;
    const char* want;  // null: none
  };
  // The same name gives different files as the settings change: "wide" at 13333 takes the _nw cut,
  // and voice 5 takes the japanese folder. The last two names try to leave the movie folder by a
  // parent step and by a drive prefix, and must find nothing, just like an absent movie.
  const Case cases[] = {
      {"intro", 0, 17777, "movies/intro.bik"},
      {"wide", 0, 17777, "movies/wide.bik"},
      {"wide", 0, 13333, "movies/wide_nw.bik"},
      {"intro", 0, 13333, "movies/intro.bik"},  // no narrow cut: the plain one
      {"intro", 5, 17777, "movies/japanese/intro.bik"},
      {"absent", 0, 17777, nullptr},
      {"..\\movies\\intro", 0, 17777, nullptr},
      {"c:intro", 0, 17777, nullptr},
  };
  for (const Case& c : cases) {
    host.voice = c.voice;
    host.aspectSetting = c.aspectSetting;
    EXPECT_EQ(FindMovieFile(c.name), c.want != nullptr ? std::string(c.want) : std::string()) << c.name;
  }
}

TEST_F(MoviePlayerTest, AMissingMovieDoesNotStartAndAPresentOnePlaysToItsLastFrame) {
  EXPECT_FALSE(StartMovie("absent", false));
  EXPECT_FALSE(IsMoviePlaying());
  EXPECT_TRUE(host.playingStates.empty()) << "nothing told, nothing allocated";
  EXPECT_TRUE(host.textures.empty());

  ASSERT_TRUE(StartMovie("intro", false));
  EXPECT_TRUE(IsMoviePlaying());
  EXPECT_EQ(host.playingStates, std::vector<bool>{true});
  ASSERT_EQ(host.textures.size(), 1u);
  EXPECT_EQ(host.textures[0].first, platform::kBlankVideoWidth);
  const int updates = PlayOut(1000);
  // The closing update answers false and PlayOut leaves it out, so N frames give N - 1 updates.
  // The uploads below must come to the same number.
  EXPECT_EQ(updates, static_cast<int>(platform::kBlankVideoFrames) - 1) << "one frame per update";
  EXPECT_FALSE(IsMoviePlaying());
  EXPECT_EQ(host.playingStates, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.uploads, updates);
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(host.emptyFrames, 1) << "the close draws one empty frame";
  EXPECT_TRUE(host.fades.empty()) << "no skip, no fade back";
  ASSERT_FALSE(host.quads.empty());
  // The movie fills only a corner of the texture, so the quad must sample just that part: 1280 /
  // 2048 = 0.625 across and 720 / 1024 = 0.703125 down.
  EXPECT_FLOAT_EQ(host.quads[0].uScale, 1280.0f / 2048.0f);
  EXPECT_FLOAT_EQ(host.quads[0].vScale, 720.0f / 1024.0f);
}

TEST_F(MoviePlayerTest, ALoopingMovieGoesOnUntilAStopIsRequested) {
  ASSERT_TRUE(StartMovie("intro", true));
  // Twice the movie's length takes playback past its end. Reaching the limit exactly shows that no
  // update answered false at the wrap.
  EXPECT_EQ(PlayOut(2 * static_cast<int>(platform::kBlankVideoFrames)), 2 * static_cast<int>(platform::kBlankVideoFrames));
  EXPECT_TRUE(IsMoviePlaying());
  // The request only marks the movie. The closing itself happens inside the next update, so the
  // movie still counts as playing until then.
  RequestMovieStop();
  EXPECT_FALSE(UpdateMovie()) << "ends at the next update";
  EXPECT_FALSE(IsMoviePlaying());
}

TEST_F(MoviePlayerTest, AConfirmedSkipFadesOutClosesTheMovieAndFadesBack) {
  ASSERT_TRUE(StartMovie("intro", true));
  host.input.any = true;
  // Sixteen frames make exactly 2 s and the seventeenth, at 2.125 s, still shows no prompt. The
  // button is held all the time, so the prompt comes with the eighteenth update without a new
  // press.
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(UpdateMovie());  // the 2 s lockout at 125 ms a frame
  EXPECT_TRUE(host.skipPrompts.empty()) << "buttons in the first two seconds do nothing";
  ASSERT_TRUE(UpdateMovie());
  EXPECT_EQ(host.skipPrompts, std::vector<bool>{true});
  host.input.skip = true;
  // Two frames after the prompt make 0.25 s, which is not yet more than the wait, so up to three
  // updates are allowed. The loop stops as soon as the fade is recorded, which keeps the count of
  // updates after it exact.
  for (int i = 0; i < 3 && host.fades.empty(); ++i) ASSERT_TRUE(UpdateMovie());
  ASSERT_EQ(host.fades.size(), 1u) << "the skip action more than 0.25 s after the prompt";
  EXPECT_EQ(host.fades[0], (std::pair<float, int32_t>{100.0f, 22}));
  // Held from here until the movie closes, so every update of the fade-out has the chance to open
  // the menu wrongly.
  host.input.menu = true;
  const int updates = PlayOut(100);
  EXPECT_EQ(host.menusOpened, 0) << "no menu once the skip is confirmed";
  // Six frames of 125 ms make 0.75 s. Seven updates still answer true, and the eighth closes the
  // movie and answers false.
  EXPECT_EQ(updates, 7) << "0.75 s after the confirmation";
  EXPECT_FALSE(IsMoviePlaying());
  ASSERT_EQ(host.fades.size(), 2u);
  // The fade back belongs to a confirmed skip alone; a movie that plays to its end is expected to
  // leave the fades empty.
  EXPECT_EQ(host.fades[1], (std::pair<float, int32_t>{0.0f, 15}));
}

TEST_F(MoviePlayerTest, WhilePausedTheMovieStandsAndTheMenuWaits) {
  ASSERT_TRUE(StartMovie("intro", false));
  ASSERT_TRUE(UpdateMovie());
  const float before = MovieTime();
  host.paused = true;
  host.input.menu = true;
  // With the ticking clock each of these updates would normally decode a frame, so thirty of them
  // would move the time clearly. The exact comparison of floats below is meant: the time must not
  // be touched at all.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(UpdateMovie());
  EXPECT_EQ(MovieTime(), before) << "no frame decoded while paused";
  EXPECT_EQ(host.menusOpened, 0);
  host.paused = false;
  // The menu input was held through the pause, and the first update after it both moves the movie
  // on and opens the menu once.
  ASSERT_TRUE(UpdateMovie());
  EXPECT_GT(MovieTime(), before);
  EXPECT_EQ(host.menusOpened, 1);
}

TEST_F(MoviePlayerTest, SubtitlesShowWhenTheMovieTimeReachesTheirBlock) {
  // The doubled backslashes leave single ones in the script: \(3.5) sets a block's time and \n
  // ends a line. The file below puts a French line first, which the search for English has to pass
  // over.
  const std::string script = "\\(3.5)First line\\nSecond\\n\\(4.0)Later\\n";
  AddSubtitles("lang_french \"Bonjour\"\nlang_english \"" + script + "\"\n");
  ASSERT_TRUE(StartMovie("intro", false));
  while (MovieTime() < 3.45f) ASSERT_TRUE(UpdateMovie());
  // The checks stand 0.05 s before and after the block's time, so they do not depend on a frame
  // falling exactly on 3.5 s.
  EXPECT_TRUE(host.subtitles.empty()) << "nothing before 3.5 s";
  while (MovieTime() < 3.55f) ASSERT_TRUE(UpdateMovie());
  EXPECT_EQ(host.subtitles, (std::vector<std::string>{"First line", "Second"})) << "the block at once";
  PlayOut(1000);
  EXPECT_EQ(host.subtitles.size(), 3u);
}

TEST_F(MoviePlayerTest, SubtitlesFollowTheProfileAndTheLanguage) {
  struct Case {
    const char* name;
    bool on;
    int32_t language;
    std::vector<std::string> want;
  };
  const std::string arabic = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
  AddSubtitles("lang_english \"\\(0)Hello\\n\"\nlang_arabic \"\\(0)" + arabic + "\\n\"\n");
  // Both scripts start at time 0, so three updates are enough to show them. Language 2 has no line
  // in the file: the movie must start all the same and simply show nothing.
  const Case cases[] = {
      {"subtitles off", false, 0, {}},
      {"english", true, 0, {"Hello"}},
      {"no line for the language", true, 2, {}},
      {"arabic in display order", true, 13, {ReorderArabicLine(arabic)}},
  };
  for (const Case& c : cases) {
    host.subtitles.clear();
    host.subtitlesOn = c.on;
    host.text = c.language;
    ASSERT_TRUE(StartMovie("intro", false)) << c.name;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(UpdateMovie());
    // Closing here lets the next case start afresh, with its own subtitle switch and language.
    CloseMovie();
    EXPECT_EQ(host.subtitles, c.want) << c.name;
  }
}

TEST_F(MoviePlayerTest, TheFrameIsLetterOrPillarBoxed) {
  struct Case {
    float movieAspect, screenAspect;
    MovieQuad want;
  };
  // The shorter side is the ratio of the two aspects. A 16:9 movie on a 4:3 screen gets the height
  // (4/3) / (16/9) = 0.75 and keeps its full width; the reverse case narrows the width to 0.75.
  // Equal aspects fill the screen from -1 to 1.
  const Case cases[] = {
      {16.0f / 9.0f, 4.0f / 3.0f, {-1.0f, -0.75f, 1.0f, 0.75f, 1.0f, 1.0f, 20.0f, 0x80808080u}},
      {4.0f / 3.0f, 16.0f / 9.0f, {-0.75f, -1.0f, 0.75f, 1.0f, 1.0f, 1.0f, 20.0f, 0x80808080u}},
      {2.0f, 2.0f, {-1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 20.0f, 0x80808080u}},
  };
  for (const Case& c : cases) {
    const MovieQuad quad = MovieFrameQuad(c.movieAspect, c.screenAspect, 1.0f, 1.0f, 1.0f, 20.0f);
    EXPECT_FLOAT_EQ(quad.x0, c.want.x0) << c.movieAspect;
    EXPECT_FLOAT_EQ(quad.y0, c.want.y0) << c.movieAspect;
    EXPECT_FLOAT_EQ(quad.x1, c.want.x1) << c.movieAspect;
    EXPECT_FLOAT_EQ(quad.y1, c.want.y1) << c.movieAspect;
    EXPECT_EQ(quad.colour, c.want.colour);
  }
}

// Keeps the phases in order, so one comparison shows that 0 came first, 1 came after it, and
// neither came twice.
class CountingListener final : public MovieQueueListener {
 public:
  void OnMoviePhase(int32_t phase) override { phases.push_back(phase); }
  std::vector<int32_t> phases;
};

TEST_F(MoviePlayerTest, TheLayerPlaysTheQueueToTheEndAndTheIntroStepByStep) {
  CountingListener present, missing;
  GetMovieQueue().Enqueue("intro", false, &present);
  GetMovieQueue().Enqueue("absent", false, &missing);
  // Returns only when the whole queue has been played, so the results can be checked at once. The
  // queue was given pointers to the two listeners, which therefore have to live until this call is
  // over.
  GetMovieLayer().PlayQueued();
  EXPECT_EQ(present.phases, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(missing.phases, (std::vector<int32_t>{0, 1})) << "a missing movie is passed over";
  // A single pair for two queued movies: the missing one reached its listener but never told the
  // host that a movie was playing.
  EXPECT_EQ(host.playingStates, (std::vector<bool>{true, false}));
  EXPECT_FALSE(GetMovieLayer().IsPlaying());

  host.playingStates.clear();
  GetMovieLayer().PlayIntro("intro");
  EXPECT_TRUE(GetMovieLayer().IsBusy());
  // Unlike PlayQueued, the intro moves one step for each call. The answer is 1 while it plays and
  // 0 once there is nothing to play, whether it was stopped or its file was never found.
  EXPECT_EQ(GetMovieLayer().StepIntroFrame(), 1);
  GetMovieLayer().StopIntro();
  EXPECT_FALSE(GetMovieLayer().IsPlaying());
  EXPECT_EQ(GetMovieLayer().StepIntroFrame(), 0);
  GetMovieLayer().PlayIntro("absent");
  EXPECT_EQ(GetMovieLayer().StepIntroFrame(), 0) << "no intro file: the loading goes on";
  GetMovieLayer().StopIntro();
}

}  // namespace
}  // namespace zyn

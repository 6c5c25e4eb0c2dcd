/*
 * Plays one full-screen movie at a time from a single shared state. StartMovie opens the file and
 * prepares the buffers, then each UpdateMovie call checks for the end, reads input, decodes a
 * frame and draws it with its subtitles. CloseMovie releases everything and tells the host. The
 * caller drives the updates itself or lets PlayMovieUntilDone loop over them. Settings, input,
 * menus and the screen are reached through the MovieHost in force, while decoding goes through the
 * platform video calls.
 */
#include "engine/cinematic/MoviePlayer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/cinematic/ArabicLine.h"
#include "engine/cinematic/MovieSkip.h"
#include "engine/cinematic/MovieSubtitles.h"
#include "engine/file/FileSystem.h"
#include "engine/file/Language.h"
#include "platform/files/DiskPath.h"
#include "platform/video/VideoFile.h"

namespace zyn {
namespace {

constexpr const char kMovieFolder[] = "movies\\";
constexpr const char kJapaneseFolder[] = "japanese\\";
constexpr const char kMovieExtension[] = ".bik";
constexpr const char kNarrowSuffix[] = "_nw";
constexpr const char kSubtitlePath[] = "local\\localization\\movies\\%s.sch";
constexpr size_t kPathMax = 256;
constexpr uint32_t kBytesPerPixel = 4;
constexpr int32_t kFullTrackVolume = 32768;
/// The screen fade of a confirmed skip: to black over 22 frames, back over 15 at the close.
constexpr float kFadedOut = 100.0f;
constexpr int32_t kFadeOutFrames = 22;
constexpr int32_t kFadeBackFrames = 15;
/// The frame's brightness and depth.
constexpr float kFrameBrightness = 1.0f;
constexpr float kFrameDepth = 20.0f;
constexpr float kVertexGrey = 128.0f;

/// The one movie that plays, and the settings for the next.
struct MovieState {
  // Doubles as the playing flag: any value but kNoVideo means a movie is open.
  platform::VideoHandle video = platform::kNoVideo;
  bool loop = false;
  bool stopRequested = false;
  float volume = 1.0f;
  float movieAspect = 1.0f;
  float uScale = 1.0f;
  float vScale = 1.0f;
  platform::VideoInfo info;
  std::vector<uint8_t> frameBuffer;
  bool hasTexture = false;
  std::unique_ptr<MovieSubtitles> subtitles;
  MovieSkip skip;
  // Copied from the skip after each unpaused update; CloseMovie reads it to decide whether the
  // screen must fade back.
  bool skipConfirmed = false;
  bool paused = false;
  // CloseMovie puts this and pumpStreaming back to their defaults, whereas anyPadSkips keeps its
  // value until its setter is called again.
  bool skippable = true;
  bool anyPadSkips = false;
  bool pumpStreaming = false;
};

MovieState& State() {
  static MovieState state;
  return state;
}

// The skip's prompts and fade go to the host.
class HostPrompts final : public MovieSkipPrompts {
 public:
  void ShowSkipPrompt(bool shown) override { GetMovieHost().ShowSkipPrompt(shown); }
  void ShowLoadingPrompt(bool shown) override { GetMovieHost().ShowLoadingPrompt(shown); }
  void StartSkipFade() override { GetMovieHost().FadeScreen(kFadedOut, kFadeOutFrames); }
};

// Subtitle lines to the queue; Arabic lines in display order.
class HostSubtitleSink final : public MovieSubtitleSink {
 public:
  explicit HostSubtitleSink(bool arabic) : arabic_(arabic) {}
  void QueueLine(const char* line) override {
    if (arabic_)
      GetMovieHost().QueueSubtitle(ReorderArabicLine(line).c_str());
    else
      GetMovieHost().QueueSubtitle(line);
  }

 private:
  bool arabic_;
};

int32_t SubtitleLanguage() {
  const int32_t language = GetMovieHost().TextLanguage();
  return language == kDefaultLanguage ? GetDefaultLanguage() : language;
}

// "movies\" (and "japanese\" for Japanese voice) + name + suffix + ".bik", when present.
std::string PresentMovieFile(const std::string& name, const char* suffix) {
  std::string path = kMovieFolder;
  if (GetMovieHost().VoiceLanguage() == kLanguageJapanese) path += kJapaneseFolder;
  path += name + suffix + kMovieExtension;
  char disk[platform::kDiskPathSize];
  if (!platform::MapToDiskPath(path.c_str(), disk, sizeof disk)) return {};
  // Opening the file only tests that it is present. The result is the disk path, not the data
  // path, and an empty string means no such file.
  FILE* file = std::fopen(disk, "rb");
  if (file == nullptr) return {};
  std::fclose(file);
  return disk;
}

// The subtitle script of the movie for the current language, when the profile shows subtitles.
void LoadMovieSubtitles(const char* name) {
  MovieState& state = State();
  state.subtitles.reset();
  char path[kPathMax];
  const int written = std::snprintf(path, sizeof path, kSubtitlePath, name);
  // A name too long for the buffer gives a movie without subtitles rather than a lookup of a
  // cut-off path.
  if (written < 0 || static_cast<size_t>(written) >= sizeof path) return;
  std::unique_ptr<uint8_t[]> file(ReadWholeFile(path));
  if (file == nullptr || !GetMovieHost().SubtitlesOn()) return;
  auto subtitles = std::make_unique<MovieSubtitles>();
  // The script is measured up to its first zero byte, so the buffer from ReadWholeFile has to be
  // terminated.
  const auto size = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(file.get())));
  if (subtitles->Load(file.get(), size, SubtitleLanguage())) state.subtitles = std::move(subtitles);
}

// The host's queue is updated even when the movie has no script, so lines already waiting are
// still handled.
void ShowMovieSubtitles(float seconds) {
  MovieState& state = State();
  if (state.subtitles != nullptr) {
    HostSubtitleSink sink(SubtitleLanguage() == kLanguageArabic);
    state.subtitles->Show(seconds, sink);
  }
  GetMovieHost().ShowSubtitles();
}

void DecodeMovieFrame() {
  MovieState& state = State();
  MovieHost& host = GetMovieHost();
  // Neither decodes nor steps the video here, so DrawMovieFrame goes on showing the last uploaded
  // picture.
  if (!host.IsWindowActive() || state.paused) return;
  while (platform::IsVideoEarly(state.video)) std::this_thread::yield();
  // Applied again with each decoded frame, so a change of the host's volume setting is heard while
  // the movie plays.
  SetMovieVolume(state.volume);
  platform::DecodeVideoFrame(state.video);
  // Late frames are decoded but neither copied nor uploaded, which lets the picture catch up with
  // the clock.
  while (platform::IsVideoLate(state.video)) {
    platform::NextVideoFrame(state.video);
    platform::DecodeVideoFrame(state.video);
  }
  const uint32_t pitch = state.info.width * kBytesPerPixel;
  if (platform::CopyVideoFrame(state.video, state.frameBuffer.data(), pitch, state.info.height) == 0 &&
      state.hasTexture)
    host.UploadMovieFrame(state.frameBuffer.data(), pitch, state.info.height);
  platform::NextVideoFrame(state.video);
}

void DrawMovieFrame(float brightness, float depth) {
  MovieState& state = State();
  ShowMovieSubtitles(MovieTime());
  const MovieQuad quad = MovieFrameQuad(state.movieAspect, GetMovieHost().DisplayAspectRatio(), state.uScale,
                                        state.vScale, brightness, depth);
  GetMovieHost().DrawMovieFrame(&quad);
}

// The skip input of one update; answers whether the movie is paused.
bool ReadSkipInput() {
  MovieState& state = State();
  MovieHost& host = GetMovieHost();
  host.AdvanceClockAndFades();
  const bool paused = host.IsPaused();
  const MovieSkipInput input = host.ReadInput(state.anyPadSkips);
  // While paused, the skip sees neither input nor elapsed time and the menu button is ignored; the
  // clock, the fades and the service after the update still run.
  if (!paused) {
    HostPrompts prompts;
    state.skip.Update(input, host.FrameMilliseconds(), state.skippable, host.IsStreamingIdle(), prompts);
    state.skipConfirmed = state.skip.SkipConfirmed();
    // The flag is only ever raised here, so a stop asked for through RequestMovieStop is not
    // undone. It takes effect at the next UpdateMovie; the current frame is still drawn.
    if (state.skip.StopRequested()) state.stopRequested = true;
    if (input.menu && !state.skipConfirmed) host.OpenMovieMenu();
  }
  host.ServiceAfterUpdate(state.pumpStreaming);
  return paused;
}

class PlayerPlayback final : public MoviePlayback {
 public:
  void PlayToEnd(const char* name, bool loop) override {
    if (StartMovie(name, loop)) PlayMovieUntilDone();
  }
  void RequestStop() override { RequestMovieStop(); }
};

}  // namespace

// On a narrow setting, "intro" is tried as movies\intro_nw.bik first and then as movies\intro.bik.
// A null name, or one that IsSafeDataPath rejects, gives an empty string.
std::string FindMovieFile(const char* name) {
  if (name == nullptr || !platform::IsSafeDataPath(name)) return {};
  if (GetMovieHost().AspectRatioSetting() <= kNarrowAspectSetting) {
    std::string narrow = PresentMovieFile(name, kNarrowSuffix);
    if (!narrow.empty()) return narrow;
  }
  return PresentMovieFile(name, "");
}

// Fits the movie into the -1 to 1 screen range without distorting it. A 16:9 movie on a 4:3 screen
// has m = 1.33, so it spans the full width and y runs from -0.75 to 0.75. A 4:3 movie on a 16:9
// screen has m = 0.75, so x runs from -0.75 to 0.75 instead.
MovieQuad MovieFrameQuad(float movieAspect, float screenAspect, float uScale, float vScale, float brightness,
                         float depth) {
  MovieQuad quad;
  const float m = screenAspect > 0.0f ? movieAspect / screenAspect : 1.0f;
  if (m >= 1.0f) {
    quad.x0 = -1.0f;
    quad.x1 = 1.0f;
    quad.y0 = -1.0f / m;
    quad.y1 = 1.0f / m;
  } else {
    quad.x0 = -m;
    quad.x1 = m;
    quad.y0 = -1.0f;
    quad.y1 = 1.0f;
  }
  quad.uScale = uScale;
  quad.vScale = vScale;
  quad.depth = depth;
  // Brightness 1 gives 128, and the multiplication repeats it in all four bytes as 0x80808080.
  // Brightness has to stay below 2, since 256 masks to 0.
  const auto grey = static_cast<uint32_t>(brightness * kVertexGrey) & 0xFFu;
  quad.colour = grey * 0x01010101u;
  return quad;
}

// Seconds are the frame number over the rate: frame 300 at 30000 / 1001 is 10.01 s. The divisor
// cannot be zero here because OpenMovie refuses such a video.
float MovieTime() {
  const MovieState& state = State();
  if (state.video == platform::kNoVideo || state.info.frameRate == 0) return 0.0f;
  const float rate = static_cast<float>(state.info.frameRate) / static_cast<float>(state.info.frameRateDivisor);
  return static_cast<float>(platform::GetVideoFrame(state.video)) / rate;
}

bool OpenMovie(const char* name) {
  MovieState& state = State();
  MovieHost& host = GetMovieHost();
  const std::string path = FindMovieFile(name);
  if (path.empty()) return false;
  host.ClearSubtitles();
  const int32_t voice = host.VoiceLanguage();
  // A voice language outside the known range falls back to track 0.
  const uint32_t track = voice >= 0 && voice < kLanguageCount ? static_cast<uint32_t>(voice) : 0u;
  state.video = platform::OpenVideo(path.c_str(), track);
  if (state.video == platform::kNoVideo) return false;
  state.info = platform::GetVideoInfo(state.video);
  bool hasTrack = false;
  for (uint32_t i = 0; i < state.info.trackCount && i < platform::VideoInfo::kMaxTracks; ++i)
    hasTrack = hasTrack || state.info.trackIds[i] == track;
  // The track ids are known only once the video is open, so a missing voice track means closing it
  // and opening it again with track 0.
  if (!hasTrack) {
    platform::CloseVideo(state.video);
    state.video = platform::OpenVideo(path.c_str(), 0);
    if (state.video == platform::kNoVideo) return false;
    state.info = platform::GetVideoInfo(state.video);
  }
  // These values are divisors, below and in MovieTime, so a video with a zero in any of them is
  // closed and refused.
  if (state.info.width == 0 || state.info.height == 0 || state.info.frameRateDivisor == 0) {
    platform::CloseVideo(state.video);
    state.video = platform::kNoVideo;
    return false;
  }
  state.movieAspect = static_cast<float>(state.info.width) / static_cast<float>(state.info.height);
  // Preset to the movie's size, so a host that leaves them untouched gets a scale of 1.
  uint32_t textureWidth = state.info.width, textureHeight = state.info.height;
  state.hasTexture = host.CreateMovieTexture(state.info.width, state.info.height, &textureWidth, &textureHeight);
  // The texture may be larger than the movie: 1280 pixels in a 2048 texture give a uScale of
  // 0.625, which keeps the unused part off the quad.
  state.uScale = textureWidth != 0 ? static_cast<float>(state.info.width) / static_cast<float>(textureWidth) : 1.0f;
  state.vScale = textureHeight != 0 ? static_cast<float>(state.info.height) / static_cast<float>(textureHeight) : 1.0f;
  LoadMovieSubtitles(name);
  return true;
}

bool StartMovie(const char* name, bool loop) {
  MovieState& state = State();
  // Must come before the resets, because CloseMovie still needs the old movie's skipConfirmed to
  // decide on the fade back.
  if (state.video != platform::kNoVideo) CloseMovie();
  state.stopRequested = false;
  state.skipConfirmed = false;
  state.loop = loop;
  state.paused = false;
  state.volume = 1.0f;
  if (!OpenMovie(name)) return false;
  GetMovieHost().SetMoviePlaying(true);
  state.skip = MovieSkip{};
  // Sized for the pitch DecodeMovieFrame uses: 1280 x 720 takes 3,686,400 bytes. The cast makes
  // the product size_t from the start.
  state.frameBuffer.assign(static_cast<size_t>(state.info.width) * state.info.height * kBytesPerPixel, 0);
  return true;
}

bool UpdateMovie() {
  MovieState& state = State();
  if (state.video == platform::kNoVideo) return false;
  // Tested before decoding, so the last frame has had its turn on screen. A looping movie skips
  // this test and ends only by a stop or a close.
  if (!state.loop && platform::GetVideoFrame(state.video) == state.info.frameCount) {
    CloseMovie();
    return false;
  }
  if (state.stopRequested) {
    CloseMovie();
    return false;
  }
  const bool paused = ReadSkipInput();
  // The video is told only of changes. The new value must be stored before DecodeMovieFrame, which
  // reads it, so that a pause holds the picture in the same update.
  if (paused != state.paused) {
    platform::PauseVideo(state.video, paused);
    state.paused = paused;
  }
  DecodeMovieFrame();
  DrawMovieFrame(kFrameBrightness, kFrameDepth);
  return true;
}

void PlayMovieUntilDone() {
  while (UpdateMovie() && GetMovieHost().ServiceStep()) {
  }
}

// True means the movie was started, not that it ran to its last frame.
bool PlayMovie(const char* name, bool loop) {
  if (!StartMovie(name, loop)) return false;
  PlayMovieUntilDone();
  return true;
}

// Only raises a flag that the next UpdateMovie acts on. Raised with no movie open, it is cleared
// by the next StartMovie.
void RequestMovieStop() { State().stopRequested = true; }

// Can be called with nothing open: the texture and the video are released only if held, though the
// host is still notified and given an empty frame.
void CloseMovie() {
  MovieState& state = State();
  MovieHost& host = GetMovieHost();
  state.frameBuffer.clear();
  state.frameBuffer.shrink_to_fit();
  if (state.hasTexture) host.ReleaseMovieTexture();
  state.hasTexture = false;
  if (state.video != platform::kNoVideo) platform::CloseVideo(state.video);
  state.video = platform::kNoVideo;
  state.subtitles.reset();
  host.ClearSubtitles();
  host.SetMoviePlaying(false);
  // Only a confirmed skip has faded the screen out, so only then is it brought back.
  if (state.skipConfirmed) host.FadeScreen(0.0f, kFadeBackFrames);
  state.skippable = true;
  state.pumpStreaming = false;
  host.DrawMovieFrame(nullptr);
}

bool IsMoviePlaying() { return State().video != platform::kNoVideo; }

void SetMovieSkipConfirmation(bool skippable) { State().skippable = skippable; }
void SetMovieAnyPadSkip(bool anyPadSkips) { State().anyPadSkips = anyPadSkips; }
void SetMovieStreamingPump(bool pumpStreaming) { State().pumpStreaming = pumpStreaming; }

// The movie's own volume is multiplied by the user's setting: 0.5 x 0.8 x 32768 is passed on as
// 13107. Without an open video the value is just stored, and StartMovie resets it to 1.
void SetMovieVolume(float volume) {
  MovieState& state = State();
  state.volume = volume;
  if (state.video == platform::kNoVideo) return;
  const float scaled = volume * GetMovieHost().MovieVolumeSetting() * static_cast<float>(kFullTrackVolume);
  platform::SetVideoVolume(state.video, 0, static_cast<int32_t>(scaled));
}

MoviePlayback& GetMoviePlayback() {
  static PlayerPlayback playback;
  return playback;
}

}  // namespace zyn

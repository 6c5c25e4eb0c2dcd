#pragma once
// The full-screen movie player: one movie at a time, opened from "movies\<name>.bik" (the
// Japanese folder for Japanese voice, the narrow-screen cut first on a narrow screen) with the
// voice language's sound track, one frame decoded and drawn letter- or pillar-boxed per
// update, its subtitles fed to the subtitle queue by the movie's time, and the two-press skip.
// Menus queue movies (MovieQueue); the main loop plays the queue; the loading sequence and the
// play-movie node start and step one themselves. Game thread only.
//
//   zyn::SetMovieSkipConfirmation(true);            // before starting
//   if (zyn::StartMovie("intro", false)) while (zyn::UpdateMovie()) service the shell;
//   zyn::PlayMovie("credits", false);              // start and play to the end
//   zyn::RequestMovieStop();                       // from a menu: ends at the next update

#include <cstdint>
#include <string>

#include "engine/cinematic/MovieHost.h"
#include "engine/cinematic/MovieQueue.h"

namespace zyn {

/// The narrow-screen cut is tried first at or below this "AspectRatio" setting.
inline constexpr int32_t kNarrowAspectSetting = 13333;

/// Clears the stop request and the skip confirmation and opens the movie; on success tells
/// the menus a movie plays, restarts the skip (lockout on) and takes the frame buffer.
bool StartMovie(const char* name, bool loop);
/// Finds and opens the file with the voice language's sound track (track 0 when the file
/// lacks it), makes the texture and loads the subtitles; false when missing or unreadable.
bool OpenMovie(const char* name);
/// One step: closes at the last frame (unless looping) or on a stop request; reads the skip;
/// pauses or resumes; decodes and draws a frame. False once the movie has closed.
bool UpdateMovie();
/// UpdateMovie while it answers true and the shell's service step lets the game go on.
void PlayMovieUntilDone();
/// StartMovie, then PlayMovieUntilDone; false when the movie could not start.
bool PlayMovie(const char* name, bool loop);
void RequestMovieStop();
/// Frees the movie, clears the subtitles, tells the menus it ended, fades back after a
/// confirmed skip, restores the settings and draws one empty frame.
void CloseMovie();
bool IsMoviePlaying();
void SetMovieSkipConfirmation(bool skippable);
void SetMovieAnyPadSkip(bool anyPadSkips);
void SetMovieStreamingPump(bool pumpStreaming);
/// The movie's own volume, scaled by the movie volume setting.
void SetMovieVolume(float volume);

/// The path of the movie file to open, empty when none is present (or the name would leave
/// the movie folder).
std::string FindMovieFile(const char* name);
/// The quad of a movie of `movieAspect` on a screen of `screenAspect`: letter-boxed when
/// wider, pillar-boxed when narrower.
MovieQuad MovieFrameQuad(float movieAspect, float screenAspect, float uScale, float vScale, float brightness,
                         float depth);
/// The playing movie's time in seconds: its current frame over its frame rate; 0 when none.
float MovieTime();

/// Plays the game's queue through this player.
MoviePlayback& GetMoviePlayback();

}  // namespace zyn

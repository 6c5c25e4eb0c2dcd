#pragma once
// The game's answers to the movie player: the text language, the display's aspect ratio, the
// sound's subtitle queue, the screen fade and the shell's service step. What the game does not
// keep for movies yet (voice language, profile subtitles, input, prompts, the movie texture)
// stays as the least host gives it.
//
//   zyn::InstallGameMovieHost();   // the game's start, once

namespace zyn {

void InstallGameMovieHost();

}  // namespace zyn

#pragma once
// The one unlockable movie waiting to be played: scripts queue a movie file name and the
// movie player takes it from here. A second name while one waits is refused.
//
//   if (zyn::QueueUnlockableMovie("credits.bik")) ...
//   const char* next = zyn::PendingUnlockableMovie();   // "" while none waits

#include <cstdint>

namespace zyn {

/// Room for the name with its terminator: names of this many characters or more are refused.
inline constexpr uint32_t kUnlockableMovieNameSize = 128;

/// Keeps the name as the pending movie; false (nothing kept) while one waits, for a null or
/// empty name, or for a name too long to keep.
bool QueueUnlockableMovie(const char* name);
/// The pending movie's name, "" while none waits.
const char* PendingUnlockableMovie();
/// Forgets the pending movie.
void ClearUnlockableMovie();

}  // namespace zyn

/*
 * One fixed buffer is the whole queue: an empty first character means nothing waits, so clearing
 * writes just that byte.
 */
#include "game/shell/data/UnlockableMovieQueue.h"

#include <cstring>

namespace zyn {
namespace {

char gPendingMovie[kUnlockableMovieNameSize] = {};

}  // namespace

bool QueueUnlockableMovie(const char* name) {
  if (gPendingMovie[0] != '\0' || name == nullptr || name[0] == '\0') return false;
  // The scan stops at 128 characters: a name of 127 fits with its terminator, one of 128 is
  // refused.
  const size_t length = strnlen(name, kUnlockableMovieNameSize);
  if (length >= kUnlockableMovieNameSize) return false;
  memcpy(gPendingMovie, name, length + 1);
  return true;
}

const char* PendingUnlockableMovie() { return gPendingMovie; }

void ClearUnlockableMovie() { gPendingMovie[0] = '\0'; }

}  // namespace zyn

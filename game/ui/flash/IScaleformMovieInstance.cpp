/*
 * Lists an instance with its movie from construction to destruction, so the movie must outlive it,
 * and builds the bounded paths for calls into movies.
 */
#include "game/ui/flash/IScaleformMovieInstance.h"

#include <cstring>

#include "game/ui/flash/ScaleformMovie.h"

namespace zyn {

IScaleformMovieInstance::IScaleformMovieInstance(ScaleformMovie* movie, uint32_t id)
    : movie_(movie), record_(&movie->Record()), id_(id) {
  movie_->AddInstance(this);
}

IScaleformMovieInstance::~IScaleformMovieInstance() { movie_->RemoveInstance(this); }

const char* JoinScaleformPath(char (&out)[IScaleformMovieInstance::kMaxJoinedPath + 1], const char* prefix,
                              const char* path) {
  if (prefix == nullptr) prefix = "";
  if (path == nullptr) path = "";
  if (path[0] == '~') ++path;
  size_t length = 0;
  // Prefix "_root.a." and path "~b" give "_root.a.b"; characters beyond the limit are dropped,
  // leaving room for the terminator.
  for (const char* part : {prefix, path})
    for (const char* c = part; *c != '\0' && length < IScaleformMovieInstance::kMaxJoinedPath; ++c) out[length++] = *c;
  out[length] = '\0';
  return out;
}

}  // namespace zyn

/*
 * Creates the movie host slot on first use, around the least host.
 */
#include "engine/cinematic/MovieHost.h"

namespace zyn {

ServiceSlot<MovieHost>& MovieHostSlot() {
  static LeastMovieHost least;
  static ServiceSlot<MovieHost> slot(least);
  return slot;
}

}  // namespace zyn

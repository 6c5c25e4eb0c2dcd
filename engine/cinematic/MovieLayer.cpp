#include "engine/cinematic/MovieLayer.h"

namespace zyn {

namespace {
MovieLayer* g_movieLayer = nullptr;
}

void MovieLayer::Create() {
  static MovieLayer layer;
  if (g_movieLayer == nullptr) g_movieLayer = &layer;
}

MovieLayer* GetMovieLayer() { return g_movieLayer; }
void SetMovieLayer(MovieLayer* layer) { g_movieLayer = layer; }

}  // namespace zyn

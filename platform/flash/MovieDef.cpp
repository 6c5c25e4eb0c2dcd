/*
 * Builds views over a loaded movie's shared data and converts its stage rectangle from twips to
 * pixels.
 */
#include "platform/flash/MovieDef.h"

#include <utility>

#include "platform/flash/MovieView.h"

namespace flashkit {

MovieDef::MovieDef(const char* url, MovieData data, Translator* translator, RenderConfig* renderConfig)
    : url_(url), data_(std::move(data)), translator_(translator), renderConfig_(renderConfig) {}

MovieView* MovieDef::CreateInstance(const MemoryParams& params, bool initFirstFrame) {
  MovieView* view = new MovieView(this, params);
  // A new view stands at frame 0, so this advance only enters frame 1; no time needs to pass.
  if (initFirstFrame) view->Advance(0.0f, 0);
  return view;
}

RectF MovieDef::GetFrameRect() const {
  // 20 twips make a pixel: an xMax of 12800 gives 640.
  return {static_cast<float>(data_.xMin) / 20.0f, static_cast<float>(data_.yMin) / 20.0f,
          static_cast<float>(data_.xMax) / 20.0f, static_cast<float>(data_.yMax) / 20.0f};
}

}  // namespace flashkit

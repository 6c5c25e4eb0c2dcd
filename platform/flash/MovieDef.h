#pragma once
// A loaded movie: what its file holds, shared by every view made from it, and the states
// installed on it (image loader, log). Made by the loader; counted.
//
//   flashkit::MovieView* view = def->CreateInstance(params, false);   // caller owns it
//   float w = def->GetWidth();

#include <cstdint>
#include <string>

#include "platform/flash/KitInterfaces.h"
#include "platform/flash/KitObject.h"
#include "platform/flash/MovieData.h"

namespace flashkit {

class MovieView;
class Loader;

/// The memory a view is given; kept as given (the stand-in draws from the kit heap).
struct MemoryParams {
  uint32_t flags = 0;
  size_t minAlign = 16;
  size_t granularity = 8192;
  size_t reserve = 8192;
  size_t threshold = ~size_t{0};
  size_t limit = 0;
  uint32_t heapId = 0;
  uint32_t arena = 0;
  float heapLimitMultiplier = 0.25f;
  uint32_t maxCollectionRoots = ~0u;
  uint32_t framesBetweenCollections = ~0u;
};

/// A rectangle in pixels.
struct RectF {
  float left, top, right, bottom;
};

class MovieDef final : public RefCounted {
 public:
  MovieDef(const char* url, MovieData data, Translator* translator, RenderConfig* renderConfig);

  /// A new view of this movie (the caller owns the reference); with initFirstFrame the first
  /// frame runs at once, else at the view's first advance.
  MovieView* CreateInstance(const MemoryParams& params, bool initFirstFrame);

  float GetWidth() const { return static_cast<float>(data_.xMax - data_.xMin) / 20.0f; }
  float GetHeight() const { return static_cast<float>(data_.yMax - data_.yMin) / 20.0f; }
  uint32_t GetFrameCount() const { return data_.frameCount; }
  float GetFrameRate() const { return data_.frameRate; }
  RectF GetFrameRect() const;
  const char* GetFileURL() const { return url_.c_str(); }
  const MovieData& Data() const { return data_; }

  void SetImageLoader(ImageLoader* loader) { imageLoader_ = loader; }
  ImageLoader* GetImageLoader() const { return imageLoader_.Get(); }
  void SetLog(Log* log) { log_ = log; }
  Log* GetLog() const { return log_.Get(); }
  Translator* GetTranslator() const { return translator_.Get(); }
  RenderConfig* GetRenderConfig() const { return renderConfig_.Get(); }

 private:
  std::string url_;
  MovieData data_;
  Ptr<Translator> translator_;
  Ptr<RenderConfig> renderConfig_;
  Ptr<ImageLoader> imageLoader_;
  Ptr<Log> log_;
};

}  // namespace flashkit

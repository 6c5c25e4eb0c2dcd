#pragma once
// What a HUD element asks of the movie it keeps in step: calls by path and its display objects
// by path. The menu manager hands over its movie instance; tests hand over a kit view.
//
//   HudInstanceMovie movie(reticleInstance);
//   reticle.Bind(&movie);

#include <cstdint>

#include "game/ui/flash/IScaleformMovieInstance.h"
#include "platform/flash/KitValue.h"

namespace zyn {

class HudElementMovie {
 public:
  virtual ~HudElementMovie() = default;
  virtual void Invoke(const char* path, const flashkit::Value* args, uint32_t count) = 0;
  /// The value at the path (undefined when the movie has none).
  virtual void Find(const char* path, flashkit::Value* out) = 0;
};

/// A HUD element's movie over a running movie instance.
class HudInstanceMovie final : public HudElementMovie {
 public:
  explicit HudInstanceMovie(IScaleformMovieInstance* instance)
      : instance_(instance), id_(instance != nullptr ? instance->Id() : 0) {}
  /// The live id the instance had (0 for none), kept so it reads safely after the movie went.
  uint32_t Id() const { return id_; }
  void Invoke(const char* path, const flashkit::Value* args, uint32_t count) override {
    instance_->Invoke(path, nullptr, args, count, "");
  }
  void Find(const char* path, flashkit::Value* out) override {
    if (!instance_->GetVariable(out, path, "")) out->SetUndefined();
  }

 private:
  IScaleformMovieInstance* instance_;
  uint32_t id_;
};

}  // namespace zyn

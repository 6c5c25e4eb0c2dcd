#pragma once
// A HUD element's movie over a kit view loaded from a movie body, with the writes it received.

#include <string>
#include <vector>

#include "game/ui/hud/HudElementMovie.h"
#include "platform/flash/Loader.h"
#include "platform/flash/MovieView.h"
#include "tests/platform/flash/KitFixtures.h"

namespace zyntest {

class HudKitMovie final : public zyn::HudElementMovie {
 public:
  HudKitMovie(const char* body, uint16_t frames) {
    opener_->files["file://hud"] = flashtest::Movie(body, frames);
    def_ = flashkit::Ptr<flashkit::MovieDef>::Adopt(loader_->CreateMovie("file://hud", 0));
    view_ = flashkit::Ptr<flashkit::MovieView>::Adopt(def_->CreateInstance(flashkit::MemoryParams{}, false));
    view_->ClearCallLog();
  }
  void Invoke(const char* path, const flashkit::Value* args, uint32_t count) override {
    view_->Invoke(path, nullptr, args, count);
  }
  void Find(const char* path, flashkit::Value* out) override {
    if (!view_->GetVariable(out, path)) out->SetUndefined();
  }

  flashkit::MovieView& View() { return *view_; }
  /// The paths of the calls and member writes since the last look, and forgets them.
  std::vector<std::string> TakeWrites() {
    std::vector<std::string> paths;
    for (const flashkit::CallRecord& record : view_->GetCallLog())
      if (record.kind == flashkit::CallRecord::kInvoke || record.kind == flashkit::CallRecord::kSetVariable)
        paths.emplace_back(record.path);
    view_->ClearCallLog();
    return paths;
  }
  double Number(const char* path) {
    flashkit::Value out;
    view_->GetVariable(&out, path);
    return out.GetNumber();
  }

 private:
  flashkit::Ptr<flashtest::MapOpener> opener_ = flashkit::Ptr<flashtest::MapOpener>::Adopt(new flashtest::MapOpener);
  flashkit::Ptr<flashkit::Loader> loader_ =
      flashkit::Ptr<flashkit::Loader>::Adopt(new flashkit::Loader(opener_.Get()));
  flashkit::Ptr<flashkit::MovieDef> def_;
  flashkit::Ptr<flashkit::MovieView> view_;
};

}  // namespace zyntest

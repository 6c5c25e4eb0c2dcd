// The Flash movie path from untrusted bytes. The first byte picks the reader:
//   0: a movie data resource read and checked, then its movie opened through a memory file and
//      loaded by the kit (header, zlib, body), a view made, advanced, called and displayed;
//   1: a movie resource record checked against the input as its section;
//   2: a font configuration checked the same way.
// Records' words with the top bit set become addresses inside (or just past) the input, as
// relocations would make them. No crash, no hang, no access outside the input may follow.
#include <cstddef>
#include <cstdint>

#include "fuzz/LowBlock.h"
#include "game/ui/flash/GMemoryFile.h"
#include "game/ui/flash/ScaleformRecordChecks.h"
#include "platform/flash/Loader.h"
#include "platform/flash/MovieView.h"

namespace {

class OneFileOpener final : public flashkit::FileOpener {
 public:
  explicit OneFileOpener(const zyn::ScaleformMovieData& data) : data_(data) {}
  flashkit::File* OpenFile(const char* url) override {
    return new zyn::GMemoryFile(url, data_.movie, static_cast<int32_t>(data_.movieLength));
  }

 private:
  const zyn::ScaleformMovieData& data_;
};

class NoteCalls final : public flashkit::ExternalInterface {
 public:
  void Callback(flashkit::MovieView* view, const char*, const flashkit::Value* args, uint32_t count) override {
    if (count > 0) view->SetExternalInterfaceRetVal(args[0]);
  }
};

void LoadMovie(const uint8_t* bytes, size_t size) {
  zyn::ScaleformMovieData data;
  if (!zyn::ReadScaleformMovieData(bytes, static_cast<uint32_t>(size), &data)) return;
  flashkit::Ptr<OneFileOpener> opener = flashkit::Ptr<OneFileOpener>::Adopt(new OneFileOpener(data));
  flashkit::Ptr<flashkit::Loader> loader = flashkit::Ptr<flashkit::Loader>::Adopt(new flashkit::Loader(opener.Get()));
  flashkit::Ptr<flashkit::MovieDef> def = flashkit::Ptr<flashkit::MovieDef>::Adopt(loader->CreateMovie("file://fuzz", 0));
  if (!def) return;
  flashkit::Ptr<flashkit::MovieView> view = flashkit::Ptr<flashkit::MovieView>::Adopt(def->CreateInstance({}, true));
  view->SetExternalInterface(flashkit::Ptr<NoteCalls>::Adopt(new NoteCalls).Get());
  for (int frame = 0; frame < 8; ++frame) view->Advance(1.0f / 30.0f, 0);
  flashkit::Value result;
  const flashkit::MovieData& movie = def->Data();
  for (const flashkit::MovieFunction& function : movie.functions) view->Invoke(function.path.c_str(), &result, &result, 1);
  for (const flashkit::MovieLabel& label : movie.labels) view->GotoFrame("_root", label.name.c_str(), 0, true);
  for (const flashkit::MovieHitArea& hit : movie.hitAreas) {
    view->HandleEvent({flashkit::MouseEvent::kMove, hit.x0, hit.y0, 0, 0, 0});
    view->HandleEvent({flashkit::MouseEvent::kDown, hit.x0, hit.y0, 0, 1, 0});
  }
  for (const std::string& clip : movie.clips) {
    flashkit::Value value;
    view->GetVariable(&value, clip.c_str());
    value.SetMember("_visible", flashkit::Value(false));
    value.GotoAndPlay(1u);
  }
  view->Display();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t which = data[0] % 3;
  ++data;
  --size;
  fuzz::LowBlock block(data, size);
  if (which == 0) {
    LoadMovie(block.get(), size);
    return 0;
  }
  block.RelocateMarkedWords(size);
  if (which == 1 && size >= sizeof(zyn::ScaleformMovieDesc)) {
    zyn::ScaleformMovieDescInside(*reinterpret_cast<const zyn::ScaleformMovieDesc*>(block.get()), block.get(),
                                  static_cast<uint32_t>(size));
  } else if (which == 2 && size >= sizeof(zyn::ScaleformFontConfiguration)) {
    zyn::ScaleformFontConfigurationInside(*reinterpret_cast<const zyn::ScaleformFontConfiguration*>(block.get()),
                                          block.get(), static_cast<uint32_t>(size));
  }
  return 0;
}

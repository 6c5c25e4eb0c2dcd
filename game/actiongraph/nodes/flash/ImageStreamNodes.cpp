// The nodes that stream images into Flash movies: an image description kept and sent as a word,
// its file loaded into a movie's clip and let go, a file read ahead of its use, and the load
// and reset calls a movie is given by texture id.
//
//   502 Scaleform_ImageResourceID
//   509 ImageStreamNode
//   510 Scaleform_ImageStreamPreloadResource
//   511 Scaleform_ImageStreamLoadIntoMovie
//
// Each holds at most one file request. A completion that arrives after its node has gone finds
// no node and does nothing.

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "engine/resource/ResolveLoader.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/ImageDescriptions.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiImageTextures.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "platform/flash/KitValue.h"

namespace zyn::nodes {
namespace {

/// "_root.ResetImage" with the clip path: the movie lets the clip's image go.
void ResetImage(IScaleformMovieInstance& movie, const char* clipPath) {
  const flashkit::Value clip(clipPath);
  movie.Invoke("_root.ResetImage", nullptr, &clip, 1, "");
}

/// Asks the menus to load the image into the movie ("_root.loadImage" on arrival) and gives the
/// caller its own use of the file, or null when nothing was asked for ("null") or the file,
/// delivered at once to a movie that had gone, has gone too.
ResolveObject* LoadImageIntoMovie(IScaleformMovieInstance* movie, const MenuManagerImpl::ImageResourceRecord& record) {
  char path[MenuManagerImpl::kImagePathSize];
  if (!ImageFileExists(path, sizeof path, record.name) || !GetMenuManagerImpl().RequestImageResource(movie, record))
    return nullptr;
  ResolveObject* file = FindResolveObject(path);
  return ResolveAddUse(&file);
}

/// Drops the image's texture from the Flash textures, when it has one.
void ReleaseImageTexture(uint32_t dtpId) {
  if (const uint32_t texture = ImageTextureId(dtpId); texture != UiImageTextures::kNoTexture)
    GetUiImageTextures().ReleaseFlashTexture(texture);
}

}  // namespace

class Scaleform_ImageResourceID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = sizeof(ImageDescription);

  Scaleform_ImageResourceID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1) {
    std::memcpy(&image_, data, sizeof image_);
    // Texts the record points at outside the graph's block are no texts.
    if (DataText(graph, data, offsetof(ImageDescription, name))[0] == '\0') image_.name = nullptr;
    if (DataText(graph, data, offsetof(ImageDescription, clipPath))[0] == '\0') image_.clipPath = nullptr;
    AddImageDescription(&image_);
  }
  ~Scaleform_ImageResourceID() override { RemoveImageDescription(&image_); }
  Scaleform_ImageResourceID(const Scaleform_ImageResourceID&) = delete;
  Scaleform_ImageResourceID& operator=(const Scaleform_ImageResourceID&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) SendUnsigned(*this, 0, Ptr32<const ImageDescription>(&image_).Word());
  }

 private:
  ImageDescription image_;
};

class ImageStreamNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  enum Input : uint32_t { kMovie = 0, kLoad = 1, kUnload = 2, kImage = 3, kClipPath = 4 };
  enum Output : uint32_t { kLoadRequested = 0, kUnloaded = 1 };

  ImageStreamNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 5, 2) {
    BindUnsignedInput(kMovie, &movie_, Read<uint32_t>(data, 0));
    BindSignalInput(kLoad);
    BindSignalInput(kUnload);
    BindUnsignedInput(kImage, &image_, Read<uint32_t>(data, 4));
    BindStringInput(kClipPath, &clipPath_, DataText(graph, data, 8));
  }
  ~ImageStreamNode() override { ResolveRelease(&request_); }
  ImageStreamNode(const ImageStreamNode&) = delete;
  ImageStreamNode& operator=(const ImageStreamNode&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const ImageDescription* image = FindImageDescription(image_);
    if (Written(*this, kUnload)) {
      if (IScaleformMovieInstance* movie = LiveMovie(movie_)) ResetImage(*movie, InputText(clipPath_));
      else movie_ = kNoMovie;
      if (image != nullptr) ReleaseImageTexture(image->dtpId);
      if (request_ != nullptr) {
        ResolveRelease(&request_);
        request_ = nullptr;
        Signal(*this, kUnloaded);
      }
    }
    if (Written(*this, kLoad) && image != nullptr && image->name.Get() != nullptr && movie_ != kNoMovie) {
      MenuManagerImpl::ImageResourceRecord record{};
      std::snprintf(record.name, sizeof record.name, "%s", image->name.Get());
      for (int i = 0; i < 4; ++i) record.numbers[i] = static_cast<float>(image->numbers[i]);
      // A request still held is let go: the node holds one.
      ResolveRelease(&request_);
      request_ = LoadImageIntoMovie(LiveMovie(movie_), record);
      Signal(*this, kLoadRequested);
    }
  }

 private:
  uint32_t movie_ = kNoMovie;
  uint32_t image_ = 0;
  AGRCString* clipPath_ = nullptr;
  ResolveObject* request_ = nullptr;
};

class Scaleform_ImageStreamPreloadResource final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Input : uint32_t { kPreload = 0, kRelease = 1 };
  enum Output : uint32_t { kLoaded = 0, kTexture = 1, kReleased = 2 };

  Scaleform_ImageStreamPreloadResource(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3), dtpId_(Read<uint32_t>(data, 0)), name_(DataText(graph, data, 4)) {
    BindSignalInput(kPreload);
    BindSignalInput(kRelease);
    ticket_ = ++LastTicket();
    Waiting()[ticket_] = this;
  }
  // The file stays read after the node: only a release lets it go.
  ~Scaleform_ImageStreamPreloadResource() override { Waiting().erase(ticket_); }
  Scaleform_ImageStreamPreloadResource(const Scaleform_ImageStreamPreloadResource&) = delete;
  Scaleform_ImageStreamPreloadResource& operator=(const Scaleform_ImageStreamPreloadResource&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, kPreload)) Preload();
    if (Written(*this, kRelease)) {
      ReleaseImageTexture(dtpId_);
      if (request_ != nullptr) {
        ResolveRelease(&request_);
        request_ = nullptr;
        Signal(*this, kReleased);
      }
    }
  }

 private:
  /// The nodes by ticket, so a completion finds its node only while it lives.
  static std::unordered_map<uint32_t, Scaleform_ImageStreamPreloadResource*>& Waiting() {
    static std::unordered_map<uint32_t, Scaleform_ImageStreamPreloadResource*> waiting;
    return waiting;
  }
  static uint32_t& LastTicket() {
    static uint32_t last = 0;
    return last;
  }
  static void OnLoaded(void*, uintptr_t ticket, uintptr_t, ResolveObject*) {
    auto found = Waiting().find(static_cast<uint32_t>(ticket));
    if (found != Waiting().end()) found->second->SendLoaded();
  }

  void Preload() {
    if (request_ != nullptr && IsResolveLoaded(request_)) {
      SendLoaded();
      return;
    }
    if (request_ != nullptr) return;  // on its way: the completion tells
    char path[MenuManagerImpl::kImagePathSize];
    if (!ImageFileExists(path, sizeof path, name_)) return;
    request_ = ResolveLoad(ResolveRequest{.path = path, .callback = &OnLoaded, .user1 = ticket_, .addCallback = true});
  }
  void SendLoaded() {
    SendUnsigned(*this, kTexture, ImageTextureId(dtpId_));
    Signal(*this, kLoaded);
  }

  uint32_t dtpId_;
  const char* name_;
  uint32_t ticket_ = 0;
  ResolveObject* request_ = nullptr;
};

class Scaleform_ImageStreamLoadIntoMovie final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  enum Input : uint32_t { kMovie = 0, kTexture = 1, kLoad = 2, kReset = 3 };
  enum Output : uint32_t { kLoadSent = 0, kResetSent = 1 };
  static constexpr uint32_t kNumberCount = 4;

  Scaleform_ImageStreamLoadIntoMovie(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2), clipName_(DataText(graph, data, 16)) {
    for (uint32_t i = 0; i < kNumberCount; ++i) numbers_[i] = Read<int32_t>(data, 4 * i);
    BindUnsignedInput(kMovie, &input_, Read<uint32_t>(data, 20));
    movie_ = input_;
    BindUnsignedInput(kTexture, &texture_, Read<uint32_t>(data, 24));
    BindSignalInput(kLoad);
    BindSignalInput(kReset);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (LiveMovie(movie_) == nullptr) movie_ = input_ = kNoMovie;
    // A load in the same activation as a new movie still goes to the movie before it.
    if (IScaleformMovieInstance* movie = Written(*this, kLoad) ? LiveMovie(movie_) : nullptr) {
      flashkit::Value args[2 + kNumberCount];
      args[0].SetNumber(texture_);
      for (uint32_t i = 0; i < kNumberCount; ++i) args[1 + i].SetNumber(numbers_[i]);
      args[1 + kNumberCount].SetString(clipName_);
      movie->Invoke("_root.loadImage", nullptr, args, 2 + kNumberCount, "");
      Signal(*this, kLoadSent);
    }
    if (Written(*this, kMovie)) movie_ = input_;
    if (IScaleformMovieInstance* movie = Written(*this, kReset) ? LiveMovie(movie_) : nullptr) {
      ResetImage(*movie, clipName_);
      Signal(*this, kResetSent);
    }
  }

 private:
  const char* clipName_;
  int32_t numbers_[kNumberCount] = {};
  uint32_t input_ = kNoMovie;  ///< the port's value
  uint32_t movie_ = kNoMovie;  ///< the current movie, which follows the port after a load
  uint32_t texture_ = 0;
};

namespace {

const int32_t kImageStreamRegistered[] = {
    Add<Scaleform_ImageResourceID>(502),
    Add<ImageStreamNode>(509),
    Add<Scaleform_ImageStreamPreloadResource>(510),
    Add<Scaleform_ImageStreamLoadIntoMovie>(511),
};

}  // namespace

}  // namespace zyn::nodes

// The node that creates a Flash movie from the movie description its record starts with, places
// it in the world, before the camera or on the player, shows and hides it and destroys it.
//
//   491 ScaleformMovieNode
//
// The node owns the movie it created until it is told to destroy it or is destroyed itself;
// the handle it sends is the movie's id, so a movie someone else closed reads as none.

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/player/Player.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieDesc.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformRecordChecks.h"

namespace zyn::nodes {

class ScaleformMovieNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 484;
  enum Input : uint32_t {
    kCreate = 0, kDestroy = 1, kShow = 2, kHide = 3, kPlayerFilter = 4, kAttachOverride = 5,
    kFirstPosition = 6, kOffset = 7, kFirstRotation = 8, kSecondPosition = 9, kSecondRotation = 10,
    kThirdPosition = 11, kThirdRotation = 12, kReapply = 13,
  };
  enum Output : uint32_t { kHandle = 0, kShown = 1 };
  /// The placement vectors in port order (inputs 6 to 12).
  enum Vector : uint32_t { kVectorFirstPosition, kVectorOffset, kVectorFirstRotation, kVectorSecondPosition,
                           kVectorSecondRotation, kVectorThirdPosition, kVectorThirdRotation, kVectorCount };
  static constexpr uint32_t kVectorOffsets[kVectorCount] = {104, 116, 132, 148, 160, 172, 184};
  static constexpr uint32_t kFirstInputDefault = 392;
  static constexpr uint32_t kVectorBytes = 12;
  static constexpr uint32_t kInputCount = 14;

  ScaleformMovieNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, kInputCount, 2),
        worldAttach_(Flag(data, 92)),
        fixedOrientation_(Flag(data, 93)),
        noMarker_(Flag(data, 94)),
        detached_(Flag(data, 95)),
        marker_(Read<uint32_t>(data, 96)),
        faceCamera_(Flag(data, 220)),
        faceCameraOnce_(Flag(data, 221)),
        cameraSpace_(Flag(data, 222)),
        attachId_(Read<uint32_t>(data, 372)) {
    // The description goes to the Flash manager whole: it must lie, with what it points at, in
    // the graph's block, which the manager is shown while it reads it.
    const GraphDataBlock& block = graph.blockUnderConstruction;
    const uint64_t blockBytes = static_cast<uint64_t>(block.end - block.begin);
    if (block.HoldsRecord(data, sizeof(ScaleformMovieDesc)) && blockBytes <= UINT32_MAX &&
        ScaleformMovieDescInside(*reinterpret_cast<const ScaleformMovieDesc*>(data), block.begin,
                                 static_cast<uint32_t>(blockBytes))) {
      description_ = reinterpret_cast<const ScaleformMovieDesc*>(data);
      block_ = block;
    }
    for (uint32_t i = 0; i < 3; ++i) cameraPosition_[i] = Read<float>(data, 224 + 4 * i);
    for (uint32_t v = 0; v < kVectorCount; ++v)
      for (uint32_t i = 0; i < 3; ++i) initial_[v][i] = Read<float>(data, kVectorOffsets[v] + 4 * i);
    ResetPlacementVectors();
    BindSignalInput(kCreate);
    BindSignalInput(kDestroy);
    BindSignalInput(kShow);
    BindSignalInput(kHide);
    BindUnsignedInput(kPlayerFilter, &filter_.introId, Read<uint32_t>(data, 384));
    BindUnsignedInput(kAttachOverride, &attachOverride_, Read<uint32_t>(data, 388));
    for (uint32_t v = 0; v < kVectorCount; ++v) {
      const uint32_t at = kFirstInputDefault + kVectorBytes * v;
      const float x = Read<float>(data, at), y = Read<float>(data, at + 4), z = Read<float>(data, at + 8);
      if (IsRotation(v)) BindVectorInput(kFirstPosition + v, inputs_[v], x, y, z);
      else BindPositionInput(kFirstPosition + v, inputs_[v], x, y, z);
    }
    BindSignalInput(kReapply);
  }
  ~ScaleformMovieNode() override {
    if (created_) GetScaleformManager().CloseInstance(LiveMovie(movie_));
  }
  ScaleformMovieNode(const ScaleformMovieNode&) = delete;
  ScaleformMovieNode& operator=(const ScaleformMovieNode&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    // A new player filter is looked up afresh, also by a create of the same activation.
    if (Written(*this, kPlayerFilter)) filter_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    if (Written(*this, kCreate)) Create();
    if (Written(*this, kDestroy)) Destroy();
    if (Written(*this, kShow) || Written(*this, kHide)) ShowOrHide(Written(*this, kShow));
    for (uint32_t v = 0; v < kVectorCount; ++v)
      if (Written(*this, kFirstPosition + v)) std::memcpy(vectors_[v], inputs_[v], sizeof vectors_[v]);
    if (Written(*this, kReapply) && LiveMovie(movie_) != nullptr) Place();
  }

 private:
  static bool IsRotation(uint32_t v) {
    return v == kVectorFirstRotation || v == kVectorSecondRotation || v == kVectorThirdRotation;
  }
  void ResetPlacementVectors() { std::memcpy(vectors_, initial_, sizeof vectors_); }

  // A movie is made only for the player this machine controls, or for anyone without a filter.
  bool FilterAllows() {
    if (filter_.introId == 0) return true;
    const Instance* player = Resolve(*this, filter_);
    if (player == nullptr || (player->flags & Instance::kPlayerFlag) == 0) return false;
    const Player* owner = Player::Of(player);
    return owner != nullptr && owner->controlKind == Player::kControlLocal;
  }

  void Create() {
    if (!FilterAllows()) return;
    if (LiveMovie(movie_) == nullptr) {
      movie_ = kNoMovie;
      created_ = false;
      IScaleformMovieInstance* movie = MakeMovie();
      if (movie == nullptr) return;
      movie_ = movie->Id();
      created_ = true;
    }
    Place();
    SendUnsigned(*this, kHandle, movie_);
  }
  IScaleformMovieInstance* MakeMovie() const {
    if (description_ == nullptr) return nullptr;
    ScaleformManager& flash = GetScaleformManager();
    flash.AddRecordSection(block_.begin, static_cast<uint32_t>(block_.end - block_.begin));
    IScaleformMovieInstance* movie = flash.CreateMovie(description_);
    flash.RemoveRecordSection(block_.begin);
    return movie;
  }

  void Destroy() {
    IScaleformMovieInstance* movie = LiveMovie(movie_);
    if (movie == nullptr) return;
    GetScaleformManager().CloseInstance(movie);
    movie_ = kNoMovie;
    created_ = false;
    placedTurning_ = false;
    ResetPlacementVectors();
    SendUnsigned(*this, kHandle, kNoMovie);
  }

  // Only a player's own graph shows and hides its movie, and a movie that turns freely (placed
  // without a fixed orientation) keeps its show count.
  void ShowOrHide(bool show) {
    ScaleformMovieInstance* movie = PlaceableMovie(movie_);
    AGInstanceRef self;
    const Instance* owner = Resolve(*this, self);
    if (movie == nullptr || owner == nullptr || (owner->flags & Instance::kPlayerFlag) == 0 || placedTurning_) return;
    if (show && movie->ShowCount() < 1) {
      movie->SetShowCount(movie->ShowCount() + 1);
      Signal(*this, kShown);
    } else if (!show && movie->ShowCount() >= 1) {
      movie->SetShowCount(movie->ShowCount() - 1);
    }
  }

  // Before the camera and, when the record asks, in the world.
  void Place() {
    ScaleformMovieInstance* movie = PlaceableMovie(movie_);
    if (movie == nullptr) return;
    if (cameraSpace_) {
      MoviePlacement placement;
      std::memcpy(placement.positions[0], cameraPosition_, sizeof cameraPosition_);
      placement.cameraSpace = true;
      ApplyPlacement(*movie, placement);
      placedTurning_ = true;
    }
    if (worldAttach_ || fixedOrientation_ || noMarker_ || detached_) PlaceInWorld(*movie);
  }
  void PlaceInWorld(ScaleformMovieInstance& movie) {
    if (const Instance* attach = FindInstanceByIntroID(attachId_)) lastAttachId_ = attach->uniqueId;
    if (const Instance* attach = attachOverride_ != 0 ? FindInstanceByIntroID(attachOverride_) : nullptr)
      lastAttachId_ = attach->uniqueId;
    MoviePlacement placement;
    placement.attachId = lastAttachId_;
    placement.marker = noMarker_ || detached_ ? 0 : marker_;
    static constexpr Vector kPositions[3] = {kVectorFirstPosition, kVectorSecondPosition, kVectorThirdPosition};
    static constexpr Vector kRotations[3] = {kVectorFirstRotation, kVectorSecondRotation, kVectorThirdRotation};
    for (int i = 0; i < 3; ++i) {
      std::memcpy(placement.positions[i], vectors_[kPositions[i]], sizeof placement.positions[i]);
      std::memcpy(placement.rotations[i], vectors_[kRotations[i]], sizeof placement.rotations[i]);
    }
    placement.faceCamera = faceCamera_;
    placement.faceCameraOnce = faceCameraOnce_;
    placement.fixedOrientation = fixedOrientation_;
    placement.detached = detached_;
    ApplyPlacement(movie, placement);
    placedTurning_ = !fixedOrientation_;
  }

  bool worldAttach_, fixedOrientation_, noMarker_, detached_;
  uint32_t marker_;
  bool faceCamera_, faceCameraOnce_, cameraSpace_;
  uint32_t attachId_;
  const ScaleformMovieDesc* description_ = nullptr;
  GraphDataBlock block_;
  float cameraPosition_[3] = {};
  float initial_[kVectorCount][4] = {};  ///< the record's placement vectors, the fourth words 0
  float vectors_[kVectorCount][4] = {};
  float inputs_[kVectorCount][4] = {};
  AGInstanceRef filter_;
  uint32_t attachOverride_ = 0;
  uint32_t lastAttachId_ = 0;
  uint32_t movie_ = kNoMovie;
  bool created_ = false;
  bool placedTurning_ = false;  ///< last placed without a fixed orientation: show and hide are ignored
};

namespace {

const int32_t kScaleformMovieRegistered[] = {Add<ScaleformMovieNode>(491)};

}  // namespace

}  // namespace zyn::nodes

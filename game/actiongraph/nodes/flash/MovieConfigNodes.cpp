// The nodes that switch a movie's distance scaling and a player's whole HUD.
//
//   499 ScaleformMovieConfigNode   (a movie, by its handle, scales with its distance or not)
//   500 ScaleformHUDNode           (the player's HUD movies shown or hidden, the HUD held)

#include <utility>

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"

namespace zyn::nodes {

class ScaleformMovieConfigNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  enum Input : uint32_t { kMovie = 0, kDistanceScaling = 1 };

  ScaleformMovieConfigNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindUnsignedInput(kMovie, &movie_, Read<uint32_t>(data, 0));
    BindBoolInput(kDistanceScaling, &scaling_, Flag(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, kDistanceScaling)) return;
    IScaleformMovieInstance* movie = LiveMovie(movie_);
    if (movie == nullptr) return;
    movie->SetDistanceScaling(scaling_ != 0);
    SendBool(*this, 0, scaling_ != 0);
  }

 private:
  uint32_t movie_ = kNoMovie;
  uint8_t scaling_ = 0;
};

class ScaleformHUDNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  enum Input : uint32_t { kPlayer = 0, kHide = 1, kShow = 2, kLock = 3, kUnlock = 4 };

  ScaleformHUDNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 5, 0) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    for (uint32_t input = kHide; input <= kUnlock; ++input) BindSignalInput(input);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Instance* player = Resolve(*this, player_);
    if (player == nullptr) return;
    MenuManagerImpl& menus = GetMenuManagerImpl();
    const uint32_t id = player->uniqueId;
    if (Written(*this, kHide)) menus.SetHudVisible(id, false);
    if (Written(*this, kShow)) menus.SetHudVisible(id, true);
    // Held, the HUD stays hidden by both of its suppression flags until it is let go.
    for (const auto& [input, held] : {std::pair{kLock, true}, std::pair{kUnlock, false}}) {
      if (!Written(*this, input)) continue;
      menus.SetHudHiddenA(id, held);
      menus.SetHudHiddenB(id, held);
    }
  }

 private:
  AGInstanceRef player_;
};

namespace {

const int32_t kMovieConfigRegistered[] = {
    Add<ScaleformMovieConfigNode>(499),
    Add<ScaleformHUDNode>(500),
};

}  // namespace

}  // namespace zyn::nodes

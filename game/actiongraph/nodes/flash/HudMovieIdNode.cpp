// The node that gives the handle of one of a player's HUD movies, by the movie's code.
//
//   512 GetMovieID

#include <algorithm>
#include <iterator>

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"

namespace zyn::nodes {

// Answers a write to kGet with the id of the HUD movie that code_ names for the player on kPlayer.
// The code is fixed by the graph data, while the player can change at run time.
class GetMovieID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Input : uint32_t { kGet = 0, kPlayer = 1 };
  /// The codes that name a HUD movie a graph may reach.
  static constexpr int32_t kHudMovieCodes[] = {15, 16, 18, 19, 21, 22, 23, 24, 25, 29, 30, 31, 32, 35,
                                               36, 37, 38, 40, 49, 52, 53, 54, 84, 86, 89, 90, 95};

  GetMovieID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), code_(Read<int32_t>(data, 0)) {
    BindSignalInput(kGet);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // A newly written player id makes the cached handle stale. Dropping it before the kGet test
    // covers a player written on its own as well as one written together with kGet.
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, kGet)) return;
    const Instance* player = Resolve(*this, player_);
    // Without a player nothing is sent at all, whereas a code or movie that isn't found still
    // sends kNoMovie.
    if (player == nullptr || (player->flags & Instance::kPlayerFlag) == 0) return;
    // Code 17 is not in the list, for example, so it yields kNoMovie without the menu manager
    // being asked.
    const bool named = std::find(std::begin(kHudMovieCodes), std::end(kHudMovieCodes), code_) != std::end(kHudMovieCodes);
    const IScaleformMovieInstance* movie = named ? GetMenuManagerImpl().GetHudMovie(player->uniqueId, code_) : nullptr;
    SendUnsigned(*this, 0, movie != nullptr ? movie->Id() : kNoMovie);
  }

 private:
  int32_t code_;
  AGInstanceRef player_;
};

namespace {

const int32_t kHudMovieIdRegistered[] = {Add<GetMovieID>(512)};

}  // namespace

}  // namespace zyn::nodes

#pragma once
// The extras screens' objects by state id, for the state table the manager builds: the hub
// and its panel-less entries, the cinematics, credits, stream-layer demo and content store
// screens, the character scene viewer and the video player.
//
//   std::unique_ptr<zyn::UiMenuStateBase> state = zyn::CreateExtrasState(id, movie, clip);

#include <cstdint>
#include <memory>

namespace zyn {

class UiMenuStateBase;

/// The extras screen of the id; null for an id that is no extras screen.
std::unique_ptr<UiMenuStateBase> CreateExtrasState(int32_t id, int32_t movieNumber, const char* panelClip);

}  // namespace zyn

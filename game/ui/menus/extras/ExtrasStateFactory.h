#pragma once
// The extras and publisher screens' objects by state id, for the state table the manager
// builds: the hub and its panel-less entries, the cinematics, credits, stream-layer demo and
// content store screens, the art gallery, the character scene viewer, the video player, the
// publisher hub, the members form and the publisher's videos.
//
//   std::unique_ptr<zyn::UiMenuStateBase> state = zyn::CreateExtrasState(id, movie, clip);

#include <cstdint>
#include <memory>

namespace zyn {

class UiMenuStateBase;

/// The screen of the id; null for an id that is none of these.
std::unique_ptr<UiMenuStateBase> CreateExtrasState(int32_t id, int32_t movieNumber, const char* panelClip);

}  // namespace zyn

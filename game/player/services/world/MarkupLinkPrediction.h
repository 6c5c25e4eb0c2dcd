#pragma once
// The predicted markup contact that refreshes one of the player's markup links: given her
// instance, the link and the prediction request next to it, it searches for a contact and,
// when one is selected, applies it to the link. The traversal target search
// (game/player/traversal/search/TraversalSearch.h) serves it; tests put in their own.
//
//   const bool held = zyn::GetMarkupLinkPrediction().UpdateLink(*owner, link, request);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct MarkupLink;
struct PredictionRequest;

class MarkupLinkPrediction {
 public:
  virtual ~MarkupLinkPrediction() = default;
  /// True when a contact was selected and applied to the link. A null request selects nothing.
  virtual bool UpdateLink(Instance& owner, MarkupLink& link, const PredictionRequest* request) = 0;
};

ServiceSlot<MarkupLinkPrediction>& MarkupLinkPredictionSlot();
inline MarkupLinkPrediction& GetMarkupLinkPrediction() { return MarkupLinkPredictionSlot().Get(); }

}  // namespace zyn

#pragma once
// The predicted markup contact that refreshes one of the player's markup links: given her
// instance, the link and the prediction request next to it, it searches for a contact and,
// when one is selected, applies it to the link. Until the traversal target search is in place
// the least prediction selects nothing.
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

class LeastMarkupLinkPrediction final : public MarkupLinkPrediction {
 public:
  bool UpdateLink(Instance&, MarkupLink&, const PredictionRequest*) override { return false; }
};

ServiceSlot<MarkupLinkPrediction>& MarkupLinkPredictionSlot();
inline MarkupLinkPrediction& GetMarkupLinkPrediction() { return MarkupLinkPredictionSlot().Get(); }

}  // namespace zyn

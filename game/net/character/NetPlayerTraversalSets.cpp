// The replicated player's traversal-target datasets: the markup she is attached to and T
// along it, the target of her move, the markup she could jump to and her cover's.

#include <cmath>
#include <cstdint>

#include "game/net/character/NetPlayer.h"
#include "net/objects/builtin/SessionTimeHooks.h"

namespace zyn {
namespace {

/// Whether a new float differs from the stored one by more than the threshold, squared.
bool MovedBeyond(float stored, float next, float threshold) {
  // The threshold is compared with the square of the step: 0.25 lets through steps above 0.5 in
  // either direction, and a step of exactly 0.5 is dropped.
  const float step = next - stored;
  return step * step > threshold;
}

}  // namespace

// Reads the stored T without changing it. NaN or infinity gives 0; with a negative segment count
// or no markup there is no range, so T comes back as stored. With 3 segments, 3.5 becomes 3 minus
// the end margin, exactly 3 is kept and -0.5 becomes 0.
float NetPlayer::ClampMarkupT(int32_t segments) const {
  const float t = m_dsMarkupT.m_Value;
  if (!std::isfinite(t)) return 0.0f;
  if (segments < 0 || m_dsMarkupID.m_ID == -1) return t;
  const auto last = static_cast<float>(segments);
  if (t > last) return last - kMarkupTEndMargin;
  if (t < 0.0f) return 0.0f;
  return t;
}

void NetPlayer::SetMarkupT(float t) {
  if (!IsSettledMaster() || !std::isfinite(t)) return;
  const float current = GetMarkupT();
  // A refused step leaves the stored T alone, so slow movement adds up over several calls until it
  // passes.
  if (!MovedBeyond(current, t, kMarkupTThreshold)) return;
  rememberedT_ = current;
  m_dsMarkupT.m_Value = t;
}

// Fills the attachment in without sending it; SendMarkupID does that.
void NetPlayer::SetMarkupAttachment(const MarkupReference& markup, int32_t segments) {
  if (!IsSettledMaster()) return;
  if (markup.id != -1) {
    m_dsMarkupID.m_ID = markup.id;
    m_dsMarkupID.m_IntroHandle = Corvane::DOHandle(markup.introHandle);
    markupSegments_ = segments;
    SetPositionMode(kModeMarkup);
  } else {
    // The mode changes while the old id and segment count are still set, so a LateUpdate made by
    // SetPositionMode runs before they are cleared.
    SetPositionMode(kModeFree);
    m_dsMarkupID.m_ID = -1;
    m_dsMarkupID.m_IntroHandle = Corvane::DOHandle();
    markupSegments_ = -1;
  }
  m_dsMarkupT.SetExtrapolationState(Corvane::UpdateKind::kReset);
  // Holds no real T until SendMarkupID writes the current one.
  m_dsMarkupID.m_TValue = -1.0f;
}

void NetPlayer::SendMarkupID() {
  if (!IsSettledMaster()) return;
  m_dsMarkupID.m_TValue = GetMarkupT();
  Send(m_dsMarkupID);
  m_dsMarkupT.SetExtrapolationState(Corvane::UpdateKind::kReset);
}

void NetPlayer::SetTargetMarkup(const MarkupTargetFacts* target) {
  if (!IsSettledMaster()) return;
  auto& dataset = m_dsTargetMarkupID;
  // Kept for the comparison at the end: a new id, intro handle or tags causes a Send, a new T,
  // outcome or time alone does not.
  const int16_t oldId = dataset.m_ID;
  const uint32_t oldIntro = dataset.m_IntroHandle.GetValue();
  const uint16_t oldTags = dataset.m_Tags;
  if (target != nullptr) {
    // A record without a usable markup keeps the markup sent before.
    if (target->markup.id != -1) {
      dataset.m_ID = target->markup.id;
      dataset.m_IntroHandle = Corvane::DOHandle(target->markup.introHandle);
    }
    dataset.m_MultiOutcomeResult = target->bodyIsPlayer ? target->outcome : 0;
    dataset.m_Tags = target->bodyIsPlayer ? static_cast<uint16_t>(target->tags & kTargetTagMask) : 0;
    if (std::isfinite(target->t) && MovedBeyond(dataset.m_TValue, target->t, kMarkupTThreshold)) {
      dataset.m_TValue = target->t;
    }
    const auto now = static_cast<float>(Corvane::GetDataSetUpdateTime().value);
    // An absolute time: at 5000 with 10 frames to go it is 5000 + 10 * kTraversalFrameMs. A
    // non-finite frame count is taken as 0.
    dataset.m_TimeToTarget = now + kTraversalFrameMs * (std::isfinite(target->framesToTarget) ? target->framesToTarget : 0.0f);
  } else {
    dataset.m_ID = -1;
    dataset.m_IntroHandle = Corvane::DOHandle();
    dataset.m_TValue = 0.0f;
    dataset.m_MultiOutcomeResult = 0;
    dataset.m_Tags = 0;
    dataset.m_TimeToTarget = 0.0f;
  }
  if (dataset.m_ID != oldId || dataset.m_IntroHandle.GetValue() != oldIntro || dataset.m_Tags != oldTags) Send(dataset);
}

template <class Reference>
void NetPlayer::SetReference(Reference& dataset, const MarkupReference* markup) {
  if (!IsSettledMaster()) return;
  const int16_t oldId = dataset.m_ID;
  const uint32_t oldIntro = dataset.m_IntroHandle.GetValue();
  dataset.m_ID = markup != nullptr ? markup->id : int16_t{-1};
  // An id of -1 drops any handle the record carries, so repeated clears compare equal and send
  // nothing.
  dataset.m_IntroHandle = Corvane::DOHandle(markup != nullptr && markup->id != -1 ? markup->introHandle : 0);
  if (dataset.m_ID != oldId || dataset.m_IntroHandle.GetValue() != oldIntro) Send(dataset);
}

void NetPlayer::SetPotentialJumpTarget(const MarkupReference* markup) { SetReference(m_dsPotentialJumpTargetMarkupID, markup); }
void NetPlayer::SetCoverTarget(const MarkupReference* markup) { SetReference(m_dsCoverTargetMarkupID, markup); }

void NetPlayer::SetPositionMode(uint32_t mode) {
  // Without this return a repeated mode would overwrite previousMode_ with the current one.
  if (mode == positionMode_) return;
  previousMode_ = positionMode_;
  positionMode_ = mode;
  // Back to free: the duplicas jump to where she is now.
  if (mode == kModeFree && IsSettledMaster()) {
    m_dsPos.SetExtrapolationState(Corvane::UpdateKind::kReset);
    LateUpdate();
  }
}

}  // namespace zyn

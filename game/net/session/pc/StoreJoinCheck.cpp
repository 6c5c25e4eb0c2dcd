/*
 * Decides what follows entering a store lobby, working only from the facts passed in and keeping
 * no state. DecideStoreJoin takes the checks in a fixed order, and the first that fails gives the
 * reason; the content check comes last and is the one that can lead to a prompt instead of a
 * failure. CountScoreSteps stands apart and measures how far the local player is above the bottom
 * of a score list.
 */
#include "game/net/session/pc/StoreJoinCheck.h"

#include <algorithm>
#include <vector>

#include "game/net/session/JoinFailure.h"

namespace zyn {
namespace {

constexpr uint32_t kContentMismatch = kJoinReasonIncompatibleMountedBuildFlags;
// Used between CheckContent and DecideStoreJoin only, which replaces it with a content mismatch
// before a reason leaves this code.
constexpr uint32_t kNoProfile = 0;
// The store's chat-room enter responses of a refused join.
constexpr uint32_t kEnterFull = 4;
constexpr uint32_t kEnterBanned = 6;
constexpr uint32_t kEnterCommunityBanned = 9;
constexpr uint32_t kEnterBlocked = 10;

}  // namespace

uint32_t CheckContent(uint32_t localMask, uint32_t lobbyMask, const LocalContent& content) {
  if (localMask == lobbyMask) return kJoinReasonSuccess;
  if (!content.hasProfile) return kNoProfile;
  // Packs that cannot be supplied are looked for first, since no switching helps there. With a
  // local mask of 1, a lobby mask of 3 and only pack 1 installed, bit 1 is missing and the result
  // is a mismatch.
  for (uint32_t bit = 0; bit < kContentPackBits; ++bit) {
    const uint32_t pack = 1u << bit;
    if ((lobbyMask & pack) != 0 && (localMask & pack) == 0 && (content.installedPacks & pack) == 0) return kContentMismatch;
  }
  for (uint32_t bit = 0; bit < kContentPackBits; ++bit) {
    const uint32_t pack = 1u << bit;
    if (((localMask ^ lobbyMask) & pack) == 0) continue;
    // The lowest differing pack alone chooses the prompt: masks 1 and 7 differ in bits 1 and 2,
    // and bit 1 decides.
    return (content.enabledPacks & pack) != 0 ? kJoinReasonIncompatibleContentActivate
                                              : kJoinReasonIncompatibleContentDeactivate;
  }
  // Reached when the masks differ only in bits above the content packs, which no pack switch can
  // bring into line.
  return kContentMismatch;
}

uint32_t ReasonOfEnterResponse(uint32_t response) {
  switch (response) {
    case kEnterFull:
      return kJoinReasonSessionFull;
    case kEnterBanned:
    case kEnterCommunityBanned:
    case kEnterBlocked:
      return kJoinReasonJoinDenied;
    default:
      return kJoinReasonCallFailed;
  }
}

StoreJoinOutcome DecideStoreJoin(const StoreJoinFacts& facts) {
  using Action = StoreJoinOutcome::Action;
  if (facts.cancelled) return {Action::kFail, kJoinReasonCancelled};
  if (!facts.entered) return {Action::kFail, ReasonOfEnterResponse(facts.enterResponse)};
  if (!facts.keys.HasJoinKeys()) return {Action::kFail, kJoinReasonInitFailed};
  if (facts.sessionCheck != kJoinReasonSuccess) return {Action::kFail, facts.sessionCheck};
  if (facts.keys.buildId != facts.localBuildId) return {Action::kFail, kJoinReasonIncompatibleBuildId};
  const uint32_t content = CheckContent(facts.localMountedMask, facts.keys.mountedMask, facts.content);
  if (content == kJoinReasonSuccess) return {Action::kStartNetworkJoin, kJoinReasonSuccess};
  // Without a profile nothing can be switched: the join fails as a content mismatch rather
  // than with "no reason", which would leave without saying why.
  if (content == kNoProfile) return {Action::kFail, kContentMismatch};
  if (content == kJoinReasonIncompatibleContentActivate || content == kJoinReasonIncompatibleContentDeactivate) {
    return {Action::kContentPrompt, content};
  }
  return {Action::kFail, content};
}

// Counts the drops in score between the local player and the bottom of the list, with ties
// counting once. For 50, 30 (local), 20, 20, 10 the walk from the end finds 10 below 20 and 20
// below 30, giving 2. An empty list gives 0; without a local entry all the drops are counted.
uint32_t CountScoreSteps(std::span<const RoundScore> scores) {
  std::vector<RoundScore> sorted(scores.begin(), scores.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const RoundScore& a, const RoundScore& b) { return a.score > b.score; });
  uint32_t steps = 0;
  // The index is tested before it is decremented, so the unsigned counter reaches 0 without
  // wrapping and an empty list never enters the loop.
  for (size_t i = sorted.size(); i-- > 0;) {
    if (sorted[i].local) break;
    if (i > 0 && sorted[i].score < sorted[i - 1].score) ++steps;
  }
  return steps;
}

}  // namespace zyn

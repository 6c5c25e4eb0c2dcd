// What a station does with the statistics it receives: the event and the team score's
// change everywhere, the replay of what is new on the player's own station, and the rebuild
// of the local tables on the station that becomes master.

#include <algorithm>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RefTemplate.h"

namespace zyn {

void NetPlayerInfoStats::BeforeOperation(Corvane::DOOperation& operation) {
  // The update overwrites m_teamScore, so the old value must be saved now for AfterOperation to
  // compute the difference.
  if (operation.GetID() == Corvane::kOpUpdateDataSet) teamScoreBefore_ = m_teamScore;
}

void NetPlayerInfoStats::AfterOperation(Corvane::DOOperation& operation) {
  // The cast is unchecked: this dataset must be held by a NetPlayerInfo and nothing else.
  auto* info = static_cast<NetPlayerInfo*>(operation.GetTarget());
  if (operation.GetID() == Corvane::kOpChangeMasterStation) {
    // Only the station that has just become master needs the local tables, because from now on it
    // records the actions and answers from them.
    if (info != nullptr && info->IsADuplicationMaster()) RebuildFromVectors();
    return;
  }
  // The master made the change itself and has already raised the events, so it would report them
  // twice.
  if (operation.GetID() != Corvane::kOpUpdateDataSet || info == nullptr || info->IsADuplicationMaster()) return;
  if (!IsNetSessionActive() || GetSessionStateId() == kLeavingState) return;
  if (NetSessionManagerBase* sessions = FindSessionManager())
    sessions->RaiseEvent(dtp::kSessionPlayerStatsChanged, static_cast<void*>(info));
  // A score going from 300 to 350 sends 50. A drop only sets the mark, as SendScored ignores
  // negative points.
  if (m_teamScore != teamScoreBefore_) {
    scoreChanged_ = 1;
    SendScored(m_teamScore - teamScoreBefore_);
  }
  if (info->IsOwnedByLocalStation()) Replay();
}

void NetPlayerInfoStats::Replay() {
  bool changed = false;
  // Highlights whose word differs from the one last shown.
  const uint32_t highlights = m_highlightVector.Size();
  for (uint32_t i = 0; i < highlights; ++i) {
    const int32_t word = m_highlightVector[i];
    // The whole word is compared, so a raised repeat count shows the highlight again although its
    // text and points are unchanged.
    if (i < shownHighlights_.Count() && shownHighlights_[i] == word) continue;
    const auto bits = static_cast<uint32_t>(word);
    // Undoes the packing of AddHighlight: 33964132 gives 50 points and text 100.
    ShowScorePopup(static_cast<int32_t>((bits >> kHighlightPointsShift) & kHighlightPointsMax),
                   static_cast<int32_t>(bits & ((1u << kTextIdBits) - 1)));
    if (i < shownHighlights_.Count())
      shownHighlights_[i] = word;
    else
      shownHighlights_.PushBack(word);
    changed = true;
  }
  // A shorter list (a reset) is shown from its start again.
  if (shownHighlights_.Count() > highlights) shownHighlights_.Resize(highlights);
  // Entries are only appended between resets, so a counter is enough to find the new ones. If 5
  // were shown and the list now holds 2, it was reset, and both are shown.
  if (shownEntries_ > m_achievementVector.Size()) shownEntries_ = 0;
  for (; shownEntries_ < m_achievementVector.Size(); ++shownEntries_) {
    ShowEntryPopup(static_cast<uint32_t>(m_achievementVector[shownEntries_]));
    changed = true;
  }
  if (shownCollectibles_ > m_collectibleVector.Size()) shownCollectibles_ = 0;
  if (shownCollectibles_ < m_collectibleVector.Size()) {
    // Collectibles have no popup here; a longer list only causes the profile step below.
    shownCollectibles_ = m_collectibleVector.Size();
    changed = true;
  }
  if (m_xp != shownXp_) {
    // The update brings just the new total, so the last one seen serves as the old value. Several
    // commits arriving in one update give a single level check.
    CheckLevelChange(shownXp_, m_xp);
    shownXp_ = m_xp;
  }
  PlayerInfo* record = LocalRecord();
  // Runs after the lists were walked, so one profile write covers everything new in this update.
  if (changed && record != nullptr) {
    WriteProgressToProfile(*record);
    GiveCollectiblesToProfile(*record);
  }
}

void NetPlayerInfoStats::RebuildFromVectors() {
  // The local tables do not travel, only the lists do. Values and flags arrive in separate lists
  // and meet in one entry per key, hence FindOrInsert in both loops.
  actions_.Clear();
  for (uint32_t i = 0; i + 1 < m_noticeableActionVector.Size(); i += 2)
    actions_.FindOrInsert(static_cast<uint32_t>(m_noticeableActionVector[i])).value = m_noticeableActionVector[i + 1];
  for (uint32_t i = 0; i + 1 < m_noticeableActionEnableVector.Size(); i += 2)
    actions_.FindOrInsert(static_cast<uint32_t>(m_noticeableActionEnableVector[i])).flag =
        m_noticeableActionEnableVector[i + 1] != 0 ? 1 : 0;
  for (uint32_t type = 0; type < kActionTypes; ++type) {
    const Corvane::MemberVector<int32_t>* vector = ActionVector(type);
    // The assist type is skipped before the clearing, so its recent list stays as this station has
    // it.
    if (vector == nullptr) continue;
    Array<NoticeableAction>& list = recent_[type];
    list.Clear();
    for (uint32_t i = 0; i + 1 < vector->Size(); i += 2) {
      const Corvane::DOHandle handle(static_cast<uint32_t>((*vector)[i]));
      const NetInstance* object = Corvane::RefTemplate<NetInstance>(handle).GetTyped();
      // An object that no longer resolves on this station is left out of the recent list, while
      // its pair stays in the replicated one.
      if (object == nullptr) continue;
      const auto packed = static_cast<uint32_t>((*vector)[i + 1]);
      // The reverse of the packing in AddNoticeableAction: 0x030001F4 gives the value 500 and the
      // count 3.
      list.PushBack({HandleOf(object->GetGameInstance()), static_cast<int32_t>(packed & kActionValueMask),
                     static_cast<uint8_t>(packed >> kActionCountShift)});
    }
    // Puts the highest value first; the order among equal values is unspecified.
    std::sort(list.begin(), list.end(), [](const NoticeableAction& a, const NoticeableAction& b) { return a.value > b.value; });
  }
}

}  // namespace zyn

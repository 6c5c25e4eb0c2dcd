// What the statistics give the HUD and the player's profile: the popups of a scoring moment
// on the player's own station, the round's summary for the end-of-round screens, the profile
// counters of a round's plain events, and whether a collection set is complete.

#include <algorithm>

#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/ProgressionEventLookups.h"
#include "game/ui/match/HudMatchScores.h"

namespace zyn {
namespace {

constexpr uint32_t kPopupScore = 0;
constexpr uint32_t kPopupCheckedEvent = 0;
constexpr uint32_t kPopupPlainEvent = 1;
constexpr uint8_t kMostCount = 0xFF;

/// The localised name of a progression event; null when the progression data has none.
const char* EventName(uint32_t eventId) {
  const ProgressionLevel* entry =
      ProgressionData::Current().GetLevelEntry(static_cast<int32_t>(eventId), NetPlayerInfoStats::kEventTable);
  return entry != nullptr ? GetLocalizedString(entry->nameText) : nullptr;
}

uint32_t EntryPoints(uint32_t entry) { return entry >> NetPlayerInfoStats::kEntryPointsShift; }
bool IsPlainEntry(uint32_t entry) { return (entry & NetPlayerInfoStats::kPlainEventBit) != 0; }

}  // namespace

uint32_t NetPlayerInfoStats::LocalMarker() const {
  if (LocalRecord() == nullptr) return 0;
  const Instance* instance = GetInstance(player_);
  return instance != nullptr ? instance->uniqueId : 0;
}

void NetPlayerInfoStats::ShowScorePopup(int32_t points, int32_t textId) const {
  if (const uint32_t marker = LocalMarker())
    GetHudMatchScores().ShowScorePopup(marker, points, GetLocalizedString(textId), HudMatchScores::kNoEvent, kPopupScore);
}

void NetPlayerInfoStats::ShowEntryPopup(uint32_t entry) const {
  const uint32_t marker = LocalMarker();
  if (marker == 0) return;
  const uint32_t eventId = entry & kEventIdMask;
  const bool plain = IsPlainEntry(entry);
  if (!plain && GetProgressionEventLookups().IsSilentEvent(static_cast<int32_t>(eventId), kEventTable)) return;
  GetHudMatchScores().ShowScorePopup(marker, static_cast<int32_t>(EntryPoints(entry)), EventName(eventId),
                                     static_cast<int16_t>(eventId), plain ? kPopupPlainEvent : kPopupCheckedEvent);
}

void NetPlayerInfoStats::BuildSummary(Array<SummaryRecord>& out) const {
  out.Clear();
  for (uint32_t i = 0; i < m_highlightVector.Size(); ++i) {
    const auto word = static_cast<uint32_t>(m_highlightVector[i]);
    SummaryRecord& line = out.EmplaceBack();
    line.kind = SummaryRecord::kHighlight;
    line.count = static_cast<uint8_t>(word >> kHighlightCountShift);
    line.points = (word >> kHighlightPointsShift) & kHighlightPointsMax;
    line.text = GetLocalizedString(static_cast<int32_t>(word & ((1u << kTextIdBits) - 1)));
  }
  // One group per event, in the order of its first entry; a group keeps its entries' count,
  // its last entry's points and kind, and whether any of them had points.
  struct Group {
    uint32_t eventId = 0;
    uint32_t count = 0;
    uint32_t lastPoints = 0;
    bool plain = false;
    bool anyPoints = false;
  };
  HashMap<uint32_t, uint32_t> groupOf;
  Array<Group> groups;
  for (uint32_t i = 0; i < m_achievementVector.Size(); ++i) {
    const auto entry = static_cast<uint32_t>(m_achievementVector[i]);
    const uint32_t eventId = entry & kEventIdMask;
    uint32_t* at = groupOf.FindValue(eventId);
    if (at == nullptr) {
      at = &groupOf.FindOrInsert(eventId);
      *at = groups.Count();
      groups.EmplaceBack().eventId = eventId;
    }
    Group& group = groups[*at];
    ++group.count;
    group.lastPoints = EntryPoints(entry);
    group.plain = IsPlainEntry(entry);
    group.anyPoints = group.anyPoints || group.lastPoints != 0;
  }
  for (const Group& group : groups) {
    const char* name = EventName(group.eventId);
    if (name == nullptr || (!group.anyPoints && !group.plain)) continue;
    SummaryRecord& line = out.EmplaceBack();
    line.kind = group.plain ? SummaryRecord::kPlainEvent : SummaryRecord::kCheckedEvent;
    line.count = static_cast<uint8_t>(std::min<uint32_t>(group.count, kMostCount));
    line.points = group.lastPoints;
    line.text = name;
  }
}

void NetPlayerInfoStats::AddProfileCounters() {
  PlayerInfo* record = LocalRecord();
  PlayerProfile* profile = record != nullptr ? record->GetProfile() : nullptr;
  PlayerProfileData* data = profile != nullptr ? profile->GetProfileData() : nullptr;
  if (data == nullptr) return;
  NoticeableActionManager& actions = GetNoticeableActionManager();
  for (const int32_t word : m_achievementVector.Elements()) {
    const auto entry = static_cast<uint32_t>(word);
    uint32_t counter = 0;
    if (!IsPlainEntry(entry) || !actions.FindProfileCounter(entry & kEventIdMask, &counter)) continue;
    // A counter index past the set (from the rules' data) counts nowhere.
    if (counter >= static_cast<uint32_t>(MpProfileStats::kCount)) continue;
    data->set7.values[counter] = static_cast<int32_t>(static_cast<uint32_t>(data->set7.values[counter]) + 1u);
    data->set7.changed = 1;
  }
}

bool NetPlayerInfoStats::HasCollectionSet(const char* name) const {
  CollectionSet set;
  if (name == nullptr || !GetProgressionEventLookups().FindCollectionSet(name, kCollectionSetKind, &set)) return false;
  for (uint32_t i = 0; i < set.count; ++i)
    if (!HasCollectible(set.ids[i])) return false;
  return true;
}

}  // namespace zyn

/*
 * Grants awards to the local profile and carries each grant on to the player's screen, the social
 * post and the store. GiveAward sets the award's flag byte, lets RunAwardSteps do the texts, posts
 * and unlocks, then has RecountAwardProgress renew the total in the multiplayer values. The
 * getters and counters read those flag bytes, so a flag must be set before a recount. An award
 * tied to an achievement also sets a bit in its list's word.
 */
#include "game/player/profile/ProfileAwards.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/core/math/Scalar.h"
#include "game/player/profile/PlayerProfile.h"

namespace zyn {
namespace profile_awards {

// Id ranges and the store indexes they start at.
struct IdRange {
  uint32_t first, last;
  int32_t index;
};
// The third number is the store index of the range's first id: 30 ids fill 0 to 29, id 89 takes
// 30, and the 19 ids from 112 fill 31 to 49. The ranges together must add up to
// kStoreAchievementCount.
constexpr IdRange kRanges[] = {{56, 85, 0}, {89, 89, 30}, {112, 130, 31}};
constexpr int32_t kStoreAchievementCount = 50;
constexpr uint32_t kIndexesPerGroup = 32;
constexpr uint32_t kFirstGroup = 2;
constexpr uint32_t kLists = 2;
constexpr uint32_t kAchievementBits = 64;
constexpr const char* kSpTitle = "New Achievement!";
constexpr const char* kDescriptionEvent = "uiplus_challenge_desc";
constexpr const char* kTitleEvent = "uiplus_challenge";
constexpr const char* kSocialFormatKey = "Facebook_Achievement_Awarded";
constexpr uint32_t kSocialMessageField = 4;
constexpr uint32_t kSocialTextField = 1;
// Must stay the same bit as kSocialSharing in the option code, which SetShareEnabled writes.
constexpr uint8_t kSocialSharingBit = 1u << 2;

// The award flags of a list; null for another list.
const uint8_t* AwardFlags(const LocalPlayerProfileData* local, uint32_t list) {
  return local != nullptr && list < kLists ? local->awards[list] : nullptr;
}

// Copies at most the field's room of text, always terminated.
void CopyField(char (&field)[SocialPost::kFieldBytes], const char* text) {
  std::snprintf(field, sizeof field, "%s", text);
}

// Fills the format's one string argument ("%s") with the name; other text stands.
void FormatOneString(char (&out)[SocialPost::kFieldBytes], const char* format, const char* name) {
  // The format is localized text, so it is split by hand and not given to snprintf as a format,
  // where another percent sign would ask for a missing argument. "Won %s today" with "Ace" gives
  // "Won Ace today"; a second "%s" stays as plain text.
  const char* mark = std::strstr(format, "%s");
  if (mark == nullptr) {
    CopyField(out, format);
    return;
  }
  std::snprintf(out, sizeof out, "%.*s%s%s", static_cast<int>(mark - format), format, name, mark + 2);
}

}  // namespace profile_awards

int32_t GetStoreAchievementIndex(uint32_t achievementId) {
  // Id 113 is one past the start of the third range, so it gives 31 + 1 = 32; id 86 lies in a gap
  // and gives -1.
  for (const profile_awards::IdRange& range : profile_awards::kRanges)
    if (achievementId >= range.first && achievementId <= range.last)
      return range.index + static_cast<int32_t>(achievementId - range.first);
  return -1;
}

bool MakeStoreAchievementName(int32_t index, char (&name)[kStoreAchievementNameBytes]) {
  using namespace profile_awards;
  if (index < 0 || index >= kStoreAchievementCount) return false;
  const uint32_t n = static_cast<uint32_t>(index);
  // Index 31 gives NEW_ACHIEVEMENT_2_31, and index 32 starts the next group as
  // NEW_ACHIEVEMENT_3_0.
  std::snprintf(name, sizeof name, "NEW_ACHIEVEMENT_%u_%u", n / kIndexesPerGroup + kFirstGroup, n % kIndexesPerGroup);
  return true;
}

uint32_t CountUnlockedStoreAchievements() {
  ProfileStore& store = GetProfileStore();
  uint32_t count = 0;
  for (uint32_t id = kFirstStoreAchievementId; id <= kLastStoreAchievementId; ++id) {
    char name[kStoreAchievementNameBytes];
    bool achieved = false;
    // Ids in the gaps have index -1 and stop at the name test, so the store is not asked with an
    // unwritten name.
    if (MakeStoreAchievementName(GetStoreAchievementIndex(id), name) && store.GetAchievement(name, &achieved) && achieved)
      ++count;
  }
  return count;
}

bool PlayerProfile::GiveAward(uint32_t index, uint32_t list) {
  using namespace profile_awards;
  // The flags hold one byte per award: an index past them, or past the list, is refused.
  if (local_ == nullptr || list >= kLists || index >= LocalPlayerProfileData::kAwardFlags ||
      index >= GetProfileServices().GetAwardCount(list))
    return false;
  uint8_t& flag = local_->awards[list][index];
  if (flag != 0) return false;
  // Set before the steps, so that a repeated call is refused above and the recount below includes
  // this award.
  flag = 1;
  RunAwardSteps(index, list, true, GetProfileServices().GetNetRole() == ProfileNetRole::kOffline);
  RecountAwardProgress();
  return true;
}

bool PlayerProfile::RunAwardSteps(uint32_t index, uint32_t list, bool unlockItem, bool notify) {
  using namespace profile_awards;
  ProfileServices& game = GetProfileServices();
  AwardRecord award;
  if (!game.GetAward(list, index, &award)) return false;
  const char* name = game.GetLocalizedString(award.nameText);
  if (notify && playerInfo_ != nullptr) {
    if (list == 0) {
      game.SendPlayerTextEvent(playerInfo_, kDescriptionEvent, name);
      game.SendPlayerTextEvent(playerInfo_, kTitleEvent, kSpTitle);
    } else if (list == 1) {
      game.SendPlayerTextEvent(playerInfo_, kDescriptionEvent, game.GetLocalizedString(award.descriptionText));
      game.SendPlayerTextEvent(playerInfo_, kTitleEvent, name);
    }
  }
  if (award.achievementId != kNoAchievement) {
    PostAchievementToSocial(award.achievementId, name);
    char storeName[kStoreAchievementNameBytes];
    // An achievement without a store index still gets its social post and its bit; just the store
    // part is skipped.
    if (MakeStoreAchievementName(GetStoreAchievementIndex(award.achievementId), storeName)) {
      ProfileStore& store = GetProfileStore();
      store.SetAchievement(storeName);
      store.StoreStats();
    }
  }
  if (unlockItem && local_ != nullptr && award.unlockItem < LocalPlayerProfileData::kContentCount) {
    local_->unlockedContent[award.unlockItem] = 1;
    game.RequestProfileSave(false);
  }
  AchievementRecord achievement;
  if (award.achievementId != kNoAchievement && game.FindAchievement(award.achievementId, &achievement))
    SetAchievementBit(achievement.bitIndex, list);
  return true;
}

bool PlayerProfile::GiveAwardByName(const char* name, uint32_t list) {
  const int32_t index = GetProfileServices().FindAwardByName(name, list);
  return index >= 0 && GiveAward(static_cast<uint32_t>(index), list);
}

bool PlayerProfile::IsAwardEarned(uint32_t index, uint32_t list) const {
  const uint8_t* flags = profile_awards::AwardFlags(local_.get(), list);
  return flags != nullptr && index < LocalPlayerProfileData::kAwardFlags && flags[index] != 0;
}

uint32_t PlayerProfile::CountEarnedAwards(uint32_t list, uint32_t filter) const {
  const uint8_t* flags = profile_awards::AwardFlags(local_.get(), list);
  if (flags == nullptr) return 0;
  ProfileServices& game = GetProfileServices();
  // The game data may list more awards than there are flag bytes, so the smaller number bounds the
  // loop.
  const uint32_t count = std::min(game.GetAwardCount(list), LocalPlayerProfileData::kAwardFlags);
  uint32_t earned = 0;
  for (uint32_t i = 0; i < count; ++i) {
    AwardRecord award;
    if (flags[i] == 0 || !game.GetAward(list, i, &award)) continue;
    const bool withAchievement = award.achievementId != kNoAchievement;
    if ((withAchievement && (filter & kCountWithAchievement) != 0) || (!withAchievement && (filter & kCountWithoutAchievement) != 0))
      ++earned;
  }
  return earned;
}

uint32_t PlayerProfile::GetAwardPercent(uint32_t list) const {
  const uint32_t count = GetProfileServices().GetAwardCount(list);
  if (local_ == nullptr || count == 0) return 0;
  // Multiplied before dividing: earned / count in whole numbers would stay 0 until the list is
  // complete.
  return CountEarnedAwards(list, kCountAll) * static_cast<uint32_t>(kPercent) / count;
}

void PlayerProfile::RecountAwardProgress() {
  if (local_ == nullptr) return;
  // Counted anew from the flags of both lists, not raised by one, so calling it twice does no
  // harm. Awards tied to an achievement are left out.
  local_->base.set6.values[kMpAchvProg] =
      static_cast<int32_t>(CountEarnedAwards(0, kCountWithoutAchievement) + CountEarnedAwards(1, kCountWithoutAchievement));
  local_->base.set6.changed = 1;
}

void PlayerProfile::SetAchievementBit(uint32_t bit, uint32_t list) {
  if (local_ == nullptr || bit >= profile_awards::kAchievementBits || list >= profile_awards::kLists) return;
  AchievementWords& words = local_->base.set4;
  // The 64-bit unsigned one is needed for bits past 31, and the OR makes setting a bit again
  // harmless.
  words.values[list] = static_cast<int64_t>(static_cast<uint64_t>(words.values[list]) | (uint64_t{1} << bit));
  words.changed = 1;
}

uint32_t PlayerProfile::CountAchievementBits(uint32_t list) const {
  if (local_ == nullptr || list >= profile_awards::kLists) return 0;
  return static_cast<uint32_t>(std::popcount(static_cast<uint64_t>(local_->base.set4.values[list])));
}

void PlayerProfile::PostAchievementToSocial(uint32_t achievementId, const char* awardName) {
  using namespace profile_awards;
  if (awardName == nullptr) return;
  ProfileServices& game = GetProfileServices();
  char message[SocialPost::kFieldBytes];
  FormatOneString(message, game.LocalizeUiString(kSocialFormatKey), awardName);
  SocialPost post;
  // Zeroed so that the fields not filled below are empty strings.
  memset(&post, 0, sizeof post);
  AchievementRecord achievement;
  // With an achievement text, message and text each get their own field; without one the message
  // goes to field 0.
  if (game.FindAchievement(achievementId, &achievement) && achievement.text != nullptr && achievement.text[0] != '\0') {
    CopyField(post.fields[kSocialMessageField], message);
    CopyField(post.fields[kSocialTextField], achievement.text);
  } else {
    CopyField(post.fields[0], message);
  }
  if (local_ != nullptr && (local_->options.bits2 & kSocialSharingBit) != 0 && account_.socialConnected != 0) game.PostSocial(post);
}

}  // namespace zyn

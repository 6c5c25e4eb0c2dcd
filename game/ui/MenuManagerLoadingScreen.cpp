// The menu manager's loading screen (the game mode's title and background online, and the
// rotating hints), the killed-by panel, and the relic and height-map images of the status menu.
#include <cstring>

#include "engine/core/random/Random.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/utilities/Alliances.h"
#include "game/ui/utilities/UiText.h"

namespace zyn {
namespace {

// Steps the loading screen by the time between calls, and fills the killed-by panel and two status
// menu images. Once the child movie reports itself loaded, a network game waiting for its session
// gets a background, a title and a hint, and a further hint follows each time the timer runs out.
// Hints are drawn from a candidate list kept between calls, which is rebuilt when the mode, team
// or progress changes or the list runs dry. Pictures go out as image requests with a fixed-size
// name buffer, so a name is measured before it is copied here.
constexpr float kMsPerSecond = 1000.0f;
constexpr uint32_t kKillerNameSize = 256;

// Reaching the threshold exactly is enough: a hint with unlockProgress 10 suits progress 10 but
// not 9.
bool HintSuits(const UiHintRow& hint, int32_t team, uint32_t progress) {
  return (hint.team == kUiHintAnyTeam || hint.team == team) && hint.unlockProgress <= progress;
}

}  // namespace

void MenuManagerImpl::UpdateLoadingScreen() {
  const uint64_t now = GetTimeMs();
  // A stored clock of 0 or one ahead of now counts as no time passed; the unsigned subtraction
  // would otherwise wrap or yield a huge step. From 4984 to 5000 the step is 16 ms.
  const uint64_t elapsed = loadingClockMs_ == 0 || now < loadingClockMs_ ? 0 : now - loadingClockMs_;
  loadingClockMs_ = now;
  StepLoadingScreen(static_cast<uint32_t>(elapsed));
}

void MenuManagerImpl::StepLoadingScreen(uint32_t elapsedMs) {
  IScaleformMovieInstance* movie = Live(loading_);
  if (movie == nullptr) return;
  // The timer runs even while the child movie is still loading, so a hint may be due on the first
  // step after that. A step of 16 ms takes off 0.016 seconds.
  gameModeTimer_ -= static_cast<float>(elapsedMs) / kMsPerSecond;
  if (!childMovieLoaded_) {
    flashkit::Value loaded;
    // A failed call or an answer that is not a boolean counts as not loaded yet, and the question
    // is put again on the next step. Once the answer is true, childMovieLoaded_ spares later steps
    // the call.
    if (!movie->Invoke("IsChildMovieLoaded", &loaded, nullptr, 0, "") || !loaded.IsBoolean() || !loaded.GetBool()) return;
    childMovieLoaded_ = true;
  }
  UiMatchServices& match = GetUiMatchServices();
  const int32_t mode = match.GameMode();
  if (!gameModeShown_ && !match.IsSessionRunning() && match.IsNetworkGame() && mode != UiMatchServices::kNoGameMode &&
      mode <= kLastTitledGameMode) {
    ChooseLoadingBackground(mode);
    SetTeamObjective();
    const char* name = GetUiGameServices().GameModeName(mode);
    ShowRandomHint();
    const flashkit::Value title(name != nullptr ? name : "");
    movie->Invoke("SetGameMode", nullptr, &title, 1, "");
    gameModeShown_ = true;
  }
  if (gameModeTimer_ <= 0.0f) {
    ShowRandomHint();
    // The interval is set afresh rather than added, so time overrun is not carried into the next
    // one.
    gameModeTimer_ = GlobalUiInfo::Current().GameModeRefreshSeconds();
  }
}

void MenuManagerImpl::ChooseLoadingBackground(int32_t gameMode) {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  uint32_t candidates = 0;
  for (uint32_t i = 0; i < info.LoadingImageCount(); ++i) candidates += info.LoadingImage(i).gameMode == gameMode;
  if (candidates == 0) return;
  // The draw is made among the matching rows, so each has the same chance however many rows other
  // modes have.
  uint32_t pick = RandomBelow(candidates);
  for (uint32_t i = 0; i < info.LoadingImageCount(); ++i) {
    // The mode is tested first, so pick counts down on matching rows alone. With matches at rows
    // 1, 4 and 6 and pick 2, rows 1 and 4 bring it down to 0 and row 6 is taken.
    if (info.LoadingImage(i).gameMode != gameMode || pick-- != 0) continue;
    const char* image = info.LoadingImage(i).image.Get();
    // The terminator needs room too, so a name of exactly kNameSize characters is already too
    // long; no background is requested then.
    if (std::strlen(image) >= MenuImageData::kNameSize) return;
    MenuImageData data;
    data.kind = MenuImageData::kLoadingBackground;
    std::strcpy(data.name, image);
    RequestMenuImage(data);
    return;
  }
}

void MenuManagerImpl::ShowRandomHint() {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  UiMatchServices& match = GetUiMatchServices();
  const HintKey key{match.GameMode(), match.LocalTeam(), GetUiGameServices().ProfileProgress()};
  // An empty list is refilled under the same key, which starts a new round once the earlier hints
  // are used up.
  if (!(key == hintKey_) || hintCandidates_.IsEmpty()) {
    hintKey_ = key;
    hintCandidates_.Clear();
    // The mode's own list first, then the general hints (a mode of none has only those).
    if (key.gameMode != kUiHintGeneral)
      for (uint32_t i = 0; i < info.HintCount(); ++i)
        if (info.Hint(i).gameMode == key.gameMode && HintSuits(info.Hint(i), key.team, key.progress))
          hintCandidates_.PushBack(i);
    for (uint32_t i = 0; i < info.HintCount(); ++i)
      if (info.Hint(i).gameMode == kUiHintGeneral && HintSuits(info.Hint(i), key.team, key.progress))
        hintCandidates_.PushBack(i);
  }
  if (hintCandidates_.IsEmpty()) return;
  const uint32_t pick = RandomBelow(hintCandidates_.Count());
  const UiHintRow& hint = info.Hint(hintCandidates_[pick]);
  // Taking the hint out of the list keeps it from coming up again before the next rebuild. The
  // reference stays good because it points into the info table, not into this list.
  hintCandidates_.EraseAt(pick);
  // A hint without an image, or with a name too long for the request, falls through and is shown
  // as text alone.
  if (hint.image.Word() != 0 && std::strlen(hint.image.Get()) < MenuImageData::kNameSize) {
    MenuImageData data;
    data.kind = MenuImageData::kLoadingThumbnail;
    std::strcpy(data.name, hint.image.Get());
    data.hintKey = hint.textKey.Get();
    RequestMenuImage(data);  // the text follows with the thumbnail
    return;
  }
  IScaleformMovieInstance* movie = Live(loading_);
  if (movie == nullptr) return;
  movie->Invoke("ResetThumbImage", nullptr, nullptr, 0, "");
  const flashkit::Value text(LocalizeString(hint.textKey.Get()));
  movie->Invoke("SetRandomHint", nullptr, &text, 1, "");
}

void MenuManagerImpl::ShowKilledBy(uint32_t playerInstanceId, Player* killer, int32_t damageType) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  UiMatchServices& match = GetUiMatchServices();
  UiMatchServices::PlayerDetails details;
  IScaleformMovieInstance* main = Peek(record.mainHud);
  // A death with no killer, by the player's own hand or by a killer without an instance fills no
  // panel, but still reaches the kill feed below.
  const bool liveKiller = killer != nullptr && killer != record.player && killer->instance != nullptr;
  if (liveKiller && main != nullptr && match.DescribePlayer(*killer, &details)) {
    char name[kKillerNameSize];
    CopyStringTruncated(name, details.name != nullptr ? details.name : "", sizeof name);
    const AllianceRelations relations{nullptr, match.AreAlliancesRivals()};
    // Without a player object the own alliance counts as 0 in the friendliness test.
    const uint32_t own = record.player != nullptr ? static_cast<uint32_t>(record.player->alliance) : 0;
    const bool friendly = AreAlliancesFriendly(static_cast<uint32_t>(killer->alliance), own, relations);
    const flashkit::Value args[] = {flashkit::Value(name), flashkit::Value(static_cast<double>(details.level)),
                                    flashkit::Value(static_cast<double>(details.infoNumber)),
                                    flashkit::Value(static_cast<double>(KillIconForDamage(killer, record.player, damageType))),
                                    flashkit::Value(friendly)};
    main->Invoke("_root.SetKilledByInfo", nullptr, args, 5, "");
    MenuImageData portrait;
    portrait.kind = MenuImageData::kCharacterImage;
    portrait.hudMovieId = kHudMovieMain;
    portrait.playerInstanceId = record.playerInstanceId;
    // The portrait is optional: the panel's text has already been sent, so a missing or overlong
    // name only leaves out the picture.
    if (details.portrait != nullptr && std::strlen(details.portrait) < MenuImageData::kNameSize) {
      std::strcpy(portrait.name, details.portrait);
      RequestMenuImage(portrait);
    }
  }
  GetHudKillFeed().AddKill(killer, record.player, damageType);
}

bool MenuManagerImpl::RequestRelicThumbnail(uint32_t playerInstanceId, int32_t relicId) {
  // A negative relic id stands for no relic and is turned away before the player's record is
  // looked up.
  if (relicId < 0 || !GetPlayerHud(playerInstanceId).thumbnailsAllowed) return false;
  return RequestPanelImage(playerInstanceId, GetUiGameServices().RelicImage(relicId), kHudMovieStatusMenu,
                           kRelicThumbnailLabel);
}

bool MenuManagerImpl::RequestHeightmap(uint32_t playerInstanceId, bool large) {
  return RequestPanelImage(playerInstanceId, GetWorldMap().GetCurrentMapImage(),
                           large ? kHudMovieTravelPanel : kHudMovieStatusMenu, kHeightmapLabel);
}

}  // namespace zyn

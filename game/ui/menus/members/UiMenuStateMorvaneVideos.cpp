#include "game/ui/menus/members/UiMenuStateMorvaneVideos.h"

#include <cstdio>

#include "engine/file/FileSystem.h"
#include "engine/file/LocalizedText.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"

namespace zyn {
namespace {

constexpr const char* kTargetTrailerItem = "TrailerItem";
// The file system's requests of this level wait while the existence tests run.
constexpr int kPausedRequestLevel = 2;
constexpr int kPauseArgument = 0;
constexpr size_t kMoviePathBytes = 256;

bool MovieFileExists(FileSystem& files, const char* name) {
  char path[kMoviePathBytes];
  const int length = std::snprintf(path, sizeof(path), "movies\\%s.bik", name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) return false;  // a cut name is another file
  return files.FileExists(path);
}

}  // namespace

bool UiMenuStateMorvaneVideos::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  lingerMovieOnExit = true;
  rows.clear();
  UiExtrasServices& extras = GetUiExtrasServices();
  FileSystem* files = GetFileSystem();
  if (files != nullptr) files->Pause(kPausedRequestLevel, kPauseArgument);
  const uint32_t count = extras.PublisherVideoCount();
  for (uint32_t index = 0; index < count; ++index) {
    const UiExtrasServices::PublisherVideo video = extras.PublisherVideoAt(index);
    if (!video.enabled || video.name == nullptr || files == nullptr || !MovieFileExists(*files, video.name)) continue;
    CallPanel("PushVideoItem", {flashkit::Value(static_cast<double>(index)),
                                flashkit::Value(GetLocalizedStringByKey(video.textIds[0])),
                                flashkit::Value(GetLocalizedStringByKey(video.textIds[1])),
                                flashkit::Value(GetLocalizedStringByKey(video.textIds[2]))});
    rows.push_back(index);
  }
  if (files != nullptr) files->Unpause(kPausedRequestLevel);
  GetNumNavItems();
  BuildNavGrid();
  return true;
}

void UiMenuStateMorvaneVideos::Accept() {
  // Rows left out of the list would shift a plain row number onto another entry: the row's
  // own table index is played.
  if (Manager() == nullptr || selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.size()) return;
  const UiExtrasServices::PublisherVideo video = GetUiExtrasServices().PublisherVideoAt(rows[selectedIndex]);
  if (video.name == nullptr) return;
  static_cast<UiMenuStateExtrasVideoPlayer&>(Manager()->GetStateUnchecked(kMenuStateExtrasVideoPlayer)).movieName =
      video.name;
  Manager()->RequestState(kMenuStateExtrasVideoPlayer, true, false, kTransitionSeconds);
  PlayMenuSound(kMenuSoundSelect);
}

void UiMenuStateMorvaneVideos::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeSelect)
    Accept();
  else if (code == kMenuCodeBack && Manager() != nullptr)
    Manager()->PopState(true, kTransitionSeconds);
}

void UiMenuStateMorvaneVideos::OnMouseEvent(int32_t /*kind*/, int32_t index, const char* target) {
  if (!IsPanelTarget(target, kTargetTrailerItem)) return;
  SetSelectedIndex(index);
  OnButtonDown(kMenuCodeSelect, 0);
}

void UiMenuStateMorvaneVideos::OnListboxHighlight(int32_t /*kind*/, int32_t index, const char* target) {
  if (!IsPanelTarget(target, kTargetTrailerItem)) return;
  SetSelectedIndex(index);
  SetHighlight(index, 0);
  PlayMenuSound(kMenuSoundMove);
}

}  // namespace zyn

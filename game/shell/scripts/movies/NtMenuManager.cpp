#include "game/shell/scripts/movies/NtMenuManager.h"

#include "engine/core/Ptr32.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuStateChange.h"
#include "game/ui/map/CampRecord.h"

namespace zyn {

namespace {

// The script's "no menu state".
constexpr int32_t kNoMenuState = -1;

int32_t CurrentMenuState() {
  const uint16_t current = GetUiMenuStateManager().CurrentIndex();
  return current == kMenuStateNone ? kNoMenuState : static_cast<int32_t>(current);
}

void CampRow(void*, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  StoreWord(static_cast<uint8_t*>(result), CampRowWord(GetGameFlowCamps(), IntArgument(n, a, 0)));
}
void AlwaysTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, true); }
void AlwaysFalse(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }
void AnswerNotification(void*, uint32_t n, const uint32_t* a, void*) {
  NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
  if (display != nullptr && display->Current() != nullptr) display->OnInput(IntArgument(n, a, 0), 0);
}
void NotificationShown(void*, uint32_t, const uint32_t*, void* result) {
  const NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
  StoreBoolResult(result, display != nullptr && display->Current() != nullptr);
}
void ClearNotifications(void*, uint32_t, const uint32_t*, void*) {
  if (NotificationDisplayManagerBase* display = GetNotificationDisplayManager()) display->Clear(true);
}
void CurrentState(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, CurrentMenuState()); }
void PushState(void*, uint32_t n, const uint32_t* a, void*) {
  if (n >= 1) GetUiMenuStateManager().PushState(IntArgument(n, a, 0), 0.0f);
}
void ReplaceState(void*, uint32_t n, const uint32_t* a, void*) {
  if (n >= 1) GetUiMenuStateManager().ReplaceTopState(IntArgument(n, a, 0));
}
void InLoadoutEdit(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, CurrentMenuState() == kLoadoutEditMenuState);
}

constexpr BuiltNative kMenuManagerNatives[] = {
    {kMenuNativeCampRow, &CampRow},
    {kMenuNativeAlwaysTrue, &AlwaysTrue},
    {kMenuNativeAnswerNotification, &AnswerNotification},
    {kMenuNativeNotificationShown, &NotificationShown},
    {kMenuNativeClearNotifications, &ClearNotifications},
    {kMenuNativeCurrentState, &CurrentState},
    {kMenuNativePushState, &PushState},
    {kMenuNativeReplaceState, &ReplaceState},
    {kMenuNativeAlwaysFalse, &AlwaysFalse},
    {kMenuNativeInLoadoutEdit, &InLoadoutEdit},
};

}  // namespace

uint32_t CampRowWord(const CampTable& camps, int32_t row) {
  // Rows come from scripts: one outside the table is the empty reference.
  if (camps.records == nullptr || row < 0 || static_cast<uint32_t>(row) >= camps.count) return 0;
  return Ptr32<const CampRecord>(camps.records + row).Word();
}

std::span<const BuiltNative> MenuManagerNatives() { return kMenuManagerNatives; }

}  // namespace zyn

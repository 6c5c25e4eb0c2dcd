#include "game/player/script/NetPlayerInfoNatives.h"

#include <iterator>

#include "engine/core/text/Utf16.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "platform/store/StoreClient.h"

namespace zyn {

NetPlayerInfoFields* FindNetPlayerInfoBySlot(int32_t slot) {
  PlayerNetwork& network = GetPlayerNetwork();
  const uint32_t count = network.PlayerInfoCount();
  for (uint32_t i = 0; i < count; ++i) {
    NetPlayerInfoFields* info = network.PlayerInfoAt(i);
    if (info != nullptr && info->Slot() == slot) return info;
  }
  return nullptr;
}

namespace net_player_info_natives {
namespace {

/// The longest display name handed to a script, in bytes without the terminator.
constexpr int kMaxNameBytes = 255;
/// The player's session states while she leaves.
constexpr int32_t kLeavingStates[] = {12, 13};
/// The flag scripts read and set.
constexpr uint32_t kScriptFlag = 1;
/// The overlay page of a user.
constexpr const char* kUserPage = "steamid";

const NetPlayerInfoFields* InfoOf(const void* self) { return self != nullptr ? ReadNetPlayerInfo(self).info : nullptr; }

// 0: takes the session's player of the slot (none when no player has it).
void TakeSlot(void* self, uint32_t n, const uint32_t* a, void*) {
  HoldNetPlayerInfo(self, FindNetPlayerInfoBySlot(IntArgument(n, a, 0)));
}

// 1: both hold players of one slot.
void SameSlot(void* self, uint32_t n, const uint32_t* a, void* result) {
  const NetPlayerInfoFields* mine = InfoOf(self);
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  const NetPlayerInfoFields* theirs = other != nullptr ? ReadNetPlayerInfo(other).info : nullptr;
  StoreBoolResult(result, mine != nullptr && theirs != nullptr && mine->Slot() == theirs->Slot());
}

// 2 to 5: holds a player; owned here; leaving; the script flag.
void HoldsPlayer(void* self, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, InfoOf(self) != nullptr); }
void IsLocal(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  StoreBoolResult(result, info != nullptr && info->IsOwnedByLocalStation());
}
void IsLeaving(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  const int32_t state = info != nullptr ? info->SessionState() : 0;
  StoreBoolResult(result, info != nullptr && (state == kLeavingStates[0] || state == kLeavingStates[1]));
}
void HasScriptFlag(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  StoreBoolResult(result, info != nullptr && info->HasFlag(kScriptFlag));
}

// 6: sets or clears the script flag.
void SetScriptFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NetPlayerInfoFields* info = self != nullptr ? ReadNetPlayerInfo(self).info : nullptr)
    info->SetFlag(kScriptFlag, BoolArgument(n, a, 0));
}

// 7: the store overlay on the player's page (the value's user id, the default without a player).
void OpenUserPage(void* self, uint32_t, const uint32_t*, void*) {
  if (self != nullptr) platform::StoreClient::ActivateOverlayToUser(kUserPage, ReadNetPlayerInfo(self).userId);
}

// 8: the slot, -1 without a player.
void SlotOf(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  StoreIntResult(result, info != nullptr ? info->Slot() : -1);
}

// 9: the display name in UTF-8, cut to at most 255 bytes; empty without a player.
void DisplayName(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  const char16_t* name = info != nullptr ? info->Name() : nullptr;
  char text[kMaxNameBytes + 1] = {};
  if (name != nullptr) {
    int units = 0;
    while (name[units] != 0) ++units;
    // Whole units are dropped from the end until the rest fits.
    while (units > 0 && Utf16ToUtf8(name, units, text, kMaxNameBytes) == 0) --units;
    const int written = units > 0 ? Utf16ToUtf8(name, units, text, kMaxNameBytes) : 0;
    text[written] = '\0';
  }
  StoreTextResult(result, text);
}

// 10 to 13: the game rules' figures of her and her team; 0 without a player.
void Ranking(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  StoreIntResult(result, info != nullptr ? static_cast<int32_t>(info->RankingValue()) : 0);
}
template <uint32_t kWhich>
void CounterOf(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  StoreIntResult(result, info != nullptr ? info->Counter(kWhich) : 0);
}
void TeamOf(void* self, uint32_t, const uint32_t*, void* result) {
  const NetPlayerInfoFields* info = InfoOf(self);
  StoreIntResult(result, info != nullptr ? info->Team() : 0);
}

constexpr BuiltNative kNetPlayerInfoList[] = {
    {0, &TakeSlot},      {1, &SameSlot},       {2, &HoldsPlayer},    {3, &IsLocal},       {4, &IsLeaving},
    {5, &HasScriptFlag}, {6, &SetScriptFlag},  {7, &OpenUserPage},   {8, &SlotOf},        {9, &DisplayName},
    {10, &Ranking},      {11, &CounterOf<0>},  {12, &CounterOf<1>},  {13, &TeamOf},
};
static_assert(std::size(kNetPlayerInfoList) == 14);

}  // namespace
}  // namespace net_player_info_natives

std::span<const BuiltNative> NetPlayerInfoNatives() { return net_player_info_natives::kNetPlayerInfoList; }

}  // namespace zyn

// A player's preferences as other stations receive them, and her profile's loadout block as
// a save brings it: the input's first part is a loadout block image of any bytes (cut or
// padded to the block's size), whose team and selections must read inside their ranges; the
// rest is a run of received dataset updates of any bytes (the loadout, the characters, the
// team, the player-info handle) to one preferences object, each followed by a spawn's application and a profile's
// refresh of the loadout. A received loadout asking for a refresh marks the object, and
// nothing but an application with a character clears the mark (no character spawns here).
//
// Input: a 16-bit block length and that many block bytes, then steps of one byte (the low
// two bits pick the dataset) followed by a length byte and that many update bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/net/ReadFromBytes.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "game/player/profile/PlayerProfileData.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

/// The block's team and both selections read inside their ranges, whatever its bytes.
void CheckBlock(const uint8_t* data, size_t length) {
  zyn::LoadoutBlock block;
  block.Reset();
  std::memcpy(&block, data, length < sizeof block ? length : sizeof block);
  const int32_t team = block.ValidTeam();
  Check(team >= 0 && team < static_cast<int32_t>(zyn::kLoadoutTeams));
  for (uint32_t side = 0; side < zyn::kLoadoutSides; ++side)
    Check(block.ValidSelection(side) < zyn::kLoadoutsPerSide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t blockLength = std::min<size_t>(size - 2, data[0] | data[1] << 8);
  CheckBlock(data + 2, blockLength);
  zyn::NetPlayerPreferences preferences;
  bool refreshAsked = false;
  for (size_t at = 2 + blockLength; at + 1 < size;) {
    const uint8_t dataset = data[at] & 3u;
    const size_t length = std::min<size_t>(size - at - 2, data[at + 1]);
    const uint8_t* bytes = data + at + 2;
    at += 2 + length;
    if (dataset == 0) {
      const bool read = fuzz_net::ReadFromBytes(bytes, static_cast<uint32_t>(length), preferences.m_dsLoadout);
      if (read) preferences.OnLoadoutReceived();
      refreshAsked = refreshAsked || (read && preferences.m_dsLoadout.m_bRefreshLoadout);
    } else if (dataset == 1) {
      fuzz_net::ReadFromBytes(bytes, static_cast<uint32_t>(length), preferences.m_dsCharacters);
    } else if (dataset == 2) {
      fuzz_net::ReadFromBytes(bytes, static_cast<uint32_t>(length), preferences.m_dsTeam);
    } else {
      // The player-info handle of any value: one that names nothing links nothing.
      fuzz_net::ReadFromBytes(bytes, static_cast<uint32_t>(length), preferences.m_netPlayerInfoHandle);
    }
    // A duplica's own writes and a spawn without a character change nothing.
    preferences.ApplyLoadout();
    preferences.Refresh();
    Check(preferences.IsRefreshRequested() == refreshAsked);
  }
  return 0;
}

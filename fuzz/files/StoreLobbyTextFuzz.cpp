// Any bytes read as a lobby file of the shared store folder: a text taken for a lobby lists
// no more members and data keys than a lobby holds and writes back to the same lobby (its
// owner, size, type, joinable switch, counter, members and data).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/FolderStore.h"
#include "platform/store/StoreLobby.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FolderStore::Lobby lobby;
  if (!platform::FolderStore::ParseLobby(reinterpret_cast<const char*>(data), size, lobby)) return 0;
  if (lobby.members.size() > platform::FolderStore::kMaxLobbyMembers || lobby.maximumMembers == 0 ||
      lobby.maximumMembers > platform::FolderStore::kMaxLobbyMembers ||
      lobby.data.size() > platform::StoreLobby::kMaxDataKeys) {
    std::abort();
  }
  const std::string text = platform::FolderStore::FormatLobby(lobby);
  platform::FolderStore::Lobby again;
  if (!platform::FolderStore::ParseLobby(text.data(), text.size(), again) || again.owner != lobby.owner ||
      again.members != lobby.members || again.maximumMembers != lobby.maximumMembers || again.type != lobby.type ||
      again.joinable != lobby.joinable || again.counter != lobby.counter || again.data != lobby.data) {
    std::abort();
  }
  return 0;
}

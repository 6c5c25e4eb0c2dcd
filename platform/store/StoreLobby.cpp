/*
 * Keeps a lobby's published text data within fixed limits and picks lobbies for a list request.
 * Values are stored as text and parsed as numbers only when a filter looks at them. A request
 * first gathers its filters; List then drops unlisted lobbies, applies the equal filters as a yes
 * or no test, and orders the rest by their summed distance from the near filters. Nothing here
 * locks.
 */
#include "platform/store/StoreLobby.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/store/StoreNetworking.h"

namespace platform {
namespace {

constexpr uint64_t kFarthest = std::numeric_limits<uint64_t>::max();

// The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is signed
// and being refused as control characters.
bool IsKeyCharacter(char c) { return static_cast<unsigned char>(c) > ' ' && c != 0x7F; }

bool IsValueCharacter(char c) { return c != '\n' && c != '\r' && c != '\0'; }

uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return b > kFarthest - a ? kFarthest : a + b; }

uint64_t AbsoluteDifference(int64_t a, int64_t b) {
  // Through unsigned words: the difference of two 64-bit numbers may not fit a signed one.
  return a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b) : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
}

}  // namespace

bool StoreLobby::HasMember(uint64_t user) const {
  return std::find(members.begin(), members.end(), user) != members.end();
}

// Both checks come before any change, so a refusal leaves the data intact. The counter is not
// touched here; stepping it is left to the caller.
bool StoreLobby::SetData(const std::string& key, const std::string& value) {
  if (key.empty() || key.size() > kMaxKeyBytes || !std::all_of(key.begin(), key.end(), IsKeyCharacter)) return false;
  if (value.size() > kMaxValueBytes || !std::all_of(value.begin(), value.end(), IsValueCharacter)) return false;
  if (value.empty()) {
    data.erase(key);
    return true;
  }
  auto it = data.find(key);
  // Replacing comes before the limit check, so a lobby already holding 32 keys can still change
  // their values.
  if (it != data.end()) {
    it->second = value;
    return true;
  }
  if (data.size() >= kMaxDataKeys) return false;
  data.emplace(key, value);
  return true;
}

std::string StoreLobby::GetData(const std::string& key) const {
  auto it = data.find(key);
  return it != data.end() ? it->second : std::string();
}

bool StoreLobby::IsListed() const {
  return type == StoreNetworking::kLobbyPublic && joinable && !members.empty() && members.size() < maximumMembers;
}

bool StoreLobby::GetNumber(const std::string& key, int64_t& number) const {
  auto it = data.find(key);
  if (it == data.end() || it->second.empty()) return false;
  const char* text = it->second.c_str();
  char* end = nullptr;
  // strtoll reports overflow only through errno and does not clear it on success, so an older
  // error would otherwise reject a good number.
  errno = 0;
  const long long read = std::strtoll(text, &end, 10);
  // The whole text must be used up: "12" reads as 12, while "12a" and "abc" fail.
  if (errno != 0 || end == text || *end != '\0') return false;
  number = read;
  return true;
}

bool StoreLobbyFilters::Add(const std::string& key, int64_t value, bool near) {
  if (key.empty() || filters_.size() >= kMaxFilters) return false;
  filters_.push_back({key, value, near});
  return true;
}

bool StoreLobbyFilters::AddEqual(const std::string& key, int64_t value) { return Add(key, value, false); }

bool StoreLobbyFilters::AddNear(const std::string& key, int64_t value) { return Add(key, value, true); }

bool StoreLobbyFilters::Matches(const StoreLobby& lobby) const {
  for (const Filter& filter : filters_) {
    if (filter.near) continue;
    int64_t number = 0;
    if (!lobby.GetNumber(filter.key, number) || number != filter.value) return false;
  }
  return true;
}

uint64_t StoreLobbyFilters::Distance(const StoreLobby& lobby) const {
  uint64_t distance = 0;
  for (const Filter& filter : filters_) {
    if (!filter.near) continue;
    int64_t number = 0;
    // Saturating keeps a missing key last, as a wrapped sum would look near. Values 7 and 9
    // against targets 10 and 5 give 3 + 4 = 7.
    distance = SaturatingAdd(distance, lobby.GetNumber(filter.key, number) ? AbsoluteDifference(number, filter.value)
                                                                         : kFarthest);
  }
  return distance;
}

std::vector<uint64_t> StoreLobbyFilters::List(const std::vector<std::pair<uint64_t, const StoreLobby*>>& lobbies) const {
  std::vector<std::pair<uint64_t, uint64_t>> found;  // {distance, id}
  for (const auto& [id, lobby] : lobbies) {
    if (lobby != nullptr && lobby->IsListed() && Matches(*lobby)) found.emplace_back(Distance(*lobby), id);
  }
  // Stable, so ties keep the caller's order; without near filters every distance is 0. Cutting
  // must follow sorting to keep the nearest.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (found.size() > kMaxListed) found.resize(kMaxListed);
  std::vector<uint64_t> ids;
  ids.reserve(found.size());
  for (const auto& entry : found) ids.push_back(entry.second);
  return ids;
}

}  // namespace platform

/*
 * Stands in for a store with environment variables, text files and queues. Init marks the client
 * as running and puts the leaderboards in force; most queries answer with a failure or an empty
 * value outside that span. Achievements and statistics are loaded from the user's files on first
 * use, changed in memory and written back by StoreStats alone. Events, installed content and
 * overlay changes are queued, and reach their listeners when RunCallbacks is called, on the thread
 * that calls it. Networking is opened and closed by its own pair of calls, apart from Init and
 * Shutdown.
 */
#include "platform/store/StoreClient.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/DurableFile.h"
#include "platform/store/FolderStore.h"
#include "platform/store/LocalLeaderboards.h"
#include "platform/store/StoreAppTicket.h"
#include "platform/store/StoreLeaderboards.h"
#include "platform/store/StoreNetworking.h"
#include "platform/system/Folders.h"

namespace platform {
namespace {
// Main thread only, except the dump comment, which is written before any crash can read it.
std::atomic<bool> g_running{false};
StoreClient::OverlayListener g_overlayListener = nullptr;
void* g_overlayUser = nullptr;
// One flag and one state, not a queue: if the overlay is shown and hidden before the next
// RunCallbacks, the listener hears only the last change.
bool g_overlayPending = false;
bool g_overlayShown = false;
char g_dumpComment[256];
// The user's achievements, read from the store folder on first use; main thread only.
std::set<std::string> g_achievements;
bool g_achievementsRead = false;
// The user's integer statistics, read with the achievements.
std::map<std::string, int32_t> g_stats;
std::string g_overlayDialog;
uint64_t g_overlayRequestUser = 0;
std::vector<std::pair<StoreClient::EventListener, void*>> g_eventListeners;
std::vector<int32_t> g_pendingEvents;
StoreClient::ContentInstalledListener g_contentListener = nullptr;
void* g_contentUser = nullptr;
std::vector<uint32_t> g_pendingContent;
// The game's application id on the store.
constexpr uint32_t kGameAppId = 900000;
constexpr uint64_t kDefaultUserId = 1;
constexpr size_t kMaxAchievementName = 128;

// A variable that is set but empty counts as unset.
const char* EnvironmentOr(const char* name, const char* fallback) {
  const char* value = getenv(name);
  return value != nullptr && value[0] != '\0' ? value : fallback;
}
// The user's file of the store folder with the given stem ("achievements", "stats").
std::string UserFilePath(const char* stem) {
  // The user id is part of the name, so users sharing a folder keep separate files: "stats" for
  // user 1 gives "stats-1.txt". The result is empty when there is no store folder.
  const std::string folder = StoreClient::GetStoreFolder();
  if (folder.empty()) return {};
  char name[64];
  snprintf(name, sizeof name, "%s-%" PRIu64 ".txt", stem, StoreClient::GetUserId());
  return folder + name;
}

// Statistics are stored as "<name> <value>" lines, so a blank inside a name would shift the value
// and a line break would split the record.
bool IsKeptName(const char* name) {
  return name != nullptr && name[0] != '\0' && strlen(name) <= kMaxAchievementName && strpbrk(name, " \t\r\n") == nullptr;
}

// Reads "<name> <value>" lines; a line that is not one is skipped.
void ReadStats(FILE* file) {
  // The longest valid line fits: 128 for the name, 1 for the blank, 11 for "-2147483648", then the
  // line break and the terminator make 142 of 144 bytes.
  char line[kMaxAchievementName + 16];
  while (fgets(line, sizeof line, file) != nullptr) {
    line[strcspn(line, "\r\n")] = '\0';
    char* blank = strchr(line, ' ');
    if (blank == nullptr) continue;
    *blank = '\0';
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it on success, so an old error
    // would reject a good line.
    errno = 0;
    const long value = strtol(blank + 1, &end, 10);
    // The whole rest of the line must be a number that fits 32 bits: "kills 12" is kept, while
    // "kills", "kills 12x" and "kills 3000000000" are skipped.
    if (!IsKeptName(line) || errno != 0 || end == blank + 1 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) {
      continue;
    }
    g_stats[line] = static_cast<int32_t>(value);
  }
}

// Reads the achieved names (one per line; longer lines are skipped) and the statistics once
// per run.
void ReadAchievements() {
  if (g_achievementsRead) return;
  // Set before the files are opened, so a missing file simply means nothing achieved yet and is
  // not tried again until Shutdown clears the flag.
  g_achievementsRead = true;
  const std::string path = UserFilePath("achievements");
  if (FILE* file = path.empty() ? nullptr : fopen(path.c_str(), "r")) {
    // Room for a name of full length, its line break and the terminator.
    char line[kMaxAchievementName + 2];
    while (fgets(line, sizeof line, file) != nullptr) {
      size_t length = strcspn(line, "\r\n");
      if (length == 0 || length > kMaxAchievementName) continue;
      g_achievements.emplace(line, length);
    }
    fclose(file);
  }
  const std::string statsPath = UserFilePath("stats");
  if (FILE* file = statsPath.empty() ? nullptr : fopen(statsPath.c_str(), "r")) {
    ReadStats(file);
    fclose(file);
  }
}

// The text goes to a temporary file beside the target, and the replacement starts only after that
// write succeeded, so a failed write leaves the kept file as it was.
bool WriteWhole(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  return WriteDurableFile(temporary, text.data(), text.size()) && CommitFileReplacement(temporary, path);
}
}  // namespace

namespace {
std::unique_ptr<LocalLeaderboards> g_leaderboards;
}  // namespace

bool StoreClient::Init() {
  // Must come before the leaderboards are made: GetUserId answers 0 until the client is running,
  // and they would be opened for the wrong user.
  g_running = true;
  if (g_leaderboards == nullptr) {
    g_leaderboards = std::make_unique<LocalLeaderboards>(GetStoreFolder(), GetUserId());
    SetStoreLeaderboards(g_leaderboards.get());
  }
  return true;
}

// Achievements and statistics not yet written by StoreStats are dropped here. Clearing the read
// flag makes the next run load the files again. Event and content listeners stay registered.
void StoreClient::Shutdown() {
  // Taken out of force before being destroyed, so the getter never hands out a dead object;
  // leaderboards that someone else put in force are left alone.
  if (GetStoreLeaderboards() == g_leaderboards.get()) SetStoreLeaderboards(nullptr);
  g_leaderboards.reset();
  g_running = false;
  g_achievements.clear();
  g_stats.clear();
  g_achievementsRead = false;
  g_overlayListener = nullptr;
  g_overlayPending = false;
  g_pendingEvents.clear();
  g_pendingContent.clear();
  StoreAppTicket::Reset();
}

bool StoreClient::IsRunning() { return g_running; }

namespace {
std::unique_ptr<FolderStore> g_folderStore;
}  // namespace

uint16_t StoreClient::StartNetworking() {
  // A second call opens nothing and returns the port already in use.
  if (!g_running || g_folderStore != nullptr) return g_folderStore != nullptr ? g_folderStore->GetPort() : 0;
  auto store = std::make_unique<FolderStore>(GetStoreFolder(), GetUserId());
  // A store that did not open is destroyed on return and never put in force.
  if (!store->IsOpen()) return 0;
  g_folderStore = std::move(store);
  SetStoreNetworking(g_folderStore.get());
  return g_folderStore->GetPort();
}

void StoreClient::StopNetworking() {
  if (g_folderStore == nullptr) return;
  // Same order as for the leaderboards: out of force first, then destroyed, and only when the one
  // in force is ours.
  if (GetStoreNetworking() == g_folderStore.get()) SetStoreNetworking(nullptr);
  g_folderStore.reset();
}

// Delivers in a fixed order: ticket, events, installed content, overlay, networking, leaderboards.
// Does nothing while the client is stopped, so whatever is queued then waits for a later run or is
// cleared by Shutdown.
void StoreClient::RunCallbacks() {
  if (!g_running) return;
  StoreAppTicket::Deliver();
  std::vector<int32_t> events;
  // Swapping the queue out lets a listener queue another event without disturbing this loop; the
  // new event is delivered by the next call.
  events.swap(g_pendingEvents);
  for (const int32_t event : events) {
    // The copy is made anew for each event, so a listener added or removed during one event counts
    // from the next event on.
    const auto listeners = g_eventListeners;  // a listener may remove itself
    for (const auto& [listener, user] : listeners) listener(event, user);
  }
  std::vector<uint32_t> installed;
  installed.swap(g_pendingContent);
  for (const uint32_t applicationId : installed) {
    if (g_contentListener != nullptr) g_contentListener(applicationId, g_contentUser);
  }
  if (g_overlayPending) {
    // Cleared before the call, so a change that the listener itself queues is kept for the next
    // round.
    g_overlayPending = false;
    if (g_overlayListener != nullptr) g_overlayListener(g_overlayShown, g_overlayUser);
  }
  if (StoreNetworking* store = GetStoreNetworking()) store->RunCallbacks();
  if (StoreLeaderboards* boards = GetStoreLeaderboards()) boards->RunCallbacks();
}

void StoreClient::AddEventListener(EventListener listener, void* user) {
  if (listener == nullptr) return;
  for (const auto& entry : g_eventListeners) {
    if (entry.first == listener && entry.second == user) return;
  }
  g_eventListeners.emplace_back(listener, user);
}

// Removing the first match is enough, because AddEventListener refuses a pair that is already
// there.
void StoreClient::RemoveEventListener(EventListener listener, void* user) {
  for (auto it = g_eventListeners.begin(); it != g_eventListeners.end(); ++it) {
    if (it->first == listener && it->second == user) {
      g_eventListeners.erase(it);
      return;
    }
  }
}

void StoreClient::QueueEvent(int32_t event) { g_pendingEvents.push_back(event); }

const char* StoreClient::GetCurrentGameLanguage() {
  return g_running ? EnvironmentOr("VALLORN_STORE_LANGUAGE", "english") : nullptr;
}

const char* StoreClient::GetIPCountry() { return g_running ? EnvironmentOr("VALLORN_STORE_COUNTRY", "US") : ""; }

void StoreClient::SetOverlayListener(OverlayListener listener, void* user) {
  g_overlayListener = listener;
  g_overlayUser = user;
}

void StoreClient::QueueOverlayChange(bool shown) {
  g_overlayPending = true;
  g_overlayShown = shown;
}

uint64_t StoreClient::GetUserId() {
  if (!g_running) return 0;
  const char* text = getenv("VALLORN_STORE_USER_ID");
  char* end = nullptr;
  const unsigned long long id = text != nullptr ? strtoull(text, &end, 10) : 0;
  // The whole text must be a nonzero decimal number: "42" gives 42, while "42x", "0" and an empty
  // value give the default id 1.
  return text != nullptr && end != text && *end == '\0' && id != 0 ? id : kDefaultUserId;
}

// Unlike a statistic's name, an achievement's name may contain blanks, since it has a line of its
// own in the file.
bool StoreClient::SetAchievement(const char* name) {
  if (!g_running || name == nullptr || name[0] == '\0' || strlen(name) > kMaxAchievementName ||
      strpbrk(name, "\r\n") != nullptr)
    return false;
  ReadAchievements();
  g_achievements.emplace(name);
  return true;
}

bool StoreClient::StoreStats() {
  if (!g_running) return false;
  // Without this read, storing before any other access would replace the user's files with empty
  // ones.
  ReadAchievements();
  const std::string path = UserFilePath("achievements");
  const std::string statsPath = UserFilePath("stats");
  if (path.empty() || statsPath.empty()) return false;
  std::string text;
  for (const std::string& name : g_achievements) text += name + "\n";
  std::string stats;
  for (const auto& [name, value] : g_stats) stats += name + " " + std::to_string(value) + "\n";
  // The statistics are written only after the achievements succeeded, so false can mean that the
  // first file is already updated.
  return WriteWhole(path, text) && WriteWhole(statsPath, stats);
}

bool StoreClient::GetStat(const char* name, int32_t* value) {
  if (!g_running || name == nullptr || value == nullptr) return false;
  ReadAchievements();
  // Uses find because operator[] would add the unknown name with 0, and StoreStats would then
  // write it out.
  auto it = g_stats.find(name);
  *value = it != g_stats.end() ? it->second : 0;
  return true;
}

bool StoreClient::SetStat(const char* name, int32_t value) {
  if (!g_running || !IsKeptName(name)) return false;
  // Read first, or a later load from the file would overwrite the value set here.
  ReadAchievements();
  g_stats[name] = value;
  return true;
}

bool StoreClient::GetAchievement(const char* name, bool* achieved) {
  if (!g_running || name == nullptr || achieved == nullptr) return false;
  ReadAchievements();
  *achieved = g_achievements.count(name) != 0;
  return true;
}

void StoreClient::ActivateOverlayToUser(const char* dialog, uint64_t userId) {
  g_overlayDialog = dialog != nullptr ? dialog : "";
  g_overlayRequestUser = userId;
}

// The lobby id travels in the user id's place, and GetLastOverlayUser returns it.
void StoreClient::ActivateOverlayInviteDialog(uint64_t lobby) { ActivateOverlayToUser("LobbyInvite", lobby); }

void StoreClient::SetContentInstalledListener(ContentInstalledListener listener, void* user) {
  g_contentListener = listener;
  g_contentUser = user;
}

void StoreClient::QueueContentInstalled(uint32_t applicationId) { g_pendingContent.push_back(applicationId); }

uint32_t StoreClient::GetAppId() { return kGameAppId; }

void StoreClient::ActivateOverlayToStore(uint32_t applicationId, int32_t /*flag: the store's page options*/) {
  g_overlayDialog = "store";
  g_overlayRequestUser = applicationId;
}

// The pointer refers to the shared string, so it holds only until the next overlay request.
const char* StoreClient::GetLastOverlayDialog() { return g_overlayDialog.c_str(); }
uint64_t StoreClient::GetLastOverlayUser() { return g_overlayRequestUser; }

// Copies by hand into a fixed buffer, without allocating or locking, so it can be called from a
// signal handler. A text of 300 characters is cut to 255 plus the terminator; null or "" clears
// the comment.
void StoreClient::SetMiniDumpComment(const char* comment) {
  size_t length = 0;
  while (comment != nullptr && comment[length] != '\0' && length + 1 < sizeof(g_dumpComment)) ++length;
  if (length > 0) memcpy(g_dumpComment, comment, length);
  g_dumpComment[length] = '\0';
}

const char* StoreClient::GetMiniDumpComment() { return g_dumpComment; }

void StoreClient::WriteMiniDump(uint32_t, const void*, uint32_t) {}

std::string StoreClient::GetStoreFolder() {
  std::string folder;
  // Only an absolute path is accepted; a relative one falls back to the runtime folder, since it
  // would depend on each process's working directory.
  if (const char* chosen = getenv("VALLORN_STORE_FOLDER"); chosen != nullptr && chosen[0] == '/') {
    folder = chosen;
  } else {
    char runtime[platform::kMaxPath];
    if (!platform::GetUserFolder(platform::UserFolder::Runtime, runtime, sizeof runtime)) return {};
    folder = std::string(runtime) + "vallorn-store";
  }
  // Neither branch leaves the string empty, so back() is valid here.
  if (folder.back() != '/') folder += '/';
  mkdir(folder.c_str(), 0700);
  return folder;
}

}  // namespace platform

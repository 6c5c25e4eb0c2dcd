#include "platform/store/StoreClient.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
// Main thread only, except the dump comment, which is written before any crash can read it.
bool g_running = false;
StoreClient::OverlayListener g_overlayListener = nullptr;
void* g_overlayUser = nullptr;
bool g_overlayPending = false;
bool g_overlayShown = false;
char g_dumpComment[256];

const char* EnvironmentOr(const char* name, const char* fallback) {
  const char* value = getenv(name);
  return value != nullptr && value[0] != '\0' ? value : fallback;
}
}  // namespace

bool StoreClient::Init() {
  g_running = true;
  return true;
}

void StoreClient::Shutdown() {
  g_running = false;
  g_overlayListener = nullptr;
  g_overlayPending = false;
}

bool StoreClient::IsRunning() { return g_running; }

void StoreClient::RunCallbacks() {
  if (!g_running || !g_overlayPending) return;
  g_overlayPending = false;
  if (g_overlayListener != nullptr) g_overlayListener(g_overlayShown, g_overlayUser);
}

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

void StoreClient::SetMiniDumpComment(const char* comment) {
  size_t length = 0;
  while (comment != nullptr && comment[length] != '\0' && length + 1 < sizeof(g_dumpComment)) ++length;
  if (length > 0) memcpy(g_dumpComment, comment, length);
  g_dumpComment[length] = '\0';
}

const char* StoreClient::GetMiniDumpComment() { return g_dumpComment; }

void StoreClient::WriteMiniDump(uint32_t, const void*, uint32_t) {}

}  // namespace platform

/*
 * Keeps one function pointer per service in file-local state: registering again replaces the
 * earlier one, registering null switches the service off, and each Call function tests for null
 * first.
 */
#include "engine/file/FileSystemHooks.h"

namespace zyn {
namespace {
FileWaitKeepAlive g_keepAlive = nullptr;
DataRootHandler g_dataRootHandler = nullptr;
}  // namespace

void SetFileWaitKeepAlive(FileWaitKeepAlive keepAlive) { g_keepAlive = keepAlive; }

void CallFileWaitKeepAlive() {
  if (g_keepAlive != nullptr) g_keepAlive();
}

void SetDataRootHandler(DataRootHandler handler) { g_dataRootHandler = handler; }

void CallDataRootHandler(const char* archiveName) {
  if (g_dataRootHandler != nullptr) g_dataRootHandler(archiveName);
}

}  // namespace zyn

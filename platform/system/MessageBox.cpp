#include "platform/system/MessageBox.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {
// Relaxed suffices: the handler is a plain function pointer set before use, with no data behind it.
std::atomic<MessageBoxHandler> g_handler{nullptr};

void WriteAll(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}
}  // namespace

void ShowMessageBox(const char* title, const char* text) {
  if (title == nullptr) title = "";
  if (text == nullptr) text = "";
  const MessageBoxHandler handler = g_handler.load(std::memory_order_relaxed);
  if (handler != nullptr && handler(title, text)) return;
  // Plain writes, no stdio: this runs on fatal paths where the heap may be broken.
  const size_t length = strlen(text);
  WriteAll(title, strlen(title));
  WriteAll(": ", 2);
  WriteAll(text, length);
  if (length == 0 || text[length - 1] != '\n') WriteAll("\n", 1);
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler.store(handler, std::memory_order_relaxed); }

}  // namespace platform

/*
 * Converts a UTF-16 line to UTF-8 in two passes, one to measure and one to convert, and prints it.
 */
#include "net/kit/log/LogDevice.h"

#include "engine/core/text/Utf16.h"
#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

void LogDeviceConsole::Output(const String& line) {
  std::FILE* stream = stream_ != nullptr ? stream_ : stdout;
  const char16_t* text = line.IsNull() ? u"" : line.GetText();
  const int bytes = zyn::Utf16ToUtf8(text, -1, nullptr, 0);
  char stackArea[512];
  char* utf8 = stackArea;
  // Lines over 512 bytes need a block; if none can be had, the line is skipped but the stream is
  // still flushed.
  if (bytes > static_cast<int>(sizeof(stackArea))) utf8 = static_cast<char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), bytes));
  if (utf8 != nullptr && bytes > 0 && zyn::Utf16ToUtf8(text, -1, utf8, bytes) > 0) std::fprintf(stream, "%s\n", utf8);
  if (utf8 != stackArea) MemoryManager::Free(MemoryManager::GetDefault(), utf8);
  std::fflush(stream);
}

}  // namespace Corvane

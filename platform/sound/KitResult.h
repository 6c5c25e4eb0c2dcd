#pragma once
// Result codes of the sound kit: 0 is success, every other value names what went wrong.
// The program logs a failure with the kit's own text for it (KitResultText).

#include <cstdint>

namespace zyn {

enum KitResult : int32_t {
  kKitOk = 0,
  kKitErrFormat = 19,            // bad or truncated data
  kKitErrFileEof = 22,           // read past the end of a file
  kKitErrFileNotFound = 23,
  kKitErrUnsupported = 25,       // unsupported file or audio format
  kKitErrInvalidHandle = 36,     // a released or stale object
  kKitErrInvalidParam = 37,
  kKitErrInvalidPosition = 38,
  kKitErrMemory = 44,            // the pool is out of memory
  kKitErrCannotPoint = 45,       // the data cannot be played where it lies
  kKitErrNotReady = 46,          // a non-blocking sound still opening
  kKitErrNoChannel = 50,         // no free channel
  kKitErrUninitialised = 55,     // the system is not initialised
  kKitErrOutputInit = 58,        // the output could not be opened in the mode asked
  kKitErrTooManyChannels = 79,
  kKitErrHeaderSize = 82,        // a bad extended header size
  kKitErrVersion = 84,           // file format version not supported
};

/// The kit's text for a result; never null.
const char* KitResultText(int32_t result);

}  // namespace zyn

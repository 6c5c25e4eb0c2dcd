/*
 * Turns a result code into a fixed English sentence for the log.
 */
#include "platform/sound/KitResult.h"

namespace zyn {

// The texts are string literals, so the pointer stays valid for the whole run and the caller must
// not free it. Because the switch is on a plain int32_t, the compiler does not point out an
// enumerator that has no case: a code added to KitResult needs its own line here, or it is logged
// as unknown.
const char* KitResultText(int32_t result) {
  switch (result) {
    case kKitOk: return "No errors.";
    case kKitErrFormat: return "Unsupported or corrupt data.";
    case kKitErrFileEof: return "End of file unexpectedly reached while trying to read essential data.";
    case kKitErrFileNotFound: return "File not found.";
    case kKitErrUnsupported: return "Unsupported file or audio format.";
    case kKitErrInvalidHandle: return "An invalid object handle was used.";
    case kKitErrInvalidParam: return "An invalid parameter was passed to this function.";
    case kKitErrInvalidPosition: return "An invalid seek position was passed to this function.";
    case kKitErrMemory: return "Not enough memory or resources.";
    case kKitErrCannotPoint: return "The data cannot be played from where it lies in memory.";
    case kKitErrNotReady: return "The operation could not be performed because the sound is not ready.";
    case kKitErrNoChannel: return "No free channel to play on.";
    case kKitErrUninitialised: return "The sound system has not been initialised.";
    case kKitErrOutputInit: return "Error initialising the output device.";
    case kKitErrTooManyChannels: return "The sound has more channels than the system can play.";
    case kKitErrHeaderSize: return "A sample header states a bad size.";
    case kKitErrVersion: return "Version of the file format is not supported.";
    // Also takes numbers that KitResult does not name, such as 1, so the result is not null for
    // those either.
    default: return "Unknown error.";
  }
}

}  // namespace zyn

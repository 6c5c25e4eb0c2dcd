#pragma once
// The file callbacks the kit reads its streamed sounds through. A stream's name is a path of
// the engine's file system; each read the kit asks for on its own thread is queued, handed to
// the file system as a request by the main thread's sound step, and answered as its bytes
// arrive. Neither thread waits for the other: the kit polls its read's result. A name that
// is a live stream channel's (StreamChannel.h) opens that channel instead, read from its ring.
//
//   kit.SetFileSystem(zyn::KitFileCallbacks());   // sound start-up
//   per frame, after the kit update: zyn::ServiceKitFileReads();
//   GetFileSystem()->Update() then delivers the bytes into the kit's buffers.

#include <cstdint>

#include "platform/sound/SoundKit.h"

namespace zyn {

/// The kit's stream file buffer, and the block alignment its reads are asked with.
inline constexpr int32_t kKitFileBlockAlign = 2048;

/// The four callbacks below with the block alignment.
KitFileSystem KitFileCallbacks();
/// Main thread: opens a file of the engine's file system; its size and a handle.
KitResult KitFileOpen(const char* name, uint32_t* size, void** handle, void** userData);
/// The handle goes once no read of it is in flight.
KitResult KitFileClose(void* handle, void* userData);
/// Any thread: queues a read of [offset, offset + size); its result is stored when it ends.
KitResult KitFileReadAsync(KitAsyncRead* read, void* userData);
/// Any thread: once it returns, nothing more is written to the read or its buffer.
KitResult KitFileCancel(KitAsyncRead* read, void* userData);
/// Main thread, per frame: hands the queued reads to the file system.
void ServiceKitFileReads();
/// Reads queued or in flight (for tests).
uint32_t PendingKitFileReads();

}  // namespace zyn

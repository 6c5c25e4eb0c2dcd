#pragma once
// A stream's file: opened through the engine's file system and read one request at a time;
// each read's bytes arrive in a buffer of the game heap that the completion callback sees
// once, then goes.
//
//   StreamFile* file = zyn::OpenStreamFile("audio/streams/x.mul");   // null: missing
//   zyn::ReadStreamFile(file, 8192, 0x30000, &OnRead, stream);       // OnRead(data, size, stream)
//   zyn::CancelStreamRead(file);                                     // OnRead(null, 0, stream) follows
//   zyn::CloseStreamFile(file);                                      // no read in flight
//
// Main thread: completions arrive in the file system's Update.

#include <cstdint>

#include "engine/file/FileSystem.h"

namespace zyn {

/// A read's completion: the bytes read (null when cancelled or failed) and their count.
using StreamReadCallback = void (*)(const uint8_t* data, uint32_t size, void* context);

struct StreamFile {
  FileRequest* request;  // the read in flight, or null
  uint32_t offset;
  uint32_t size;
  void* context;
  uint32_t fileSize;
  char path[kMaxPathLength + 1];
};

/// The file when it exists (its size read), else null.
StreamFile* OpenStreamFile(const char* path);
/// Asks for [offset, offset + size); one read at a time. False when the file system refused.
bool ReadStreamFile(StreamFile* file, uint32_t offset, uint32_t size, StreamReadCallback callback, void* context);
/// Cancels the read in flight; its callback comes with null data.
void CancelStreamRead(StreamFile* file);
void CloseStreamFile(StreamFile* file);
/// Stream files open now.
uint32_t OpenStreamFileCount();

}  // namespace zyn

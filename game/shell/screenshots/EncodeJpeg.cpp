#include "game/shell/screenshots/EncodeJpeg.h"

// libjpeg needs FILE and size_t declared before its header.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "engine/core/log/Log.h"

namespace zyn::Screenshots {
namespace {

// The largest side a JPEG can have.
constexpr uint32_t kMaxJpegSide = 65500;
constexpr size_t kCountingChunk = 4096;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf escape;
};

// libjpeg's default would end the process: report and leave through the jump instead.
void OnJpegError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  Log("Screenshot: JPEG encoding failed: %s", message);
  longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// A destination that writes into a caller's buffer, or only counts when it has none.
struct Destination {
  jpeg_destination_mgr base;
  uint8_t* buffer;       // null: counting pass
  size_t capacity;
  size_t written;        // bytes counted or written
  bool full;             // the caller's buffer is full; later bytes go to the chunk
  bool overflowed;
  JOCTET chunk[kCountingChunk];
};

void InitDestination(j_compress_ptr info) {
  Destination* dest = reinterpret_cast<Destination*>(info->dest);
  dest->written = 0;
  dest->full = false;
  dest->overflowed = false;
  if (dest->buffer != nullptr) {
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = dest->capacity;
  } else {
    dest->base.next_output_byte = dest->chunk;
    dest->base.free_in_buffer = kCountingChunk;
  }
}

boolean EmptyDestination(j_compress_ptr info) {
  Destination* dest = reinterpret_cast<Destination*>(info->dest);
  if (dest->buffer != nullptr) {
    // libjpeg asks as soon as the buffer is full, even when nothing follows: only bytes
    // that land in the chunk afterwards are more than the counting pass gave.
    if (dest->full) dest->overflowed = true;
    dest->full = true;
  } else {
    dest->written += kCountingChunk;
  }
  dest->base.next_output_byte = dest->chunk;
  dest->base.free_in_buffer = kCountingChunk;
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  Destination* dest = reinterpret_cast<Destination*>(info->dest);
  if (dest->buffer != nullptr) {
    if (dest->full && dest->base.free_in_buffer < kCountingChunk) dest->overflowed = true;
    dest->written = dest->full ? dest->capacity : dest->capacity - dest->base.free_in_buffer;
  } else {
    dest->written += kCountingChunk - dest->base.free_in_buffer;
  }
}

// Converts 0x00RRGGBB pixels into R, G, B bytes and writes the rows one at a time.
void WriteJpegRows(j_compress_ptr info, const uint32_t* pixels, uint8_t* row) {
  const uint32_t width = info->image_width;
  while (info->next_scanline < info->image_height) {
    const uint32_t* source = pixels + static_cast<size_t>(info->next_scanline) * width;
    for (uint32_t x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(source[x] >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(source[x]);
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(info, rows, 1);
  }
}

// One compression pass into the destination; false when libjpeg reported an error.
bool CompressPass(jpeg_compress_struct* info, ErrorManager* errors, Destination* dest, const uint32_t* pixels,
                  uint8_t* row) {
  if (setjmp(errors->escape) != 0) return false;
  info->dest = &dest->base;
  jpeg_start_compress(info, TRUE);
  WriteJpegRows(info, pixels, row);
  jpeg_finish_compress(info);
  return !dest->overflowed;
}

}  // namespace

uint8_t* EncodeJpeg(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* outSize, int quality) {
  *outSize = 0;
  if (pixels == nullptr || width == 0 || height == 0 || width > kMaxJpegSide || height > kMaxJpegSide) return nullptr;
  uint8_t* row = static_cast<uint8_t*>(malloc(static_cast<size_t>(width) * 3));
  Destination* dest = static_cast<Destination*>(calloc(1, sizeof(Destination)));
  if (row == nullptr || dest == nullptr) {
    free(row);
    free(dest);
    return nullptr;
  }
  dest->base.init_destination = InitDestination;
  dest->base.empty_output_buffer = EmptyDestination;
  dest->base.term_destination = TermDestination;

  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  uint8_t* jpeg = nullptr;
  bool ok = false;
  if (setjmp(errors.escape) == 0) {
    jpeg_create_compress(&info);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    ok = CompressPass(&info, &errors, dest, pixels, row);
    if (ok) {
      dest->capacity = dest->written;
      dest->buffer = jpeg = static_cast<uint8_t*>(malloc(dest->capacity));
      ok = jpeg != nullptr && CompressPass(&info, &errors, dest, pixels, row) && dest->written == dest->capacity;
    }
  }
  jpeg_destroy_compress(&info);
  free(row);
  const size_t size = dest->written;
  free(dest);
  if (!ok) {
    free(jpeg);
    return nullptr;
  }
  *outSize = static_cast<uint32_t>(size);
  return jpeg;
}

}  // namespace zyn::Screenshots

#pragma once
// Encodes a captured frame as a baseline JPEG in memory.
//
//   uint32_t size = 0;
//   uint8_t* jpeg = zyn::Screenshots::EncodeJpeg(pixels, width, height, &size, 85);
//   ...
//   free(jpeg);
//
// The image is compressed twice: a first pass only counts the bytes, so the second
// writes into a buffer of exactly that size.

#include <cstdint>

namespace zyn::Screenshots {

/// The quality screenshots are saved at.
constexpr int kScreenshotQuality = 85;

/// Encodes width x height pixels (32 bits each, 0x00RRGGBB, rows packed) at the quality
/// (1..100); answers a malloc'ed buffer and its size, or null (size 0) on failure.
uint8_t* EncodeJpeg(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* outSize, int quality);

}  // namespace zyn::Screenshots

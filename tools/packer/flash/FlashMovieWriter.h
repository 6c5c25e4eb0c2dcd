#pragma once
// Writes movie files as the Flash kit reads them (platform/flash/MovieReader.h): the header,
// plain or zlib-compressed, with the stage rectangle, rate and frame count, then the body text.
//
//   packer::FlashMovieHeader header{.width = 1280, .height = 720, .frameCount = 10};
//   std::vector<uint8_t> gfx = packer::WriteFlashMovie(header, "clip _root.panel\n");

#include <cstdint>
#include <string_view>
#include <vector>

namespace packer {

struct FlashMovieHeader {
  uint32_t width = 1280;   ///< pixels
  uint32_t height = 720;   ///< pixels
  float frameRate = 30.0f;
  uint16_t frameCount = 1;
  uint8_t version = 8;
  bool compressed = false;
};

std::vector<uint8_t> WriteFlashMovie(const FlashMovieHeader& header, std::string_view body);

}  // namespace packer

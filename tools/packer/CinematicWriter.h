#pragma once
// Writes cinematic data as a media stream delivers it to the cinematic handler: the header
// (anchors, actors with bind matrices, lights and custom channels, cameras, channel pairs and
// an optional actor trailer), then one run-length coded record per frame with its subtitle
// text, each starting at a multiple of 16 bytes, and the end marker.
//
//   packer::CinematicSource source;
//   source.cameras = {0};
//   source.frames.push_back({0, std::vector<float>(16, 1.0f), ""});
//   std::vector<uint8_t> bytes = packer::WriteCinematic(source);

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct CinematicAnchorSource {
  int32_t unitIndex = 0;
  int32_t introIndex = 0;
  int32_t firstChannel = 0;
};

struct CinematicActorSource {
  int32_t id = 0;
  int32_t sub = -1;
  int32_t firstChannel = 0;
  std::vector<std::array<float, 16>> bindMatrices;  ///< one per bone group, row-major
  int32_t lightFirstChannel = 0;
  std::vector<std::array<int32_t, 6>> lights;       ///< bone, kind, flag, value, value, preset
  int32_t customCount = 0;
  int32_t customFirstChannel = 0;
  float finalPosition[3] = {};
  float finalRotation[3] = {};
  int32_t anchorUnit = 0;
};

struct CinematicFrameSource {
  int32_t number = 0;
  std::vector<float> values;  ///< one per channel, in channel order
  std::string text;           ///< subtitle entries ("0\rText\r"), empty for none
};

struct CinematicSource {
  int32_t headerWord = 0;  ///< the number of the last frame
  int32_t unitIndex = 0;
  std::vector<CinematicAnchorSource> anchors;
  std::vector<CinematicActorSource> actors;
  std::vector<int32_t> cameras;  ///< first channel of each camera
  int32_t extraWord = 0;
  std::vector<std::array<int32_t, 2>> pairs;
  bool trailer = false;  ///< write the actors' final placements
  std::vector<CinematicFrameSource> frames;
  bool endMarker = true;
};

/// The channels the header names (9 per anchor, 3 + 14 per bone and 10 per light and the
/// custom ones per actor, 16 per camera, 1 per pair).
int32_t CinematicChannelCount(const CinematicSource& source);
/// The header bytes alone (their size is the header's headerSize).
std::vector<uint8_t> WriteCinematicHeader(const CinematicSource& source);
/// Header, frames and end marker.
std::vector<uint8_t> WriteCinematic(const CinematicSource& source);

}  // namespace packer

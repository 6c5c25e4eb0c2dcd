#pragma once
// The settings every packet and end point of one stream type consults: the checksum base
// byte, the compression and encryption algorithms, the bundling state and the constants of
// the reliable protocol. One record per value of the port byte's 4-bit type nibble, per
// kit instance.
//
//   Corvane::StreamSettings& settings = Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO);
//   settings.SetMaxTransmissions(20);
//   settings.compression = &zlib;          // not owned: cleared again before zlib goes
//
// End points copy the ping period, maximum silence, window size and initial round-trip
// time when they are made, so later changes reach only new end points; packets read the
// other fields afresh.

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/transport/streams/StreamBundling.h"

namespace Corvane {

class CompressionAlgorithm;
class EncryptionAlgorithm;

/// The stream types (valid values 1-9; 0 is valid but unnamed).
enum StreamType : uint32_t {
  kStreamTypeDO = 1,
  kStreamTypeRV = 2,
  kStreamTypeRVSec = 3,
  kStreamTypeSBMGMT = 4,
  kStreamTypeNAT = 5,
  kStreamTypeSessionDiscovery = 6,
  kStreamTypeNATEcho = 7,
  kStreamTypeRouting = 8,
  kStreamTypeGame = 9,
};

/// The highest valid stream type; higher ones are reported but still looked up.
constexpr uint32_t kMaxValidStreamType = 9;
/// Records kept: one for every value of the 4-bit type nibble.
constexpr uint32_t kStreamTypeSlots = 16;
/// The checksum base byte of every stream type: both ends of a connection must share it.
constexpr uint8_t kStreamChecksumBase = 0x5A;

/// "DO", "RV" ... for the valid types, "Unknown!" for any other.
const char* GetStreamTypeName(uint32_t type);


/// What an end point copies of its type's settings when it is made: changes of the record
/// after that reach only end points made later.
struct EndPointSettings {
  uint32_t pingPeriod;
  uint32_t maxSilence;
  uint32_t windowSize;
  uint32_t initialRoundTripTime;
};

struct StreamSettings {
  /// Characters of the key text, its terminator not counted.
  static constexpr uint32_t kMaxKeyText = 100;

  uint8_t checksumBase = kStreamChecksumBase;
  CompressionAlgorithm* compression = nullptr;  // not owned
  EncryptionAlgorithm* encryption = nullptr;    // not owned
  StreamBundling bundling;
  uint32_t maxTransmissions = 20;
  uint32_t pingPeriod = 1000;   // ms
  uint32_t maxSilence = 5000;   // ms
  uint32_t windowSize = 8;
  float earlyBackOffFactor = 1.25f;
  float lateBackOffFactor = 1.0f;
  uint32_t backOffThreshold = 50;
  uint32_t initialRoundTripTime = 250;  // ms
  uint32_t roundTripSampleLimit = 50;
  /// The longest message an end point reassembles from fragments; a longer one is discarded
  /// (far above any message the kit sends).
  uint32_t maxMessageSize = 4u << 20;  // bytes
  uint8_t pingsEnabled = 1;
  uint8_t tracePackets = 0;
  char16_t keyText[kMaxKeyText + 1] = {};

  /// The current kit instance's record of a type; a type above 9 is reported ("Invalid
  /// stream type." at level 5) and its nibble's record returned all the same.
  static StreamSettings& ForType(uint32_t type);
  /// One kit instance's record of a type's nibble, without the report.
  static StreamSettings& ForInstance(uint32_t type, uint32_t instance);

  /// The multiplayer set-up's setters: each stores its value and answers success.
  Result SetMaxTransmissions(uint32_t n);
  Result SetPingPeriod(uint32_t ms);
  Result SetMaxSilence(uint32_t ms);
  /// Copies at most kMaxKeyText characters of the text (null: empty).
  void SetKeyText(const char16_t* text);
  /// The values a new end point starts from.
  EndPointSettings CopyForEndPoint() const { return {pingPeriod, maxSilence, windowSize, initialRoundTripTime}; }
};

}  // namespace Corvane

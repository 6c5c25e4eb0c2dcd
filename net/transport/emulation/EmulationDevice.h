#pragma once
// The settings of one direction of the network emulation: a bandwidth, a latency with a
// random jitter, and a loss probability. The transport routes the direction's datagrams
// through its pipelines only while the device is enabled.
//
//   Corvane::OutputEmulationDevice output;
//   output.SetBandwidth(64000);    // bits per second
//   output.SetLatency(80);
//   output.SetLoss(0.05f);
//   output.Enable();

#include <cstdint>

namespace Corvane {

class EmulationDevice {
 public:
  /// The bandwidth that sets no limit.
  static constexpr int32_t kUnlimited = -1;

  virtual ~EmulationDevice() = default;
  virtual void Enable() { enabled_ = 1; }

  bool IsEnabled() const { return enabled_ != 0; }
  int32_t GetBandwidth() const { return bandwidth_; }
  uint32_t GetLatency() const { return latency_; }
  uint32_t GetJitter() const { return jitter_; }
  float GetLoss() const { return loss_; }
  /// Bits per second; kUnlimited for none.
  void SetBandwidth(int32_t bitsPerSecond) { bandwidth_ = bitsPerSecond; }
  void SetLatency(uint32_t ms) { latency_ = ms; }
  /// A further delay of 0 to jitter − 1 ms (none for 0).
  void SetJitter(uint32_t ms) { jitter_ = ms; }
  /// The probability, 0 to 1, that a datagram is dropped.
  void SetLoss(float probability) { loss_ = probability; }

 private:
  uint32_t enabled_ = 0;
  uint32_t reserved_ = 0;
  int32_t bandwidth_ = kUnlimited;
  uint32_t latency_ = 0;
  uint32_t jitter_ = 0;
  float loss_ = 0.0f;
};

class OutputEmulationDevice : public EmulationDevice {};
class InputEmulationDevice : public EmulationDevice {};

}  // namespace Corvane

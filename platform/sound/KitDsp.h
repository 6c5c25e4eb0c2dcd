#pragma once
// Units of the kit's mixing graph. Each unit sums its inputs (each through a connection
// with its own mix level) and then processes the sum: an effect, a program's read callback,
// a channel group's mixer, a channel's resampled sound. The output pulls from the master
// group's head unit once per block.
//
//   zyn::KitDsp* lowpass = nullptr;
//   kit.CreateDspByType(zyn::kKitDspLowpass, &lowpass);
//   group->AddDsp(lowpass, nullptr);           // between the group's head and what it held
//   lowpass->SetParameter(0, 800.0f);          // cutoff in Hz
//   lowpass->Release();
//
// Every operation takes the kit's lock: the mixer thread reads the graph block by block.

#include <cstdint>

#include "platform/sound/KitPool.h"
#include "platform/sound/KitResult.h"
#include "platform/sound/KitTypes.h"

namespace zyn {

class SoundKit;
class KitDsp;
class KitChannelGroup;

/// The link from an input unit to the unit that sums it, with its mix level.
struct KitDspConnection {
  KitDsp* input;
  KitDsp* output;
  float mix;

  KitResult SetMix(float level);
  KitResult GetMix(float* level) const;
};

/// A program unit's processing: `in` holds the summed inputs, `out` gets the result.
using KitDspReadCallback = KitResult (*)(KitDsp* unit, const float* in, float* out, uint32_t frames,
                                         int32_t inChannels, int32_t outChannels);

/// What the program gives for a unit of its own.
struct KitDspDescription {
  char name[32];
  int32_t parameterCount;
  KitDspReadCallback read;  // runs on the mixer thread
  void* userData;
};

inline constexpr int32_t kKitDspMaxParameters = 16;

class KitDsp {
 public:
  KitDsp(SoundKit* kit, int32_t type);
  ~KitDsp();
  KitDsp(const KitDsp&) = delete;
  KitDsp& operator=(const KitDsp&) = delete;

  KitResult SetParameter(int32_t index, float value);
  KitResult GetParameter(int32_t index, float* value) const;
  KitResult GetNumParameters(int32_t* count) const;
  KitResult GetType(int32_t* type) const;
  /// The index-th unit that sums this one, with the connection.
  KitResult GetOutput(int32_t index, KitDsp** output, KitDspConnection** connection);
  /// The index-th input.
  KitResult GetInput(int32_t index, KitDsp** input, KitDspConnection** connection);
  KitResult GetNumInputs(int32_t* count) const;
  KitResult GetNumOutputs(int32_t* count) const;
  /// Adds `input` to what this unit sums; a unit is never its own input.
  KitResult AddInput(KitDsp* input, KitDspConnection** connection);
  /// Cuts the link between this unit and `target`, whichever side it is.
  KitResult DisconnectFrom(KitDsp* target);
  KitResult DisconnectAll(bool inputs, bool outputs);
  /// Takes the unit out of its chain, joining its inputs to its outputs.
  KitResult Remove();
  KitResult SetActive(bool active);
  KitResult GetActive(bool* active) const;
  KitResult SetBypass(bool bypass);
  KitResult GetBypass(bool* bypass) const;
  KitResult SetUserData(void* data);
  KitResult GetUserData(void** data) const;
  KitResult GetSystemObject(SoundKit** kit) const;
  /// Disconnects and frees the unit.
  KitResult Release();

 private:
  friend class SoundKit;
  friend class KitChannelGroup;
  friend class KitMixer;
  friend struct KitDspConnection;

  void Disconnect(KitDspConnection* connection);
  KitDspConnection* Connect(KitDsp* input, float mix);

  SoundKit* kit_;
  int32_t type_;
  float parameters_[kKitDspMaxParameters] = {};
  int32_t parameterCount_ = 0;
  bool active_ = false;
  bool bypass_ = false;
  void* userData_ = nullptr;
  KitArray<KitDspConnection*> inputs_;
  KitArray<KitDspConnection*> outputs_;
  KitDspReadCallback read_ = nullptr;
  // Mixing state, the mixer thread's under the kit lock.
  float* buffer_ = nullptr;       // one block of the output's channels
  uint64_t tick_ = 0;             // the block the buffer holds
  int32_t channel_ = -1;          // a channel head's channel index
  float filter_[8] = {};          // per-channel filter state
  float* delay_ = nullptr;        // delay line (reverb)
  uint32_t delayLength_ = 0;
  uint32_t delayAt_ = 0;
};

/// Parameter count and defaults of a unit type.
void KitDspDefaults(int32_t type, int32_t* count, float* values);

}  // namespace zyn

/*
 * Maintains the graph of mixing units. Each link is one KitDspConnection entered in two lists, the
 * input's outputs_ and the output's inputs_; Connect and Disconnect create and free it and keep
 * both lists in step. Public calls that walk or change links take the kit's lock, which is
 * recursive, so Release can hold it while the destructor cuts the unit's links. Parameters and
 * flags are only stored here; the mixer acts on them when it next evaluates the unit.
 */
#include "platform/sound/KitDsp.h"

#include <cstring>
#include <mutex>

#include "platform/sound/SoundKit.h"

namespace zyn {

namespace {

// One row per unit type: the first `count` entries of `values` are its start values, the rest are
// zero filler.
struct DspDefaults {
  int32_t type;
  int32_t count;
  // As wide as the longest row. It must not exceed kKitDspMaxParameters, because the constructor
  // copies a row into parameters_.
  float values[15];
};

// Parameter counts and start values of the unit types.
constexpr DspDefaults kDefaults[] = {
    {kKitDspOscillator, 2, {0.0f, 220.0f}},
    {kKitDspLowpass, 2, {5000.0f, 1.0f}},
    {kKitDspItLowpass, 2, {5000.0f, 1.0f}},
    {kKitDspHighpass, 2, {5000.0f, 1.0f}},
    {kKitDspEcho, 5, {500.0f, 0.5f, 0.0f, 1.0f, 1.0f}},
    {kKitDspFlange, 4, {0.45f, 0.55f, 1.0f, 0.1f}},
    {kKitDspDistortion, 1, {0.5f}},
    {kKitDspNormalize, 3, {5000.0f, 0.1f, 20.0f}},
    {kKitDspParamEq, 3, {8000.0f, 1.0f, 1.0f}},
    {kKitDspPitchShift, 4, {1.0f, 1024.0f, 4.0f, 0.0f}},
    {kKitDspChorus, 8, {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f, 0.0f}},
    {kKitDspReverb, 6, {0.5f, 0.5f, 1.0f, 0.0f, 0.66f, 0.0f}},
    {kKitDspItEcho, 5, {50.0f, 50.0f, 500.0f, 500.0f, 0.0f}},
    {kKitDspCompressor, 4, {0.0f, 50.0f, 50.0f, 0.0f}},
    {kKitDspSfxReverb, 15,
     {0.0f, -10000.0f, 0.0f, 1.49f, 0.83f, -2602.0f, 0.007f, 200.0f, 0.011f, 100.0f, 100.0f, 5000.0f, 250.0f, 0.0f,
      -10000.0f}},
    {kKitDspLowpassSimple, 1, {5000.0f}},
};

}  // namespace

// A type without a row, such as kKitDspMixer, gets a count of 0 and leaves `values` untouched.
void KitDspDefaults(int32_t type, int32_t* count, float* values) {
  *count = 0;
  for (const DspDefaults& entry : kDefaults) {
    if (entry.type != type) continue;
    *count = entry.count;
    memcpy(values, entry.values, sizeof(float) * entry.count);
  }
}

KitResult KitDspConnection::SetMix(float level) {
  // A connection has no kit of its own, so it borrows the lock through its output unit, which must
  // still exist.
  std::lock_guard<std::recursive_mutex> hold(output->kit_->Lock());
  mix = level;
  return kKitOk;
}

KitResult KitDspConnection::GetMix(float* level) const {
  std::lock_guard<std::recursive_mutex> hold(output->kit_->Lock());
  *level = mix;
  return kKitOk;
}

KitDsp::KitDsp(SoundKit* kit, int32_t type) : kit_(kit), type_(type) {
  // parameters_ is zeroed by its initialiser before this runs, so entries past the type's count
  // read as 0.
  KitDspDefaults(type, &parameterCount_, parameters_);
}

KitDsp::~KitDsp() {
  // Links go first: the units at their other ends still point at them, and the mixer would
  // otherwise follow a link to a freed unit.
  DisconnectAll(true, true);
  kit_->Pool().Free(buffer_);
  kit_->Pool().Free(delay_);
}

KitResult KitDsp::SetParameter(int32_t index, float value) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  // Recorded before the range check, so refused calls appear in the record too.
  kit_->Record("DSP::setParameter", type_, index, value);
  if (index < 0 || index >= parameterCount_) return kKitErrInvalidParam;
  // Stored as given; the mixer applies limits when it uses a value, for example raising a filter
  // cutoff below 1 to 1.
  parameters_[index] = value;
  return kKitOk;
}

KitResult KitDsp::GetParameter(int32_t index, float* value) const {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  if (index < 0 || index >= parameterCount_) return kKitErrInvalidParam;
  *value = parameters_[index];
  return kKitOk;
}

KitResult KitDsp::GetNumParameters(int32_t* count) const {
  *count = parameterCount_;
  return kKitOk;
}

KitResult KitDsp::GetType(int32_t* type) const {
  *type = type_;
  return kKitOk;
}

KitResult KitDsp::GetOutput(int32_t index, KitDsp** output, KitDspConnection** connection) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  if (index < 0 || static_cast<uint32_t>(index) >= outputs_.Count()) return kKitErrInvalidParam;
  // Either result pointer may be null if the caller wants only the other. The connection stays
  // owned by the graph and dies when the link is cut.
  if (output != nullptr) *output = outputs_[index]->output;
  if (connection != nullptr) *connection = outputs_[index];
  return kKitOk;
}

KitResult KitDsp::GetInput(int32_t index, KitDsp** input, KitDspConnection** connection) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  if (index < 0 || static_cast<uint32_t>(index) >= inputs_.Count()) return kKitErrInvalidParam;
  if (input != nullptr) *input = inputs_[index]->input;
  if (connection != nullptr) *connection = inputs_[index];
  return kKitOk;
}

KitResult KitDsp::GetNumInputs(int32_t* count) const {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  *count = static_cast<int32_t>(inputs_.Count());
  return kKitOk;
}

KitResult KitDsp::GetNumOutputs(int32_t* count) const {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  *count = static_cast<int32_t>(outputs_.Count());
  return kKitOk;
}

// Makes this unit sum `input` at level `mix`, or returns null with the graph unchanged when memory
// runs out. It takes no lock, so the caller must hold the kit's.
KitDspConnection* KitDsp::Connect(KitDsp* input, float mix) {
  auto* connection = KitNew<KitDspConnection>(kit_->Pool(), KitDspConnection{input, this, mix});
  if (connection == nullptr) return nullptr;
  if (!inputs_.Push(kit_->Pool(), connection) || !input->outputs_.Push(kit_->Pool(), connection)) {
    // Undoes a half-made link. This also runs when the first Push failed, so Remove has to accept
    // a connection that is not in the list.
    inputs_.Remove(connection);
    KitDelete(kit_->Pool(), connection);
    return nullptr;
  }
  return connection;
}

// Takes the link out of both lists before freeing it. Pointers to it obtained from AddInput,
// GetInput or GetOutput are invalid afterwards.
void KitDsp::Disconnect(KitDspConnection* connection) {
  connection->output->inputs_.Remove(connection);
  connection->input->outputs_.Remove(connection);
  KitDelete(kit_->Pool(), connection);
}

KitResult KitDsp::AddInput(KitDsp* input, KitDspConnection** connection) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  if (input == nullptr || input == this) return kKitErrInvalidParam;
  KitDspConnection* made = Connect(input, 1.0f);
  // On failure the caller's pointer is set to null along with the kKitErrMemory result.
  if (connection != nullptr) *connection = made;
  return made != nullptr ? kKitOk : kKitErrMemory;
}

KitResult KitDsp::DisconnectFrom(KitDsp* target) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  for (uint32_t i = 0; i < inputs_.Count(); ++i) {
    if (inputs_[i]->input == target) {
      // Cuts only the first link found, inputs before outputs; two units linked twice need two
      // calls. Returning at once also avoids walking a list that has just changed.
      Disconnect(inputs_[i]);
      return kKitOk;
    }
  }
  for (uint32_t i = 0; i < outputs_.Count(); ++i) {
    if (outputs_[i]->output == target) {
      Disconnect(outputs_[i]);
      return kKitOk;
    }
  }
  return kKitErrInvalidParam;
}

// Each Disconnect shortens the list it is reading, so taking entry 0 until the count is zero
// visits every link.
KitResult KitDsp::DisconnectAll(bool inputs, bool outputs) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  while (inputs && inputs_.Count() != 0) Disconnect(inputs_[0]);
  while (outputs && outputs_.Count() != 0) Disconnect(outputs_[0]);
  return kKitOk;
}

KitResult KitDsp::Remove() {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  // Every input feeds every output the unit fed, at the output's level.
  for (uint32_t o = 0; o < outputs_.Count(); ++o) {
    KitDsp* output = outputs_[o]->output;
    // New links go into the neighbours' lists, not this unit's, so both loops keep valid indexes.
    // Two inputs and three outputs make six links, and an input's own mix into this unit is not
    // carried over.
    for (uint32_t i = 0; i < inputs_.Count(); ++i) output->Connect(inputs_[i]->input, outputs_[o]->mix);
  }
  // Must come after the joining loops, which still read the links freed here.
  DisconnectAll(true, true);
  return kKitOk;
}

KitResult KitDsp::SetActive(bool active) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  // An inactive unit yields nothing when evaluated, so whatever it sums goes silent with it. Units
  // start inactive.
  active_ = active;
  return kKitOk;
}

KitResult KitDsp::GetActive(bool* active) const {
  *active = active_;
  return kKitOk;
}

KitResult KitDsp::SetBypass(bool bypass) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  kit_->Record("DSP::setBypass", type_, bypass ? 1 : 0);
  // Bypass skips only the unit's processing; its summed inputs still pass through, unlike with an
  // inactive unit.
  bypass_ = bypass;
  return kKitOk;
}

KitResult KitDsp::GetBypass(bool* bypass) const {
  *bypass = bypass_;
  return kKitOk;
}

KitResult KitDsp::SetUserData(void* data) {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  userData_ = data;
  return kKitOk;
}

KitResult KitDsp::GetUserData(void** data) const {
  std::lock_guard<std::recursive_mutex> hold(kit_->Lock());
  *data = userData_;
  return kKitOk;
}

KitResult KitDsp::GetSystemObject(SoundKit** kit) const {
  *kit = kit_;
  return kKitOk;
}

KitResult KitDsp::Release() {
  // Copied out because the unit, and kit_ with it, is gone once KitDelete returns, while the lock
  // is released after that.
  SoundKit* kit = kit_;
  std::lock_guard<std::recursive_mutex> hold(kit->Lock());
  kit->Record("DSP::release", type_);
  KitDelete(kit->Pool(), this);
  return kKitOk;
}

}  // namespace zyn

#pragma once
// A process-wide service with a built-in default that a later layer (or a test) can replace:
// the form every not-yet-built subsystem takes until its real implementation installs itself.
//
//   Replaceable<SoundLayer> g_soundLayer;                 // starts as a default SoundLayer
//   SoundLayer& GetSoundLayer() { return g_soundLayer.Get(); }
//   void SetSoundLayer(SoundLayer* layer) { g_soundLayer.Set(layer); }   // null: the default again

namespace zyn {

template <class T>
class Replaceable {
 public:
  T& Get() const { return *current_; }
  /// Installs `replacement` (not owned); null puts the default back.
  void Set(T* replacement) { current_ = replacement != nullptr ? replacement : &default_; }

 private:
  T default_{};
  T* current_ = &default_;
};

}  // namespace zyn

#pragma once
// A replicated effect component, over the generated NetFXComponent: the fade state of an
// instance's visual effects and the fade requests. A request starts its fade on the effect
// component of the game instance that the component's owner mirrors; without an owner that
// resolves, a game instance or an effect component it does nothing.

#include <cstdint>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetFXComponent_DO.h"

namespace zyn {

class NetFXComponent : public Corvane::_DO_NetFXComponent {
 public:
  /// The last fade started.
  struct Fade {
    bool fadeIn = false;
    int32_t type = 0;
    float duration = 0.0f;
    bool dieOnEnd = false;
  };

  using Corvane::_DO_NetFXComponent::RMC_FadeIn;
  using Corvane::_DO_NetFXComponent::RMC_FadeOut;

  void RMC_FadeIn(int32_t iType, float fDuration);
  void RMC_FadeOut(int32_t iType, float fDuration, bool bDieOnEnd);

  /// The fades started, and the last of them.
  uint32_t GetFadeCount() const { return fades_; }
  const Fade& GetLastFade() const { return lastFade_; }

  /// Settled master with its owner's effects component: the component's fade value,
  /// draw-group flags and draw-group fade go into the fade state, which is sent.
  void PublishFadeState();
  /// A fade state arrived: the next duplica frame applies it.
  void MarkReceived() { received_ = true; }
  bool IsReceived() const { return received_; }
  /// Binds to the owner's effects component and marks the state received (pending while
  /// either is missing).
  void Initialize() override;
  /// The duplica frame: a received fade state goes into the effects component once no fade
  /// of its own runs there.
  void PreUpdate() override;
  /// A twin left master without its component deletes itself.
  void OnOperationEnd(Corvane::DOOperation& operation) override { DeleteWhenOrphaned(operation); }

 protected:
  ISavableComponent* FindGameComponent() const override;

 private:
  void Start(const Fade& fade);

  Fade lastFade_;
  uint32_t fades_ = 0;
  bool received_ = false;
};

}  // namespace zyn

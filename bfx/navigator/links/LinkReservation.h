#pragma once
// How agents share a link that limits its users: an agent asks whether the link is full
// before it chooses it, and holds a reservation for as long as it is on the link. The
// link's flow, made the first time it is needed, counts the live reservations.
//
//   if (!bfx::IsLinkFull(link)) {
//     auto* reservation = new (bfx::kCategoryNavigator) bfx::LinkReservation(link, 1);
//     ... traverse ...
//     delete reservation;
//   }

#include <cstdint>

#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

class LinkBase;

/// The link the handle names, or null (empty, gone, or not a link).
LinkBase* LinkOfHandle(const ResourceHandle& handle);

/// True when an agent must not take the link: no link behind the handle, a flow that could
/// not be made, or as many users as its limit (a limit of 0 never fills).
bool IsLinkFull(const ResourceHandle& link);

class LinkReservation : public HandleTargetBase {
 public:
  /// Holds a reference to the link and counts itself among its users (making the link's
  /// flow on demand); takes the navigator's next reservation serial.
  LinkReservation(const ResourceHandle& link, int32_t owner);
  /// Uncounts itself when it was counted and the link is still there.
  ~LinkReservation() override;
  LinkReservation(const LinkReservation&) = delete;
  LinkReservation& operator=(const LinkReservation&) = delete;

  const ResourceHandle& GetLink() const { return link_; }
  int32_t GetOwner() const { return owner_; }
  int32_t GetSerial() const { return serial_; }
  /// Whether the link's flow counts it (false when there was no link or no flow).
  bool IsCounted() const { return counted_; }

 private:
  ResourceHandle link_;
  int32_t owner_;
  int32_t serial_;
  bool counted_ = false;
};

}  // namespace bfx

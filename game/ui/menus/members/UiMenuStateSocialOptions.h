#pragma once
// The publisher hub: whether the game's user is linked to a members account, whether its
// e-mail is confirmed and its social-network account linked, the way into the members form,
// and the option to share progress to the social network. Each entry checks the account anew;
// while the check runs only Back and the page buttons act, and a result that comes after the
// player left is dropped.
//
//   rows: 0 members service, 1 share

#include <cstdint>
#include <memory>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/members/UiMembersService.h"

namespace zyn {

class UiMenuStateSocialOptions final : public UiMenuStateGeneric, public IImageReceiver {
 public:
  enum Row : int32_t { kRowMembers, kRowShare };

  UiMenuStateSocialOptions(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData&, uintptr_t) override {}

  /// Shows the check running and asks the service for the account's status (a status request
  /// for the same user already out stays the one answered).
  void RequestAccountStatus();
  void OnStatusResult(int32_t result, MembersMenuRequest* request);

  std::shared_ptr<MembersMenuRequest> statusRequest;  ///< null when no check runs
  MembersMenuAccount account;

 private:
  /// True for the codes that act while a check runs.
  static bool PassesDuringCheck(int32_t code);
  void ShowAccount();
  void ShowFailure(int32_t result);
  void SendShareOption(bool fromInput);
  void Message(const char* key);
  const char* Text(const char* key);
  bool IsLinked() const { return account.linkState == MembersMenuAccount::kLinked; }

  Callback2P<UiMenuStateSocialOptions, void, int32_t, MembersMenuRequest*> statusCallback_;
};

}  // namespace zyn

#pragma once
// A post to the player's social-network wall through the online services, which hold the
// connection: a text post ("FB_PostToWall") or, with an image name, a post with the image
// and its link texts ("FB_PostImageToWall"). The account's social-network token and user id
// go with it. The service's error codes land in the request's own list; the result stays 1.
//
//   zyn::FacebookPost post;
//   post.SetMessage("Earned Sharp!");
//   zyn::RequestFacebookPost(account, post, nullptr);   // nobody waits for the answer

#include <cstddef>
#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "game/player/profile/KVRAccount.h"
#include "game/player/profile/KVRErrors.h"
#include "online/OLRequest.h"

namespace zyn {

struct FacebookPost {
  static constexpr size_t kTextSize = 64;
  enum Text : uint32_t { kMessage = 0, kImageName = 1, kLinkName = 2, kLinkCaption = 3, kLinkDescription = 4, kTextCount = 5 };

  /// Copies at most 63 characters of the text (null: empty).
  void SetText(uint32_t which, const char* text);
  void SetMessage(const char* text) { SetText(kMessage, text); }
  void SetImageName(const char* text) { SetText(kImageName, text); }
  void SetLinkDescription(const char* text) { SetText(kLinkDescription, text); }

  char texts[kTextCount][kTextSize] = {};
};

class FacebookRequest final : public OLRequest {
 public:
  static constexpr int32_t kRequestKind = 5;
  enum Type : int32_t { kTextPost = 1, kImagePost = 2 };

  FacebookRequest(const KVRAccount& account, const FacebookPost& post, int32_t type, OLRequestCallback* completion)
      : OLRequest(kRequestKind, completion), account_(account), post_(post), type_(type) {}

  const char* GetServiceOperationName() const override;
  bool SetupCall(Feldra::ZQuery* query) override;
  void OnCompleted() override;

  int32_t GetType() const { return type_; }
  const KVRErrors& GetErrors() const { return errors_; }

 private:
  KVRAccount account_;
  KVRErrors errors_;
  FacebookPost post_;
  int32_t type_;
};

/// Sends the post (with its image when it names one); the completion may be null.
RCObjectRef<FacebookRequest> RequestFacebookPost(const KVRAccount& account, const FacebookPost& post,
                                                 OLRequestCallback* completion);

}  // namespace zyn

/*
 * RequestFacebookPost picks the post type, copies account and post into a request and submits it;
 * SetupCall then turns them into the operation's parameters, and OnCompleted reads error codes out
 * of a successful answer.
 */
#include "online/FacebookRequest.h"

#include <cstring>

#include "online/KVRResultValue.h"
#include "online/feldra/service/ZQuery.h"

namespace zyn {
namespace {

// In the order of FacebookPost::Text, because SetupCall uses one index for names and texts; the
// message must stay first, as a text post sends only that entry.
constexpr const char* kPostParameters[FacebookPost::kTextCount] = {"message", "imageName", "linkName", "linkCaption",
                                                                   "linkDescription"};

}  // namespace

void FacebookPost::SetText(uint32_t which, const char* text) {
  if (which >= kTextCount) return;
  // Leaves a byte for the terminator: a text of 70 characters keeps its first 63. A null text has
  // length 0 and skips the copy, leaving an empty string.
  const size_t length = text != nullptr ? strnlen(text, kTextSize - 1) : 0;
  if (length > 0) std::memcpy(texts[which], text, length);
  texts[which][length] = '\0';
}

const char* FacebookRequest::GetServiceOperationName() const {
  switch (type_) {
    case kTextPost: return "FB_PostToWall";
    case kImagePost: return "FB_PostImageToWall";
    default: return "";
  }
}

bool FacebookRequest::SetupCall(Feldra::ZQuery* query) {
  errors_.Clear();
  // Another type is refused before the query is touched.
  if (type_ != kTextPost && type_ != kImagePost) return false;
  Feldra::ZQuery::TextMap parameters(kParameterBuckets);
  parameters.Set("facebookToken", account_.socialToken);
  parameters.Set("facebookID", account_.socialUserId);
  const uint32_t count = type_ == kTextPost ? 1u : static_cast<uint32_t>(FacebookPost::kTextCount);
  for (uint32_t i = 0; i < count; ++i) parameters.Set(kPostParameters[i], post_.texts[i]);
  query->SetFunctionImport(GetServiceOperationName(), parameters);
  return true;
}

void FacebookRequest::OnCompleted() {
  if (GetResult() != zynOL::kResultSuccess) return;
  const KVRServiceValue value(FindResultValue());
  errors_.Parse(value.Get());
}

RCObjectRef<FacebookRequest> RequestFacebookPost(const KVRAccount& account, const FacebookPost& post,
                                                 OLRequestCallback* completion) {
  const int32_t type = post.texts[FacebookPost::kImageName][0] != '\0' ? FacebookRequest::kImagePost : FacebookRequest::kTextPost;
  RCObjectRef<FacebookRequest> request(new FacebookRequest(account, post, type, completion));
  OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation);
  return request;
}

}  // namespace zyn

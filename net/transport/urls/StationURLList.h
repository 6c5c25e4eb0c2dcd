#pragma once
// A station's URLs in the order they are published or tried.
//
//   Corvane::StationURLList urls;
//   adapter.GetLocalURLs(urls);

#include <list>

#include "net/transport/urls/StationURL.h"

namespace Corvane {

using StationURLList = std::list<StationURL>;

/// The "type" bit of a URL at which the station is seen from outside.
constexpr uint32_t kURLTypePublic = 2;

/// Whether the URL is a public one.
inline bool IsPublicURL(const StationURL& url) { return (url.GetURLType() & kURLTypePublic) != 0; }

}  // namespace Corvane

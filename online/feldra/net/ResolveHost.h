#pragma once
// A host name, or its dotted IPv4 form, to the network layer's address record, through
// the platform's resolver (which tests script). A failure is only a false answer: no
// error kind is recorded.
//
//   Feldra::ZNetAddress address;
//   if (Feldra::ResolveHost(&address, "services.test")) ...   // kind 0, marker 255

#include "online/feldra/net/ZNetAddress.h"

namespace Feldra {

/// Fills the address from the name, else from its dotted form; false when neither gives one.
bool ResolveHost(ZNetAddress* address, const char* host);

/// The record of an IPv4 address in host order, and back.
ZNetAddress AddressFromHostOrder(uint32_t hostOrder);
uint32_t HostOrderOf(const ZNetAddress& address);

}  // namespace Feldra

#pragma once
// Which site a host belongs to, by the public-suffix list that libsoup carries.
#include <string>

namespace platform {

// The registrable domain of a host ("www.example.co.uk" gives "example.co.uk"), in lower case.
// A host that has none (an IP address, "localhost", a bare public suffix, a malformed name) is
// its own site: the whole host, lower-cased. An empty host gives "".
std::string SiteOfHost(const std::string& host);

// A host name as the engine writes it in addresses: lower case, an international name in its
// ASCII form ("bücher.example" gives "xn--bcher-kva.example"). "" for what is no host name.
std::string AsciiHost(const std::string& host);

}  // namespace platform

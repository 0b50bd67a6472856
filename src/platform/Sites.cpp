#include "platform/Sites.h"

#include <libsoup/soup.h>

#include "platform/GObjectPtr.h"

namespace platform {

std::string SiteOfHost(const std::string& host) {
  if (host.empty()) return {};
  const GCharPtr lower(g_ascii_strdown(host.c_str(), static_cast<gssize>(host.size())));
  GError* failure = nullptr;
  const char* base = soup_tld_get_base_domain(lower.get(), &failure);
  const GErrorPtr error(failure);
  // libsoup refuses IP literals, single labels such as "localhost" and public suffixes: each
  // is a site of its own, compared whole.
  if (base == nullptr) return lower.get();
  return base;
}

std::string AsciiHost(const std::string& host) {
  const GCharPtr ascii(g_hostname_to_ascii(host.c_str()));
  if (!ascii) return {};
  const GCharPtr lower(g_ascii_strdown(ascii.get(), -1));
  return lower.get();
}

}  // namespace platform

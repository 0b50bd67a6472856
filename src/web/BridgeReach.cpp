#include "web/BridgeReach.h"

#include <algorithm>

#include "web/AddressRules.h"

namespace web {

namespace {

// An IP address names one host; nothing ends in it the way subdomains end in their domain.
bool IsAddressLiteral(const std::string& site) {
  return site.find(':') != std::string::npos ||
         site.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

BridgeReach::BridgeReach(std::string_view listed, SiteOfHost siteOfHost) : siteOfHost_(std::move(siteOfHost)) {
  std::size_t start = 0;
  while (start < listed.size()) {
    const std::size_t end = std::min(listed.find_first_of(" \t", start), listed.size());
    std::string site(listed.substr(start, end - start));
    std::transform(site.begin(), site.end(), site.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    // A leading dot ("*.example.com" written as ".example.com") means the same site.
    while (!site.empty() && site.front() == '.') site.erase(0, 1);
    if (!site.empty() && std::find(listed_.begin(), listed_.end(), site) == listed_.end())
      listed_.push_back(std::move(site));
    start = end + 1;
  }
}

std::string BridgeReach::SiteOf(std::string_view address) const {
  const std::string scheme = SchemeOf(address);
  if (scheme == "pkg") return kPackageSite;
  if (scheme != "http" && scheme != "https") return {};
  const std::string host = HostOf(address);
  return host.empty() ? std::string() : siteOfHost_(host);
}

std::vector<std::string> BridgeReach::AllowedSites(std::string_view mainAddress) const {
  std::vector<std::string> sites;
  const std::string main = SiteOf(mainAddress);
  if (!main.empty()) sites.push_back(main);
  for (const std::string& site : listed_)
    if (std::find(sites.begin(), sites.end(), site) == sites.end()) sites.push_back(site);
  return sites;
}

bool BridgeReach::MayCall(std::string_view callerAddress, std::string_view mainAddress) const {
  const std::string caller = SiteOf(callerAddress);
  if (caller.empty()) return false;
  const std::vector<std::string> sites = AllowedSites(mainAddress);
  // A listed domain stands for its subdomains as well, even where the operator wrote one that
  // is not itself registrable; the caller's own site is compared first.
  const std::string host = HostOf(callerAddress);
  for (const std::string& site : sites) {
    if (site == caller) return true;
    if (site != kPackageSite && !IsAddressLiteral(site) && host.size() > site.size() && host.ends_with(site) &&
        host[host.size() - site.size() - 1] == '.')
      return true;
  }
  return false;
}

}  // namespace web

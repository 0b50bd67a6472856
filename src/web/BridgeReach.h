#pragma once
// Which frames of a page may reach window.external: those of the main document's own site and
// of the sites the operator lists. A site is a registrable domain ("example.co.uk"), or a whole
// host where there is none (an IP address, "localhost"); pkg: documents are one site of their
// own. Documents of any other scheme have no site and reach nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

class BridgeReach {
 public:
  // The site of a host (platform::SiteOfHost in the client; tests pass their own).
  using SiteOfHost = std::function<std::string(const std::string& host)>;

  // listed: the operator's bridgeSites value, registrable domains separated by spaces.
  BridgeReach(std::string_view listed, SiteOfHost siteOfHost);

  // The site of a document's address, "" for none.
  std::string SiteOf(std::string_view address) const;

  // The sites whose frames may call while the main document is at mainAddress.
  std::vector<std::string> AllowedSites(std::string_view mainAddress) const;
  // Whether a frame showing callerAddress may call while the main document is at mainAddress.
  bool MayCall(std::string_view callerAddress, std::string_view mainAddress) const;

  const std::vector<std::string>& Listed() const { return listed_; }

  // The site that pkg: documents share.
  static constexpr const char* kPackageSite = "pkg:";

 private:
  std::vector<std::string> listed_;
  SiteOfHost siteOfHost_;
};

}  // namespace web

/*
 * Turns a page's download into a question whether to open its web address in the default browser.
 * A single process-wide flag allows only one question at a time. Offer checks the address, asks
 * through the caller's callback, and then opens it.
 */
#include "web/DownloadOffer.h"

#include "web/AddressRules.h"

namespace web {

bool DownloadOffer::asking_ = false;

namespace {

std::string LastPathPiece(const std::string& address) {
  const std::string path = address.substr(0, address.find_first_of("?#"));
  const std::size_t authority = path.find("//");
  const std::size_t pathStart = path.find('/', authority == std::string::npos ? 0 : authority + 2);
  if (pathStart == std::string::npos) return {};
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::string DownloadOffer::Question(const std::string& address, const std::string& fileName) {
  std::string name = fileName.empty() ? LastPathPiece(address) : fileName;
  if (name.empty()) name = "?";
  return "网页要下载文件“" + name + "”（来自 " + HostOf(address) + "）。\n不会保存任何文件。要在默认浏览器中打开这个地址吗？";
}

DownloadOffer::Outcome DownloadOffer::Offer(const std::string& address, const std::string& fileName, const Ask& ask,
                                            const Open& open) {
  const std::optional<std::string> web = AllowedAddress(address, AddressUse::WebPage);
  if (!web) return Outcome::Refused;
  // This check comes after the address check, so a non-web address is Refused even while a
  // question is up.
  if (asking_) return Outcome::Dropped;
  asking_ = true;
  // An empty ask counts as Cancel.
  const bool yes = ask && ask(Question(*web, fileName));
  asking_ = false;
  if (!yes) return Outcome::Declined;
  if (open) open(*web);
  return Outcome::Opened;
}

}  // namespace web

#pragma once
// What happens to a download a page starts: the view has already cancelled it, so nothing is
// written; for a web address the player may open it in the default browser instead. One
// question at a time for the whole client: downloads that arrive while one is up are dropped.
#include <functional>
#include <string>

namespace web {

class DownloadOffer {
 public:
  enum class Outcome {
    Refused,   // not a web address: nothing asked
    Dropped,   // another question was up
    Declined,  // the player said Cancel (or had no way to answer)
    Opened,    // handed to the default browser
  };
  // Asks the player with the text; true for OK.
  using Ask = std::function<bool(const std::string& text)>;
  using Open = std::function<void(const std::string& address)>;

  static Outcome Offer(const std::string& address, const std::string& fileName, const Ask& ask, const Open& open);

  // The question: names the file (the suggested name, else the address's last path piece)
  // and the host it comes from.
  static std::string Question(const std::string& address, const std::string& fileName);

  static bool QuestionUp() { return asking_; }

 private:
  static bool asking_;
};

}  // namespace web

// A download a page starts: asked about once, for web addresses only, one question at a time.
#include "web/DownloadOffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = web::DownloadOffer::Outcome;

TEST(DownloadOffer, OnlyWebAddressesAreOfferedAndOnlyOkOpens) {
  std::vector<std::string> asked;
  std::vector<std::string> opened;
  // ask builds a question callback that records the text it was shown and returns a fixed answer,
  // so each Offer's prompt can be inspected afterwards.
  auto ask = [&](bool answer) {
    return [&asked, answer](const std::string& text) {
      asked.push_back(text);
      return answer;
    };
  };
  auto open = [&](const std::string& address) { opened.push_back(address); };

  // file:, data: and blob: addresses are refused before any question is asked, which the empty
  // asked list then confirms.
  EXPECT_EQ(web::DownloadOffer::Offer("file:///etc/passwd", "passwd", ask(true), open), Outcome::Refused);
  EXPECT_EQ(web::DownloadOffer::Offer("data:application/octet-stream,x", "x.bin", ask(true), open), Outcome::Refused);
  EXPECT_EQ(web::DownloadOffer::Offer("blob:https://a.example/1", "x.bin", ask(true), open), Outcome::Refused);
  EXPECT_TRUE(asked.empty());

  EXPECT_EQ(web::DownloadOffer::Offer("https://cdn.example.com/f/setup.exe?x=1", "", ask(false), open),
            Outcome::Declined);
  // The leading space is trimmed before the address is opened, as the opened list shows. The
  // earlier offer had an empty file name, yet its question still names "setup.exe", taken from the
  // address path.
  EXPECT_EQ(web::DownloadOffer::Offer(" https://cdn.example.com/patch.zip", "补丁.zip", ask(true), open),
            Outcome::Opened);
  // With no question callback the offer counts as declined, and nothing is asked or opened.
  EXPECT_EQ(web::DownloadOffer::Offer("https://cdn.example.com/a", "a", {}, open), Outcome::Declined);
  ASSERT_EQ(asked.size(), 2u);
  // The question names the file and the host it comes from.
  EXPECT_NE(asked[0].find("setup.exe"), std::string::npos);
  EXPECT_NE(asked[0].find("cdn.example.com"), std::string::npos);
  EXPECT_NE(asked[1].find("补丁.zip"), std::string::npos);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://cdn.example.com/patch.zip"}));
}

TEST(DownloadOffer, DownloadsWhileAQuestionIsUpAreDropped) {
  std::vector<Outcome> inner;
  int questions = 0;
  // Offer marks a question as up while the callback runs, so the two offers started from inside it
  // return Dropped without asking. The flag clears once the outer question returns.
  const Outcome outer = web::DownloadOffer::Offer(
      "https://a.example/one.bin", "one.bin",
      [&](const std::string&) {
        ++questions;
        EXPECT_TRUE(web::DownloadOffer::QuestionUp());
        // The page starts two more while the player thinks.
        for (const char* more : {"https://a.example/two.bin", "https://a.example/three.bin"})
          inner.push_back(web::DownloadOffer::Offer(more, "", [&](const std::string&) { return ++questions > 0; }, {}));
        return false;
      },
      {});
  EXPECT_EQ(outer, Outcome::Declined);
  EXPECT_EQ(inner, (std::vector<Outcome>{Outcome::Dropped, Outcome::Dropped}));
  // questions stays at 1 because the inner callbacks, which would increment it, are never called.
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(web::DownloadOffer::QuestionUp());
}

}  // namespace

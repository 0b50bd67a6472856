// The launcher's pure rules: the game-address marker, centring and the batching of layer
// refreshes.
#include <gtest/gtest.h>

#include "launcher/Centring.h"
#include "launcher/GameUrlMarker.h"
#include "launcher/RenderParticipantList.h"

using launcher::GameUrlFromNavigation;

TEST(GameUrlMarker, MarkerRules) {
  const struct {
    const char* url;
    const char* marker;
    std::optional<std::string> game;
  } cases[] = {
      {"https://games.test/play?s=1&vorrelgame=1", "vorrelgame=", "https://games.test/play?s=1&vorrelgame=1"},
      {"game:https://games.test/play", "game:", "https://games.test/play"},
      {"game:https://games.test/?next=game:2", "game:", "https://games.test/?next=game:2"},
      {"https://portal.test/list", "game:", std::nullopt},
      {"about:blank", "", std::nullopt},  // an empty marker would otherwise match everything
      {"game:", "game:", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GameUrlFromNavigation(c.url, c.marker), c.game) << c.url;
}

TEST(Centring, IntegerRuleOnTheWorkArea) {
  // The adjusted (outer) size is what is centred; the window then takes the image's size.
  EXPECT_EQ(launcher::CentredOrigin({0, 0, 800, 560}, 405, 311), (platform::Point{197, 124}));
  EXPECT_EQ(launcher::CentredOrigin({0, 0, 800, 560}, 399, 285), (platform::Point{200, 137}));
  // A work area that does not start at the origin (a panel on the left and top).
  EXPECT_EQ(launcher::CentredOrigin({40, 30, 800, 560}, 405, 311), (platform::Point{237, 154}));
  // Larger than the work area: truncation toward zero, not flooring.
  EXPECT_EQ(launcher::CentredOrigin({0, 0, 100, 100}, 103, 105), (platform::Point{-1, -2}));
}

namespace {

class Spot : public RenderParticipant {
 public:
  explicit Spot(std::vector<int>* drawn, int tag) : drawn_(drawn), tag_(tag) {}
  void RenderInto(cairo_t*) override { drawn_->push_back(tag_); }
  void Change() { NotifyChanged(); }

 private:
  std::vector<int>* drawn_;
  int tag_;
};

class Listener : public IRenderListener {
 public:
  explicit Listener(RenderParticipantList& list) : list_(list) {}
  void OnParticipantChanged(RenderParticipant&) override { list_.ParticipantChanged(); }

 private:
  RenderParticipantList& list_;
};

}  // namespace

TEST(RenderParticipantList, BatchingRefreshesOnceAndChangesRefreshOtherwise) {
  int refreshes = 0;
  RenderParticipantList list([&] { ++refreshes; });
  Listener listener(list);
  std::vector<int> drawn;
  Spot first(&drawn, 1), second(&drawn, 2), stranger(&drawn, 3);
  list.Add(first, listener);
  list.Add(second, listener);
  EXPECT_EQ(first.Listener(), &listener);

  first.Change();
  EXPECT_EQ(refreshes, 1);

  list.EndBatch();  // without a batch: nothing
  EXPECT_EQ(refreshes, 1);

  list.BeginBatch();
  first.Change();
  second.Change();
  EXPECT_EQ(refreshes, 1);
  list.BeginBatch();  // a second begin ends the first batch with one refresh and stays batching
  EXPECT_EQ(refreshes, 2);
  EXPECT_TRUE(list.Batching());
  second.Change();
  list.EndBatch();
  EXPECT_EQ(refreshes, 3);
  EXPECT_FALSE(list.Batching());

  // Visible participants draw in list order.
  second.SetVisible(false);  // a change: one more refresh
  EXPECT_EQ(refreshes, 4);
  list.RenderAll(nullptr);
  EXPECT_EQ(drawn, std::vector<int>{1});

  // Removing one that is not in the list only clears its listener.
  stranger.SetListener(&listener);
  list.Remove(stranger);
  EXPECT_EQ(stranger.Listener(), nullptr);
  EXPECT_EQ(list.Participants().size(), 2u);
  list.Remove(first);
  EXPECT_EQ(first.Listener(), nullptr);
  first.Change();  // no longer listened to
  EXPECT_EQ(refreshes, 4);
  EXPECT_EQ(list.Participants(), std::vector<RenderParticipant*>{&second});
}

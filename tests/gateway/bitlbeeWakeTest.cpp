// The gateway's time-based behaviours tell the frame when they are due, so that a main loop that
// sleeps between deadlines still sees each of them at the very millisecond it would have at the
// full frame rate: the keep-alive, the sweep of contacts that left, the wait for an away text, a
// silent link, and the countdown to the next attempt.
#include <optional>

#include "irc/linkWatch.h"
#include "platform/frameWake.h"
#include "tests/gateway/gatewayFixture.h"

namespace {

class recordingBanner : public linkListener {
 public:
  void linkStateChanged(const std::string& text) override { last = text; }
  std::string last;
};

constexpr uint32_t start = 100000;

class wakeTest : public gatewayTest {
 protected:
  void SetUp() override {
    gatewayTest::SetUp();
    platform::setFixedClock(start);
    gateway.setContactsView(&view);
    gateway.setLinkListener(&banner);
    gateway.setReconnectChance([] { return 0u; });
  }

  // Runs the gateway as an idle main loop does: a poll, then the clock jumps straight to the
  // earliest deadline that poll gave. Returns the clock at the first poll after which `happened`
  // holds; nothing when a poll gave no deadline first.
  std::optional<uint32_t> idleUntil(const std::function<bool()>& happened) {
    for (int wake = 0; wake < 50; ++wake) {
      platform::forgetFrameMarks();  // those of the frame before
      gateway.poll();
      if (happened()) return platform::nowMs();
      const std::optional<uint32_t> deadline = platform::frameDeadline();
      if (!deadline) return std::nullopt;
      EXPECT_GT(static_cast<int32_t>(*deadline - platform::nowMs()), 0) << "a deadline in the past would spin";
      platform::setFixedClock(*deadline);
    }
    return std::nullopt;
  }

  const contactRecord* contact(const std::string& nick) {
    for (const contactRecord& record : gateway.contacts()) {
      if (record.nick == fromUtf8(nick)) return &record;
    }
    return nullptr;
  }

  recordingContactsView view;
  recordingBanner banner;
};

TEST_F(wakeTest, each_time_based_behaviour_happens_at_the_deadline_it_gave_not_later) {
  gateway.keepLoggedIn("127.0.0.1", server.port(), "me", "secret");
  // Logged in at `start`, the gateway quiet since: the keep-alive is due 10 s later.
  ASSERT_NO_FATAL_FAILURE(loginAccepted());
  const uint32_t keepAlive = start + linkWatch::quietBeforeAskingMs;
  EXPECT_EQ(idleUntil([&] { return gateway.client()->lastKeepAliveAt().has_value(); }), keepAlive);
  ASSERT_TRUE(server.waitForLine("PING LAG123123123"));

  // bob goes away with a message in his conversation: the client asks for his away text and
  // writes the line without it when no answer came in 2 s.
  deliver(joinLine("bob") + voiceLine("bob") + privmsgLine("bob", "brb"));
  deliver(devoiceLine("bob"));
  ASSERT_TRUE(server.waitForLine("WHOIS bob"));
  ASSERT_EQ(contact("bob")->awayAskedAt, keepAlive);
  EXPECT_EQ(idleUntil([&] { return contact("bob")->awayAskedAt == 0; }), keepAlive + bitlbee::awayTextWaitMs + 1);

  // carol comes and goes without a word: she is swept 5 s after she left.
  const uint32_t left = platform::nowMs();
  deliver(joinLine("carol") + partLine("carol"));
  ASSERT_NE(contact("carol"), nullptr);
  EXPECT_EQ(idleUntil([&] { return contact("carol") == nullptr; }), left + bitlbee::contactRemovalDelayMs + 1);

  // A minute later (a good session) the gateway falls silent: the link is lost 20 s after the
  // last byte it sent.
  platform::advanceFixedClock(reconnectSchedule::goodSessionMs);
  deliver("");
  const uint32_t lastHeard = platform::nowMs();
  server.silenceClient();
  ASSERT_TRUE(server.waitForScript());
  const uint32_t lost = lastHeard + linkWatch::silenceLimitMs;
  EXPECT_EQ(idleUntil([&] { return gateway.linkLost(); }), lost);

  // The countdown to the next attempt goes from 2 s to 1 s after a second, and the attempt is due
  // a second after that.
  EXPECT_EQ(banner.last, "Lost the gateway. Trying again in 2 s");
  EXPECT_EQ(idleUntil([&] { return banner.last != "Lost the gateway. Trying again in 2 s"; }), lost + 1000);
  EXPECT_EQ(banner.last, "Lost the gateway. Trying again in 1 s");
  EXPECT_EQ(platform::frameDeadline(), std::optional<uint32_t>(lost + 2000));
}

}  // namespace

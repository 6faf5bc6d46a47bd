// ircClient against the scripted server on loopback: registration, reading, sending, quitting.
#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "irc/ircClient.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "tests/irc/recordingListener.h"
#include "tests/support/scriptedIrcServer.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Starts the client and polls it, as the frames do, until it has joined the channel or closed
// (at most ten seconds); whether it joined.
bool connectAndJoin(ircClient& client) {
  // Polls with 1 ms sleeps; the loop ends on a join, on the client closing, or at the ten-second
  // deadline, whichever comes first.
  client.start();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.isOpen() && !client.joined() && std::chrono::steady_clock::now() < end) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return client.joined();
}

// Polls until the listener has at least count calls or a second has passed.
void pollFor(ircClient& client, const recordingListener& listener, size_t count) {
  // 200 rounds of 5 ms bound the wait at about one second.
  for (int i = 0; i < 200 && listener.calls.size() < count; ++i) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Members are built in declaration order, so the server and listener exist before the client takes
// server.port() and &listener; the gateway script is set in the body, before start() is called.
struct connected {
  scriptedIrcServer server;
  recordingListener listener;
  ircClient client{"127.0.0.1", server.port(), "&bitlbee", "me", &listener};
  bool joined = false;

  connected() {
    server.actAsGateway("me");
    joined = connectAndJoin(client);
    // The calls made while registering are cleared so each test sees only what follows the join.
    listener.calls.clear();
  }
};

// A server that accepts the connection and never reads from it, with a small receive buffer: what
// the client sends piles up in the buffers, then in the client's queue.
struct deafServer {
  int listening = -1;
  int accepted = -1;
  int port = 0;
  deafServer() {
    listening = ::socket(AF_INET, SOCK_STREAM, 0);
    // A 4096-byte receive buffer on the listening socket makes the accepted connection's buffer
    // fill sooner.
    int small = 4096;
    ::setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
    socklen_t length = sizeof where;
    // On a failed bind or listen, port stays 0, which each test rejects with ASSERT_GT.
    if (::bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(listening, 1) != 0) return;
    ::getsockname(listening, reinterpret_cast<sockaddr*>(&where), &length);
    // sin_port was 0 at bind, so getsockname gives the port the kernel chose.
    port = ntohs(where.sin_port);
  }
  ~deafServer() {
    if (accepted >= 0) ::close(accepted);
    if (listening >= 0) ::close(listening);
  }
};

// Starts the client against the deaf server and polls until it is connected (waiting for a
// welcome that never comes).
bool connectToDeaf(ircClient& client, deafServer& deaf) {
  client.start();
  // Up to 2000 polls of 1 ms each (about two seconds) until the client has connected and is
  // identifying.
  for (int i = 0; i < 2000 && client.state() != ircConnectionState::identifying; ++i) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The accepted socket is never read, so the client's lines pile up; keeping it in deaf.accepted
  // lets the destructor close it.
  deaf.accepted = ::accept(deaf.listening, nullptr, nullptr);
  return client.state() == ircConnectionState::identifying;
}

}  // namespace

TEST(ircClient, aServerThatStopsReadingNeverHoldsUpASendAndEndsTheConnectionWhenTheQueueIsFull) {
  deafServer deaf;
  ASSERT_GT(deaf.port, 0);
  recordingListener listener;
  ircClient client("127.0.0.1", deaf.port, "&bitlbee", "me", &listener);
  ASSERT_TRUE(connectToDeaf(client, deaf));
  // 13 + 480 + 2 = 495 bytes per line.
  const std::string line = "PRIVMSG bob :" + std::string(480, 'x') + "\r\n";
  int sent = 0;
  auto slowest = std::chrono::steady_clock::duration::zero();
  // The loop stops at 100000 lines (about 49.5 MB); a refused send ends it first if the client's
  // queue is bounded.
  while (sent < 100000) {
    const auto before = std::chrono::steady_clock::now();
    const bool queued = client.sendLine(line);
    // Each sendLine is timed on its own, so one slow call shows even if the total is fast.
    slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    if (!queued) break;
    ++sent;
  }
  std::printf("%d lines of %zu bytes went into the buffers and the queue; the slowest send took %lld us\n", sent,
              line.size(), static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
  EXPECT_LT(sent, 100000) << "the queue is bounded";
  EXPECT_LT(slowest, std::chrono::milliseconds(16)) << "no send waits for the server";
  EXPECT_FALSE(client.isOpen());
  // Once a send is refused, the client has closed and its last report is this server event.
  EXPECT_EQ(listener.calls.back(), "server 2 The server stopped taking our lines");
}

TEST(ircClient, bytesTheServerTakesNothingOfForTwentySecondsEndTheConnection) {
  deafServer deaf;
  ASSERT_GT(deaf.port, 0);
  recordingListener listener;
  ircClient client("127.0.0.1", deaf.port, "&bitlbee", "me", &listener);
  // A one-hour welcome limit makes sure only the stall of the queue can end the connection.
  client.setWaitLimitMs(3600000);  // the welcome wait is not what ends it
  // With a fixed clock starting at 1000 ms, the stall time is advanced by hand instead of waited
  // out.
  platform::setFixedClock(1000);
  ASSERT_TRUE(connectToDeaf(client, deaf));
  // Fill the buffers until bytes wait in the client's own queue, well below its bound.
  const std::string line = "PRIVMSG bob :" + std::string(480, 'x') + "\r\n";
  // Sending stops as soon as bytesWaiting is non-zero, meaning the kernel buffers are full and the
  // client's own queue has begun.
  for (int i = 0; i < 100000 && client.bytesWaiting() == 0; ++i) ASSERT_TRUE(client.sendLine(line));
  ASSERT_GT(client.bytesWaiting(), 0u);
  ASSERT_LT(client.bytesWaiting(), outgoingQueue::byteLimit);
  // At stallLimitMs - 1 ms without progress the connection stays open; one more millisecond
  // reaches the limit and the next poll closes it.
  platform::advanceFixedClock(outgoingQueue::stallLimitMs - 1);
  client.poll();
  EXPECT_TRUE(client.isOpen()) << "just under the limit";
  platform::advanceFixedClock(1);
  client.poll();
  EXPECT_FALSE(client.isOpen());
  EXPECT_EQ(listener.calls.back(), "server 2 The server stopped taking our lines");
  platform::useRealClock();
}

namespace {

TEST(ircClient, registersJoinsAndReachesStateFourAgainstAGateway) {
  scriptedIrcServer server;
  server.actAsGateway("tester");
  recordingListener listener;
  ircClient client("127.0.0.1", server.port(), "&bitlbee", "tester", &listener);
  // listener() gives back the pointer passed to the constructor.
  EXPECT_EQ(client.listener(), &listener);
  EXPECT_EQ(client.state(), ircConnectionState::closed);
  ASSERT_TRUE(connectAndJoin(client));
  EXPECT_EQ(client.state(), ircConnectionState::joined);
  EXPECT_THAT(listener.calls, Contains("server 1 Resolving"));
  // The first three calls report resolving, connecting and identifying, in that order.
  EXPECT_EQ(std::vector<std::string>(listener.calls.begin(), listener.calls.begin() + 3),
            (std::vector<std::string>{"server 1 Resolving", "server 1 Resolved, Connecting",
                                      "server 1 Connected, Identifying"}));
  EXPECT_THAT(listener.calls, Contains("change 0 Welcome to the control channel."));
  // The gateway script lists two members, with root first and a full name of "User".
  ASSERT_EQ(client.members().size(), 2u);
  EXPECT_EQ(client.members().front().nick, "root");
  EXPECT_EQ(client.members().front().fullName, "User");
  ASSERT_TRUE(server.waitForLine("JOIN"));
  // The server received exactly these four lines, in this order.
  EXPECT_THAT(server.lines(), ElementsAre("NICK tester", "USER tester UNKN SERVERADDR :tester",
                                          "WHO &bitlbee", "JOIN &bitlbee"));
}

TEST(ircClient, sendsBothRegistrationLinesInOneSend) {
  scriptedIrcServer server;
  recordingListener listener;
  ircClient client("127.0.0.1", server.port(), "&bitlbee", "n", &listener);
  // An unscripted server never sends a welcome, so the 300 ms limit ends the attempt quickly.
  client.setWaitLimitMs(300);
  EXPECT_FALSE(connectAndJoin(client));
  ASSERT_TRUE(server.waitForClientGone());
  ASSERT_FALSE(server.chunks().empty());
  // The first chunk the server read holds both lines, so they were sent together.
  EXPECT_EQ(server.chunks().front(), "NICK n\r\nUSER n UNKN SERVERADDR :n\r\n");
}

TEST(ircClient, reportsEachConnectFailureAndReturnsFalse) {
  // A port that nobody listens on: bound for a moment to get a free number, then released.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof where;
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length);
  ::close(probe);
  const int refusedPort = ntohs(where.sin_port);

  struct row {
    const char* what;
    std::string server;
    int port;
    std::vector<std::string> calls;
  };
  // Each row fails at a different step: the .invalid name fails at resolving, and the refused port
  // fails after resolving, at connecting.
  const std::vector<row> rows = {
      {"an unresolvable name", "gateway.example.invalid", 6667,
       {"server 1 Resolving", "server 2 Failed to resolve"}},
      {"a refused loopback port", "127.0.0.1", refusedPort,
       {"server 1 Resolving", "server 1 Resolved, Connecting", "server 2 Connect error"}},
  };
  for (const row& r : rows) {
    recordingListener listener;
    ircClient client(r.server, r.port, "&bitlbee", "me", &listener);
    EXPECT_FALSE(connectAndJoin(client)) << r.what;
    EXPECT_EQ(listener.calls, r.calls) << r.what;
    EXPECT_FALSE(client.isOpen()) << r.what;
    // Asking a second time gives the same answer.
    EXPECT_FALSE(client.isOpen()) << r.what;
  }
}

// New descriptors take the lowest free number: before gets N and is closed; if the client's failed
// connect kept its socket, after would get a different number.
TEST(ircClient, closesTheSocketOfAFailedConnect) {
  // The descriptor a refused connect used is free again: the next socket gets the same number.
  recordingListener listener;
  // Port 1 on loopback is assumed to refuse the connection.
  ircClient client("127.0.0.1", 1, "&bitlbee", "me", &listener);
  int before = ::socket(AF_INET, SOCK_STREAM, 0);
  ::close(before);
  EXPECT_FALSE(connectAndJoin(client));
  int after = ::socket(AF_INET, SOCK_STREAM, 0);
  ::close(after);
  EXPECT_EQ(before, after);
}

TEST(ircClient, givesUpWaitingForAWelcomeOrAMemberListAfterTheLimit) {
  struct row {
    const char* what;
    std::string replyToUser;
    std::string report;
    int32_t stateAtTimeOut;
  };
  // State 2 remains when no welcome comes; state 3 is reached after the welcome while the end of
  // the WHO list never arrives.
  const std::vector<row> rows = {
      {"no welcome", ":srv NOTICE * :hello\r\n", "server 2 No welcome from the server", 2},
      {"no end of the WHO list", ":srv 001 me :Welcome\r\n", "server 2 Channel list did not arrive", 3},
  };
  for (const row& r : rows) {
    scriptedIrcServer server;
    // The server answers the USER line with the row's text and nothing else.
    server.reply("USER ", r.replyToUser);
    recordingListener listener;
    ircClient client("127.0.0.1", server.port(), "&bitlbee", "me", &listener);
    client.setWaitLimitMs(300);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connectAndJoin(client)) << r.what;
    auto took = std::chrono::steady_clock::now() - start;
    // Three seconds is ten times the 300 ms limit, so the wait cannot have run much past it.
    EXPECT_LT(took, std::chrono::seconds(3)) << r.what;
    EXPECT_EQ(listener.calls.back(), r.report) << r.what;
    EXPECT_EQ(static_cast<int32_t>(client.state()), r.stateAtTimeOut) << r.what;
    EXPECT_FALSE(client.isOpen()) << r.what;
    EXPECT_TRUE(server.waitForClientGone()) << r.what;
  }
}

// The member list of a big roster in pieces of about equal size, as the gateway answers WHO after
// the join; without its end line when ended is false.
std::vector<std::string> memberListPieces(int members, int pieces, bool ended) {
  // Member i goes to piece i * pieces / members; with 300 members in 10 pieces, members 0-29 go in
  // piece 0, 30-59 in piece 1, and so on.
  std::vector<std::string> out(static_cast<size_t>(pieces));
  for (int i = 0; i < members; ++i) {
    const std::string nick = "m" + std::to_string(i);
    out[static_cast<size_t>(i * pieces / members)] +=
        ":srv 352 me &bitlbee " + nick + " im.example srv " + nick + " H :0 " + nick + "\r\n";
  }
  // Only the last piece carries the 315 end line, so the join can complete only once every piece
  // has arrived.
  if (ended) out.back() += ":srv 315 me &bitlbee :End of /WHO list\r\n";
  return out;
}

TEST(ircClient, waitsAsLongAsTheServerKeepsSendingAndGivesUpAfterTheLimitOfSilence) {
  struct row {
    const char* what;
    int members;
    int pieces;
    uint32_t gapMs;
    bool ended;
  };
  // With a limit of 300 ms: 5,000 members are some 350 KB; ten pieces 100 ms apart take three
  // times the limit; a list that stops half way leaves the client waiting in silence.
  const std::vector<row> rows = {
      {"5,000 members at once", 5000, 1, 0, true},
      {"members trickling in for three times the limit", 300, 10, 100, true},
      {"half a list, then silence", 150, 5, 100, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scriptedIrcServer server;
    server.reply("USER ", ":srv 001 me :Welcome\r\n");
    server.reply("JOIN ", ":me!me@srv JOIN :&bitlbee\r\n");
    // After the client's WHO, the pieces are sent r.gapMs apart; each arrival restarts the 300 ms
    // silence limit.
    server.waitFor("WHO &bitlbee").sendPieces(memberListPieces(r.members, r.pieces, r.ended), r.gapMs);
    recordingListener listener;
    ircClient client("127.0.0.1", server.port(), "&bitlbee", "me", &listener);
    client.setWaitLimitMs(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connectAndJoin(client), r.ended);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("%s: the wait ended after %lld ms\n", r.what,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    // The member count matches what was sent even when the list never ended, so members received
    // before the timeout are kept.
    EXPECT_EQ(client.members().size(), static_cast<size_t>(r.members));
    if (r.ended) {
      EXPECT_EQ(client.state(), ircConnectionState::joined);
    } else {
      EXPECT_EQ(listener.calls.back(), "server 2 Channel list did not arrive");
      // The last piece came after four gaps; the limit counts from there.
      EXPECT_GE(took, std::chrono::milliseconds(4 * r.gapMs + 300));
      EXPECT_LT(took, std::chrono::seconds(3));
    }
  }
}

TEST(ircClient, endsTheWaitAtOnceWhenTheServerClosesDuringIt) {
  scriptedIrcServer server;
  // The server drops the connection as soon as USER arrives; the close must end the wait well
  // before any limit, within five seconds.
  server.waitFor("USER ").closeClient();
  recordingListener listener;
  ircClient client("127.0.0.1", server.port(), "&bitlbee", "me", &listener);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connectAndJoin(client));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(listener.calls.back(), "server 2 Connection closed");
}

TEST(ircClient, answersAPingSplitAcrossTwoReadsOnce) {
  connected c;
  ASSERT_TRUE(c.joined);
  // The two halves are 100 ms apart, so they arrive in separate reads.
  c.server.sendPieces({"PI", "NG :abc\r\n"}, 100);
  c.client.poll();  // nothing yet, or only "PI"
  ASSERT_TRUE(c.server.waitForScript());
  pollFor(c.client, c.listener, 1);
  EXPECT_THAT(c.listener.calls, ElementsAre("server 3 Ping? Pong!"));
  ASSERT_TRUE(c.server.waitForLine("PONG"));
  // ElementsAre with a single call shows the split PING was answered exactly once.
  EXPECT_THAT(c.server.lines(), Contains("PONG :abc"));
}

TEST(ircClient, leavesAPartialLineWaitingUntilTheNextRead) {
  connected c;
  c.server.send(":root!r PRIVMSG me :hel");
  ASSERT_TRUE(c.server.waitForScript());
  // Polls up to 50 times, 5 ms apart, until the partial bytes show in the line buffer.
  for (int i = 0; i < 50 && c.client.lineBuffer().empty(); ++i) {
    c.client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(c.client.lineBuffer(), ":root!r PRIVMSG me :hel");
  EXPECT_THAT(c.listener.calls, IsEmpty());
  // "lo\r\n" completes the line; the following empty line must produce no call, since only one
  // call is expected.
  c.server.send("lo\r\n\r\n");
  pollFor(c.client, c.listener, 1);
  EXPECT_THAT(c.listener.calls, ElementsAre("private root hello"));
  EXPECT_EQ(c.client.lineBuffer(), "");
}

TEST(ircClient, onePollTakesInWhatHasArrivedAndABacklogPastTheBudgetGoesOnInTheNextPollsWholeAndInOrder) {
  connected c;
  ASSERT_TRUE(c.joined);
  // 2500 bytes in lines of 100 bytes: far below the budget, all of it in one poll.
  std::string burst;
  // Each line is 20 bytes of prefix + 78 letters + CRLF = 100 bytes, and 25 of them make 2500.
  for (int i = 0; i < 25; ++i) burst += ":root!r PRIVMSG me :" + std::string(78, static_cast<char>('a' + i)) + "\r\n";
  ASSERT_EQ(burst.size(), 2500u);
  c.server.send(burst);
  ASSERT_TRUE(c.server.waitForScript());
  // The sleep lets the whole burst arrive before the single poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Clearing the frame marks means frameHasBacklog reflects only the poll that follows.
  platform::forgetFrameMarks();
  c.client.poll();
  EXPECT_EQ(c.listener.calls.size(), 25u);
  EXPECT_EQ(c.client.lineBuffer(), "");
  EXPECT_FALSE(platform::frameHasBacklog()) << "everything was read";

  // Three times the byte budget: the first poll stops at the budget and asks for the next frame
  // at once; the polls after it take in the rest; every line arrives whole and in order.
  c.listener.calls.clear();
  // Each flood line is 20 + 8 digits + 70 + 2 = 100 bytes, so the flood is three times
  // readBudgetBytes.
  const size_t lines = 3 * ircClient::readBudgetBytes / 100;
  std::string flood;
  for (size_t i = 0; i < lines; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%08zu", i);
    flood += ":root!r PRIVMSG me :" + std::string(number) + std::string(70, 'x') + "\r\n";
  }
  c.server.send(flood);
  ASSERT_TRUE(c.server.waitForScript());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  platform::forgetFrameMarks();
  c.client.poll();
  EXPECT_GT(c.listener.calls.size(), 0u);
  // One extra 100-byte line is allowed because the line that crosses the budget is finished rather
  // than cut.
  EXPECT_LE(c.listener.calls.size() * 100, ircClient::readBudgetBytes + 100) << "the first poll kept to the budget";
  EXPECT_TRUE(platform::frameHasBacklog());
  pollFor(c.client, c.listener, lines);
  ASSERT_EQ(c.listener.calls.size(), lines);
  // Checks every 997th line; the eight-digit number inside each line shows that the order was
  // kept.
  for (size_t i = 0; i < lines; i += 997) {
    char number[16];
    std::snprintf(number, sizeof number, "%08zu", i);
    EXPECT_EQ(c.listener.calls[i], "private root " + std::string(number) + std::string(70, 'x'));
  }
}

TEST(ircClient, reportsAClosedConnectionOnceAndStopsReading) {
  connected c;
  ASSERT_TRUE(c.joined);
  c.server.closeClient();
  ASSERT_TRUE(c.server.waitForClientGone());
  pollFor(c.client, c.listener, 1);
  EXPECT_THAT(c.listener.calls, ElementsAre("server 2 Connection closed"));
  EXPECT_FALSE(c.client.isOpen());
  EXPECT_FALSE(c.client.isOpen());
  // The close leaves the state at joined; only quit moves it to closed.
  EXPECT_EQ(c.client.state(), ircConnectionState::joined);
  for (int i = 0; i < 5; ++i) c.client.poll();
  EXPECT_EQ(c.listener.calls.size(), 1u);
  // A send on the closed connection fails and is the second report; quit adds none, so the total
  // stays at two.
  EXPECT_FALSE(c.client.sendPrivmsg("bob", "hi"));
  EXPECT_EQ(c.listener.calls.back(), "server 2 Error sending data");
  c.client.quit();
  EXPECT_EQ(c.client.state(), ircConnectionState::closed);
  EXPECT_EQ(c.listener.calls.size(), 2u);
}

TEST(ircClient, survivesSendingToAPeerThatIsGone) {
  // Without MSG_NOSIGNAL the second send would raise SIGPIPE and end the test program.
  connected c;
  ASSERT_TRUE(c.joined);
  c.server.closeClient();
  ASSERT_TRUE(c.server.waitForClientGone());
  bool allSent = true;
  // The send comes before && so every one of the 20 sends runs, even after one has failed.
  for (int i = 0; i < 20; ++i) allSent = c.client.sendPrivmsg("bob", std::string(1000, 'x')) && allSent;
  EXPECT_FALSE(allSent);
  EXPECT_THAT(c.listener.calls, Contains("server 2 Error sending data"));
}

TEST(ircClient, neverPutsALineEndOrNulFromOutsideTextOnTheWire) {
  connected c;
  ASSERT_TRUE(c.joined);
  // The 13-byte text includes a NUL; in the nick the CR and LF are dropped, while in the text the
  // CR, LF and NUL each become a blank, giving "hi  QUIT :x y".
  EXPECT_TRUE(c.client.sendPrivmsg("bo\nb\r", std::string("hi\r\nQUIT :x\0y", 13)));
  ASSERT_TRUE(c.server.waitForLine("PRIVMSG bob"));
  EXPECT_EQ(c.server.lines().back(), "PRIVMSG bob :hi  QUIT :x y");
}

TEST(ircClient, guardsTheNickAndChannelOfRegistrationAndJoin) {
  scriptedIrcServer server;
  recordingListener listener;
  // The line ends inside the channel and nick are removed, so the wire shows "&bitlbee" and "me".
  ircClient client("127.0.0.1", server.port(), "&bit\nlbee", "m\re", &listener);
  client.setWaitLimitMs(300);
  server.reply("USER ", ":srv 001 me :Welcome\r\n");
  EXPECT_FALSE(connectAndJoin(client));
  ASSERT_TRUE(server.waitForClientGone());
  // No WHO is sent because the server never echoes the JOIN; the wait limit then ends the
  // connection.
  EXPECT_THAT(server.lines(), ElementsAre("NICK me", "USER me UNKN SERVERADDR :me", "JOIN &bitlbee"));
}

TEST(ircClient, sendsKeepAliveAndQuitLinesAndEndsClosed) {
  connected c;
  ASSERT_TRUE(c.joined);
  EXPECT_TRUE(c.client.sendPing());
  EXPECT_TRUE(c.client.sendLine("PRIVMSG &bitlbee :account list\r\n"));
  c.client.quit();
  EXPECT_EQ(c.client.state(), ircConnectionState::closed);
  EXPECT_FALSE(c.client.isOpen());
  EXPECT_TRUE(c.server.waitForClientGone());
  std::vector<std::string> lines = c.server.lines();
  EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
              ElementsAre("PING LAG123123123", "PRIVMSG &bitlbee :account list", "QUIT :bai"));
  c.client.poll();  // returns at once on a closed client
  EXPECT_THAT(c.listener.calls, IsEmpty());
}

}  // namespace

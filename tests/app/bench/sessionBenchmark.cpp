// Timings of a running session on the wired screens (SDL's dummy video driver): a private message
// from the socket to its conversation and the contacts list, alone and frame by frame with the
// screen refreshes of a flood, one full screen refresh with every window in the render list, the
// refresh after a line for the conversation on screen, and an idle frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <list>
#include <memory>
#include <string>

#include "app/mainLoop.h"
#include "graphics/renderList.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/screenFixture.h"
#include "tests/support/scriptedIrcServer.h"
#include "ui/contactsBox.h"
#include "ui/conversationPane.h"
#include "ui/textArea.h"

namespace {

constexpr int contactCount = 50;
const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

std::string contactNick(int index) {
  std::string digits = std::to_string(index);
  return "c" + std::string(3 - digits.size(), '0') + digits;
}

std::string privateMessage(int index) {
  const std::string from = contactNick(index * 7 % contactCount);
  const char* const texts[] = {
      "you now this back ok link meeting just are send and lunch great",
      "café at 9? привет and 你好, see you there 👍",
      "thanks and weekend get sure back out call out get maybe how to sorry",
      "καλημέρα, the train is late again, sorry about the meeting today",
  };
  return ":" + from + "!" + from + "@im.example PRIVMSG perfuser :" + texts[index % 4] + "\r\n";
}

// The wired screens, logged in to a scripted gateway on loopback, with 50 available contacts and
// the first one's conversation on screen, holding a screenful of messages.
class runningSession {
 public:
  runningSession() {
    platform::setTraceSink([](std::string_view) {});  // the client's trace goes to a pipe
    server.actAsGateway("perfuser");
    server.reply("PRIVMSG &bitlbee :identify", root + "Password accepted\r\n", true);
    server.reply("PRIVMSG &bitlbee :account list",
                 root + " 0 (jabber): jabber, perfuser@im.example\r\n" + root + "End of account list\r\n", true);
    screen = std::make_unique<screenFixture>();
    screen->gateway.login(server.address(), server.port(), "perfuser", "secret");
    std::string contacts;
    for (int i = 0; i < contactCount; ++i) {
      const std::string nick = contactNick(i);
      contacts += ":" + nick + "!" + nick + "@im.example JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
    }
    deliver(contacts);
    screen->press(held::down);  // the first contact's conversation
    std::string shown;
    for (int i = 0; i < 30; ++i) shown += ":c000!c000@im.example PRIVMSG perfuser :" + std::to_string(i) + " x\r\n";
    deliver(shown);
    screen->frame(0);
  }
  ~runningSession() {
    screen->gateway.quit();
    screen.reset();
    platform::setTraceSink(nullptr);
  }
  runningSession(const runningSession&) = delete;
  runningSession& operator=(const runningSession&) = delete;

  bool ready() const { return screen->gateway.currentLoginState() == loginState::loggedIn && screen->gateway.contacts().size() == contactCount; }

  // Writes the bytes and a PING into the socket and waits until they are in the client's socket buffer.
  void send(const std::string& bytes) {
    server.send(bytes + "PING :sync" + std::to_string(++syncCount) + "\r\n");
    server.waitForScript();
  }
  // Polls the gateway object, as the frames do, until it has answered the last PING.
  void pollUntilAnswered() {
    const std::string answer = "PONG :sync" + std::to_string(syncCount);
    while (!server.waitForLine(answer, 0)) screen->gateway.poll();
  }
  // Runs main-loop frames (each reads at most 999 bytes, then refreshes the screen) until the
  // gateway object has answered the last PING.
  void framesUntilAnswered() {
    const std::string answer = "PONG :sync" + std::to_string(syncCount);
    while (!server.waitForLine(answer, 0)) screen->frame(0);
  }
  // More than the socket buffers hold: the server writes while the client reads.
  void flood(const std::string& bytes) { server.send(bytes + "PING :sync" + std::to_string(++syncCount) + "\r\n"); }
  void deliver(const std::string& bytes) {
    send(bytes);
    pollUntilAnswered();
  }

  scriptedIrcServer server{ownLoopbackAddress(), 0};
  std::unique_ptr<screenFixture> screen;
  int syncCount = 0;
};

// 100 messages per round, already in the socket, taken in by takeIn (which waits for the answer
// to the PING after them).
void messageRounds(benchmark::State& state, void (runningSession::*takeIn)()) {
  runningSession session;
  if (!session.ready()) {
    state.SkipWithError("the session did not log in");
    return;
  }
  constexpr int perRound = 100;
  std::string round;
  for (int i = 0; i < perRound; ++i) round += privateMessage(i);
  for (auto _ : state) {
    state.PauseTiming();
    session.send(round);
    state.ResumeTiming();
    (session.*takeIn)();
  }
  state.SetItemsProcessed(state.iterations() * perRound);
}

// Each poll reads at most 999 bytes of them.
void privateMessageFromTheSocket(benchmark::State& state) { messageRounds(state, &runningSession::pollUntilAnswered); }
BENCHMARK(privateMessageFromTheSocket)->Unit(benchmark::kMicrosecond);

// The same messages as the main loop takes them in a flood: frame by frame, each frame's screen
// refresh included. The CPU column leaves out the frames' 10 ms waits but not their wake-ups.
void privateMessagesFrameByFrame(benchmark::State& state) { messageRounds(state, &runningSession::framesUntilAnswered); }
BENCHMARK(privateMessagesFrameByFrame)->Unit(benchmark::kMicrosecond);

void fullScreenRefresh(benchmark::State& state) {
  runningSession session;
  if (!session.ready()) {
    state.SkipWithError("the session did not log in");
    return;
  }
  textArea& area = session.screen->pane->area();
  for (auto _ : state) {
    area.setLayout(area.getLayout());  // the text area is drawn again
    redrawWholeScreen();               // and the whole screen with it, not only the area
    if (!refreshScreen()) state.SkipWithError("nothing was drawn");
  }
}
BENCHMARK(fullScreenRefresh)->Unit(benchmark::kMicrosecond);

// The refresh after a line came in for the conversation on screen (the message itself is taken in
// untimed): the conversation area's pixels move up and the new line is drawn.
void lineForTheShownConversation(benchmark::State& state) {
  runningSession session;
  if (!session.ready()) {
    state.SkipWithError("the session did not log in");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session.deliver(":c000!c000@im.example PRIVMSG perfuser :line " + std::to_string(++n) + " of the shown one, gjpqy\r\n");
    state.ResumeTiming();
    if (!refreshScreen()) state.SkipWithError("nothing was drawn");
  }
}
BENCHMARK(lineForTheShownConversation)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A frame with nothing to do: no button, nothing from the gateway, the real clock. On the
// contacts list nothing is timed; in the chat input the cursor blinks (a redraw every 500 ms,
// one frame in about 50). The CPU column leaves out the frame's 10 ms wait.
void idleFrame(benchmark::State& state, bool inChatInput) {
  runningSession session;
  if (!session.ready()) {
    state.SkipWithError("the session did not log in");
    return;
  }
  if (inChatInput) session.screen->press(held::cross);
  for (auto _ : state) session.screen->frame(0);
}
BENCHMARK_CAPTURE(idleFrame, onTheContactsList, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(idleFrame, inTheChatInput, true)->Unit(benchmark::kMicrosecond);

// A roster as big as the gateway object takes: nicks r00000 ... r09949 beside the 50 contacts.
constexpr int floodCount = static_cast<int>(bitlbee::contactLimit) - contactCount;

std::string floodNick(int index) {
  std::string digits = std::to_string(index);
  return "r" + std::string(5 - digits.size(), '0') + digits;
}

std::string floodLines(const char* format) {
  std::string lines;
  char line[128];
  for (int i = 0; i < floodCount; ++i) {
    const std::string nick = floodNick(i);
    std::snprintf(line, sizeof line, format, nick.c_str(), nick.c_str());
    lines += line;
  }
  return lines;
}

const char* const joinFormat = ":%s!%s@im.example JOIN :&bitlbee\r\n";
const char* const quitFormat = ":%s!%s@im.example QUIT :Leaving\r\n";

enum class rosterEvent { joins, quits, departures };

// Fills the roster to the cap from the socket, empties it again and lets the sweep take the
// departed; each is timed alone, as one iteration, up to the end of the frame after it (the
// selection sits on the last of the first 50 contacts, so the bar moves with the list).
void rosterFlood(benchmark::State& state, rosterEvent timed) {
  runningSession session;
  if (!session.ready()) {
    state.SkipWithError("the session did not log in");
    return;
  }
  session.screen->press(held::up);
  const std::string joins = floodLines(joinFormat);
  const std::string quits = floodLines(quitFormat);
  const std::list<contactRecord>& roster = session.screen->gateway.contacts();
  double frameMs = 0;
  int sweepPolls = 0;
  // The frame that ends a step; its time alone is reported for the timed step.
  auto endStep = [&](rosterEvent step) {
    const auto start = std::chrono::steady_clock::now();
    session.screen->frame(0);
    if (step == timed) frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    state.PauseTiming();
    platform::useRealClock();
    if (timed == rosterEvent::joins) state.ResumeTiming();
    session.flood(joins);
    session.pollUntilAnswered();
    endStep(rosterEvent::joins);
    if (timed == rosterEvent::joins) state.PauseTiming();
    if (timed == rosterEvent::quits) state.ResumeTiming();
    session.flood(quits);
    session.pollUntilAnswered();
    endStep(rosterEvent::quits);
    if (timed == rosterEvent::quits) state.PauseTiming();
    platform::setFixedClock(platform::nowMs() + bitlbee::contactRemovalDelayMs + 1000);
    if (timed == rosterEvent::departures) state.ResumeTiming();
    // The sweep runs once per frame: the polls it takes are the frames the departures take.
    for (sweepPolls = 0; roster.size() > static_cast<size_t>(contactCount); ++sweepPolls) session.screen->gateway.poll();
    endStep(rosterEvent::departures);
    if (timed != rosterEvent::departures) state.ResumeTiming();
  }
  state.counters["lastFrameMs"] = frameMs;
  if (timed == rosterEvent::departures) state.counters["sweepPolls"] = sweepPolls;
  platform::useRealClock();
  if (roster.size() != static_cast<size_t>(contactCount)) state.SkipWithError("the roster did not empty");
  state.counters["contacts"] = static_cast<double>(floodCount);
}
BENCHMARK_CAPTURE(rosterFlood, joins, rosterEvent::joins)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(rosterFlood, quits, rosterEvent::quits)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(rosterFlood, departures, rosterEvent::departures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

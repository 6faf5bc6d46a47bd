// Timings of the IRC read path without a socket: cutting 999-byte reads of a private-message
// flood into lines, parsing those lines into listener calls, and taking in a roster.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "irc/ircListener.h"
#include "irc/ircParser.h"
#include "irc/lineCutter.h"

namespace {

// What a gateway sends during a flood: private messages of 30-120 bytes, some with UTF-8 words.
const std::vector<std::string> floodLines = {
    ":c008!c008@im.example PRIVMSG perfuser :you now this back ok link meeting just are send and lunch",
    ":c000!c000@im.example PRIVMSG perfuser :thanks and weekend get sure back out call out get maybe how to sorry",
    ":c017!c017@im.example PRIVMSG perfuser :café at 9? привет and 你好 see you 👍",
    ":c023!c023@im.example PRIVMSG perfuser :soon thanks soon was your time back",
    ":c041!c041@im.example PRIVMSG perfuser :καλημέρα, the train is late again, sorry about the meeting today",
    ":c002!c002@im.example PRIVMSG perfuser :ok, see you at the office tomorrow",
};

// About 116 KB of the flood, as it comes over the wire.
std::string floodBytes() {
  std::string bytes;
  while (bytes.size() < 116000) {
    for (const std::string& line : floodLines) bytes += line + "\r\n";
  }
  return bytes;
}

// The socket's read size.
constexpr size_t readSize = 999;

class silentListener : public ircListener {
 public:
  void serverCallback(serverEvent, const std::string&) override {}
  void channelMsgCallback(const std::string&, const std::string&) override {}
  void channelModeCallback(const std::string&, const std::string&) override {}
  void channelChangeCallback(channelChange, const std::string&) override {}
  void privateMsgCallback(const std::string& from, const std::string& text) override {
    benchmark::DoNotOptimize(from.data());
    benchmark::DoNotOptimize(text.data());
  }
};

void cutFloodIntoLines(benchmark::State& state) {
  const std::string bytes = floodBytes();
  size_t lines = 0;
  for (auto _ : state) {
    lineCutter cutter;
    for (size_t at = 0; at < bytes.size(); at += readSize) {
      cutter.feed(std::string_view(bytes).substr(at, readSize), [&lines](const std::string& line) {
        benchmark::DoNotOptimize(line.data());
        ++lines;
      });
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(cutFloodIntoLines)->Unit(benchmark::kMicrosecond);

void parsePrivateMessages(benchmark::State& state) {
  silentListener listener;
  ircParser parser("&bitlbee", "perfuser", &listener, [](const std::string&) { return true; });
  size_t lines = 0;
  for (auto _ : state) {
    for (const std::string& line : floodLines) parser.processLine(line);
    lines += floodLines.size();
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(parsePrivateMessages);

// A roster as the gateway sends it at login with many contacts: each contact joins, then gets its
// voice (online, not away). The fitted complexity says how the cost grows with the roster's size.
void takeInRoster(benchmark::State& state) {
  const auto contacts = static_cast<size_t>(state.range(0));
  std::vector<std::string> lines;
  for (size_t i = 0; i < contacts; ++i) {
    const std::string nick = "c" + std::to_string(i);
    lines.push_back(":" + nick + "!" + nick + "@im.example JOIN :&bitlbee");
    lines.push_back(":root!root@localhost MODE &bitlbee +v " + nick);
  }
  silentListener listener;
  for (auto _ : state) {
    ircParser parser("&bitlbee", "perfuser", &listener, [](const std::string&) { return true; });
    for (const std::string& line : lines) parser.processLine(line);
    benchmark::DoNotOptimize(parser.members().size());
  }
  state.SetComplexityN(state.range(0));
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines.size() * state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(takeInRoster)->RangeMultiplier(4)->Range(625, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

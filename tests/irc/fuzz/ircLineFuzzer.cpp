// libFuzzer target: arbitrary bytes through the line cutter and the parser, with a listener
// that records every call. Checks that nothing crashes and that the invariants hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "irc/ircListener.h"
#include "irc/ircParser.h"
#include "irc/lineCutter.h"

namespace {

class recordingListener : public ircListener {
 public:
  size_t calls = 0;
  size_t bytes = 0;
  void serverCallback(serverEvent kind, const std::string& text) override {
    note(text, kind <= serverEvent::nickInUse);
  }
  void channelMsgCallback(const std::string& from, const std::string& text) override {
    note(from + text, true);
  }
  void channelModeCallback(const std::string& setter, const std::string& modeText) override {
    note(setter + modeText, true);
  }
  void channelChangeCallback(channelChange kind, const std::string& text) override {
    note(text, kind <= channelChange::dehalfop);
  }
  void privateMsgCallback(const std::string& from, const std::string& text) override {
    note(from + text, true);
  }

 private:
  void note(const std::string& text, bool knownKind) {
    if (!knownKind || text.find_first_of("\r\n") != std::string::npos) abort();
    ++calls;
    bytes += text.size();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the reads the stream is cut into (1 to 256 bytes) and
  // the starting state, so splits across reads and state-dependent numerics are both explored.
  size_t readSize = static_cast<size_t>(data[0]) + 1;
  recordingListener listener;
  ircParser parser("&bitlbee", "me", &listener, [](const std::string& line) {
    // Every answer the parser sends is one line with one line end.
    if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0 ||
        line.find_first_of("\r\n") != line.size() - 2) {
      abort();
    }
    return true;
  });
  parser.setState(static_cast<ircConnectionState>(data[0] % 5));
  lineCutter cutter(512);
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty()) {
    std::string_view piece = rest.substr(0, readSize);
    rest.remove_prefix(piece.size());
    cutter.feed(piece, [&](const std::string& line) { parser.processLine(line); });
    if (cutter.pending().size() > 512) abort();
  }
  std::set<std::string> nicks;
  for (const channelMember& member : parser.members()) {
    if (!nicks.insert(member.nick).second) abort();  // one entry per nick
  }
  return 0;
}

// A fresh gateway object and a scripted gateway on loopback, with helpers to log in, to deliver
// lines and to read what the object shows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gateway/bitlbee.h"
#include "gateway/imServers.h"
#include "text/textConversions.h"
#include "text/textLayout.h"
#include "irc/ircClient.h"
#include "platform/clock.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/traceCapture.h"

// One line of a layout as "<colour>text" runs, e.g. "<green>bob: <black>hi ". The time at the
// start is left out; a mark beside it shows as "[mark]" in UTF-8.
inline std::string describeLine(const textLine& line) {
  std::string out;
  for (const textRun& run : line.runs) {
    if (run.colour == bitlbee::stampColour && run.text.size() > textLayout::markPosition) {
      const char32_t mark = run.text[textLayout::markPosition];
      if (mark != U'\u00A0') out += "[" + toUtf8(wideText(1, mark)) + "]";
      continue;
    }
    switch (run.colour) {
      case bitlbee::contactNickColour: out += "<green>"; break;
      case bitlbee::ownNickColour: out += "<blue>"; break;
      case bitlbee::black: out += "<black>"; break;
      case bitlbee::red: out += "<red>"; break;
      case presenceColour: out += "<grey>"; break;
      default: out += "<other>"; break;
    }
    out += toNarrow(run.text);
  }
  return out;
}

// The lines of a layout that hold text, described as above, oldest first; the rows wrapped from
// a line (they begin with the hanging indent) are joined to it.
inline std::vector<std::string> shownLines(const textLayout& layout) {
  std::vector<std::string> out;
  const std::u32string indent(layout.hangingIndent, U' ');
  for (const textLine& line : layout.lines) {
    if (line.runs.empty()) continue;
    const bool wrapped = !out.empty() && !indent.empty() && line.runs.front().text.rfind(indent, 0) == 0;
    if (!wrapped) {
      out.push_back(describeLine(line));
      continue;
    }
    textLine rest = line;
    rest.runs.front().text.erase(0, indent.size());
    std::string more = describeLine(rest);
    // The row goes on in the colour the line ended in: that colour's mark is not repeated.
    const std::string::size_type lastTag = out.back().rfind('<');
    const std::string::size_type firstTagEnd = more.find('>');
    if (lastTag != std::string::npos && firstTagEnd != std::string::npos && more[0] == '<' &&
        out.back().compare(lastTag, firstTagEnd + 1, more, 0, firstTagEnd + 1) == 0) {
      more.erase(0, firstTagEnd + 1);
    }
    if (!out.back().empty() && out.back().back() != ' ') out.back() += ' ';
    out.back() += more;
  }
  return out;
}

inline std::string lastShownLine(const textLayout& layout) {
  std::vector<std::string> lines = shownLines(layout);
  return lines.empty() ? std::string() : lines.back();
}

inline int countLinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

// Lines the gateway sends about a contact.
inline std::string joinLine(const std::string& nick) { return ":" + nick + "!" + nick + "@localhost JOIN :&bitlbee\r\n"; }
inline std::string voiceLine(const std::string& nick) { return ":localhost MODE &bitlbee +v " + nick + "\r\n"; }
inline std::string devoiceLine(const std::string& nick) { return ":localhost MODE &bitlbee -v " + nick + "\r\n"; }
inline std::string quitLine(const std::string& nick) { return ":" + nick + "!" + nick + "@localhost QUIT :Gone\r\n"; }
inline std::string partLine(const std::string& nick) {
  return ":" + nick + "!" + nick + "@localhost PART &bitlbee :bye\r\n";
}
inline std::string nickLine(const std::string& from, const std::string& to) {
  return ":" + from + "!" + from + "@localhost NICK :" + to + "\r\n";
}
inline std::string privmsgLine(const std::string& nick, const std::string& text) {
  return ":" + nick + "!" + nick + "@localhost PRIVMSG me :" + text + "\r\n";
}

// Polls a gateway object, as the frames do, until its login or registration attempt has ended
// (at most ten seconds of the machine's time).
inline void pollUntilAttemptEnds(bitlbee& gateway) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (gateway.loginAttemptRunning() && std::chrono::steady_clock::now() < end) {
    gateway.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Records what the contacts screen is told.
class recordingContactsView : public contactsView {
 public:
  void redoContactsBox() override { ++redraws; }
  void contactRenamed(const wideText& oldNick, const wideText& newNick) override {
    renames.push_back(toNarrow(oldNick) + " -> " + toNarrow(newNick));
  }
  void setContacts(const std::list<contactRecord>* roster) override { contacts = roster; }
  int redraws = 0;
  std::vector<std::string> renames;
  const std::list<contactRecord>* contacts = nullptr;
};

// Records what the conversation area and the new-message mark are told.
class recordingConversationView : public conversationView {
 public:
  void showConversation(textLayout* layout) override {
    shown = layout;
    changed = true;
  }
  void lineAdded() override {
    ++linesAdded;
    changed = true;
  }
  void unreadTotalChanged(int32_t total) override { unreadTotal = total; }
  textLayout* shown = nullptr;
  int linesAdded = 0;
  // Like the area: something to draw since the last redraw of the screen.
  bool changed = false;
  int32_t unreadTotal = 0;
};

class gatewayTest : public testing::Test {
 protected:
  static constexpr const char* root = ":root!root@localhost PRIVMSG &bitlbee :";

  void SetUp() override {
    gateway.setConversationView(&conversation);
    ASSERT_TRUE(server.listening());
    server.actAsGateway("me");
  }
  void TearDown() override { platform::useRealClock(); }

  // The gateway's answers to "identify" and "account list".
  void answerIdentify(const std::string& answer, const std::vector<std::string>& accountLines = {}) {
    server.reply("PRIVMSG &bitlbee :identify ", root + answer + "\r\n", true);
    std::string list;
    for (const std::string& line : accountLines) list += root + line + "\r\n";
    server.reply("PRIVMSG &bitlbee :account list", list + root + "End of account list\r\n", true);
  }

  // Start the attempt and poll until it has ended, as the frames do.
  void login() {
    gateway.login("127.0.0.1", server.port(), "me", "secret");
    finishAttempt();
  }
  void registerNick() {
    gateway.registerNick("127.0.0.1", server.port(), "me", "secret");
    finishAttempt();
  }
  void finishAttempt() { pollUntil([&] { return !gateway.loginAttemptRunning(); }, 10000); }

  // Logged in with an empty account list.
  void loginAccepted() {
    answerIdentify("Password accepted");
    login();
    ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
    ASSERT_NE(gateway.client(), nullptr);
  }

  // Sends the bytes, then polls the object until it has handled all of them (it answers the
  // PING that follows them only after the lines before it).
  void deliver(const std::string& bytes) {
    std::string mark = "PONG :sync" + std::to_string(++syncCount) + ".";
    server.send(bytes + "PING :sync" + std::to_string(syncCount) + ".\r\n");
    ASSERT_TRUE(pollUntil([&] { return countLinesStartingWith(server.lines(), mark) > 0; })) << bytes;
  }

  bool pollUntil(const std::function<bool()>& done, uint32_t timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      gateway.poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // What the client sent after its registration, from the first line starting with prefix.
  std::vector<std::string> sentFrom(const std::string& prefix) {
    std::vector<std::string> lines = server.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(prefix, 0) == 0) return {lines.begin() + static_cast<long>(i), lines.end()};
    }
    return {};
  }

  // The PRIVMSG lines the client sent to the control channel (PING answers left out).
  std::vector<std::string> controlLines() {
    std::vector<std::string> out;
    for (const std::string& line : server.lines()) {
      if (line.rfind("PRIVMSG &bitlbee :", 0) == 0) out.push_back(line);
    }
    return out;
  }

  std::string shownStatus() { return lastShownLine(gateway.statusText()); }

  traceCapture trace;
  scriptedIrcServer server;
  bitlbee gateway;
  recordingConversationView conversation;
  int syncCount = 0;
};

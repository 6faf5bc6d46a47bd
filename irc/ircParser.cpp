// The shallow IRC parser: fields found by single blanks, messages recognised by exact comparison.
#include "irc/ircParser.h"

#include <cstdlib>
#include <utility>

#include "text/textConversions.h"
#include "irc/ircListener.h"

namespace {

constexpr std::string::size_type none = std::string::npos;

// A text without its first byte when that byte is ':'.
std::string strip(std::string_view text) {
  // Only one leading ':' is removed, so "::x" becomes ":x".
  if (!text.empty() && text[0] == ':') text.remove_prefix(1);
  return std::string(text);
}

// The first blank after position from (which may be none).
std::string::size_type blankAfter(const std::string& line, std::string::size_type from) {
  // A none from an earlier search passes through, so a chain of lookups on a short line ends in
  // none without searching again. The search starts one past the blank that was found.
  if (from == none) return none;
  return line.find(' ', from + 1);
}

// Callers pass a blank they have checked was found.
std::string restAfter(const std::string& line, std::string::size_type blank) {
  return line.substr(blank + 1);
}

// The same without a copy, for the lines of a flood.
std::string_view viewAfter(const std::string& line, std::string::size_type blank) {
  return std::string_view(line).substr(blank + 1);
}

// The text strictly between two blanks: for ":srv 433 * bob :x", between(line, 8, 10) is "*".
std::string between(const std::string& line, std::string::size_type blank,
                    std::string::size_type end) {
  return line.substr(blank + 1, end - blank - 1);
}

// atoi's reading of a word (blanks, a sign, then digits; "abc" is 0), without atoi's undefined
// result on overflow.
long numericValue(const std::string& word) { return std::strtol(word.c_str(), nullptr, 10); }

}  // namespace

ircParser::ircParser(const std::string& channel, const std::string& nick,
                     ircListener* listener, lineSender send)
    : channelName(channel), ownNick(nick), listener(listener), send(std::move(send)) {}

// Each line goes to three handlers in turn: the command in the first word, then a numeric reply,
// then a named command in the second word. Whatever none of them claims reaches the listener whole
// as serverEvent::raw.
void ircParser::processLine(const std::string& line) {
  if (line.empty()) return;
  if (handleFirstWord(line) || handleNumeric(line) || handleCommand(line)) return;
  listener->serverCallback(serverEvent::raw, line);
}

void ircParser::removeMember(const std::string& nick) { roster.remove(nick); }

// ":bob!b@host" gives nick "bob", user "b", host "host". Without a '!' only the nick is set and
// hasUser stays false. With a '!' but no '@' the host stays empty.
ircParser::prefixParts ircParser::splitPrefix(std::string_view word) {
  prefixParts parts;
  std::string::size_type start = (!word.empty() && word[0] == ':') ? 1 : 0;
  std::string::size_type bang = word.find('!', start);
  parts.nick = word.substr(start, (bang == none ? word.size() : bang) - start);
  if (bang == none) return parts;
  parts.hasUser = true;
  std::string::size_type at = word.find('@', bang + 1);
  parts.user = word.substr(bang + 1, (at == none ? word.size() : at) - bang - 1);
  if (at != none) parts.host = word.substr(at + 1);
  return parts;
}

// The address is given only when the prefix has a '!', then an '@', and neither the user nor the
// host is empty. So "bob!b@h" gives "b@h", and "bob!@h" or "bob!b@" give nothing.
std::string ircParser::addressOfPrefix(std::string_view word) {
  const std::string::size_type bang = word.find('!');
  if (bang == none) return {};
  const std::string::size_type at = word.find('@', bang + 1);
  if (at == none || at + 1 == word.size() || at == bang + 1) return {};
  return std::string(word.substr(bang + 1));
}

std::string ircParser::nickOfPrefix(std::string_view word) {
  std::string::size_type start = (!word.empty() && word[0] == ':') ? 1 : 0;
  std::string::size_type bang = word.find('!', start);
  return std::string(word.substr(start, (bang == none ? word.size() : bang) - start));
}

// A line without a prefix starts with its command, as a server's "PING :token" does.
bool ircParser::handleFirstWord(const std::string& line) {
  std::string::size_type b1 = line.find(' ');
  if (b1 == none) return false;
  const std::string_view word1(line.data(), b1);
  if (word1 == "PING") {
    std::string pong = line;
    // Changing the second byte turns "PING :token" into "PONG :token", with the token echoed
    // unchanged.
    pong[1] = 'O';
    send(pong + "\r\n");
    listener->serverCallback(serverEvent::info, "Ping? Pong!");
    return true;
  }
  if (word1 == "NOTICE") {
    listener->serverCallback(serverEvent::info, line);
    return true;
  }
  return false;
}

// The second word is read as a number. A named command such as "PRIVMSG" reads as 0 and falls to
// the default, so handleCommand gets it.
bool ircParser::handleNumeric(const std::string& line) {
  std::string::size_type b1 = line.find(' ');
  std::string::size_type b2 = blankAfter(line, b1);
  if (b2 == none) return false;
  std::string::size_type b3 = blankAfter(line, b2);
  long n = numericValue(between(line, b1, b2));

  auto serverText = [&]() {
    if (b3 == none) return false;
    listener->serverCallback(serverEvent::info, strip(restAfter(line, b3)));
    return true;
  };

  // Replies 1 to 5 arrive during registration. The first one received while identifying moves the
  // state to registered, which ircClient waits for before it asks to join. Later ones are shown as
  // server text.
  if (n >= 1 && n <= 5) {
    if (connectionState == ircConnectionState::identifying) {
      connectionState = ircConnectionState::registered;
      return true;
    }
    return serverText();
  }
  switch (n) {
    case 251: case 252: case 253: case 254: case 255: case 372: case 375: case 376:
      return serverText();
    // These are recognised and dropped without a report.
    case 221: case 333: case 353: case 366:
      return true;
    // The end of the WHO list, asked for on our own join, marks the channel as joined and the
    // member list as complete.
    case 315:
      connectionState = ircConnectionState::joined;
      listener->memberListEnded();
      return true;
    case 332: {
      // ":srv 332 me &bitlbee :text": the text comes after the channel name.
      std::string::size_type b4 = blankAfter(line, b3);
      if (b4 == none) return false;
      listener->channelChangeCallback(channelChange::topic, strip(restAfter(line, b4)));
      return true;
    }
    case 352:
      handleWhoReply(line);
      return true;
    // The reported text is everything after the numeric, our nick included.
    case 404: case 421:
      listener->serverCallback(serverEvent::reject, strip(restAfter(line, b2)));
      return true;
    case 433: {
      // ":srv 433 * bob :Nickname is already in use" reports "bob", the word between the third and
      // fourth blanks.
      std::string::size_type b4 = blankAfter(line, b3);
      if (b4 == none) return false;
      listener->serverCallback(serverEvent::nickInUse, strip(between(line, b3, b4)));
      return true;
    }
    default:
      return false;
  }
}

void ircParser::handleWhoReply(const std::string& line) {
  // For ":srv 352 me #chan user host srv nick H@ :0 Real", the words are: w[3] the channel, w[4]
  // the user, w[5] the host, w[7] the nick, w[8] the flags and w[10] the first word of the full
  // name.
  std::vector<std::string> w = splitString(line, ' ');
  // A reply too short to hold the flags and the full name is recognised and ignored.
  if (w.size() < 11 || w[3] != channelName) return;
  // The nick's earlier entry is removed first, so a nick that is listed again keeps only its
  // newest reply.
  removeMember(w[7]);
  channelMember member;
  member.nick = w[7];
  member.fullName = w[10];
  member.user = w[4];
  member.host = w[5];
  member.voice = w[8].find('+') != none;
  member.channelOperator = w[8].find('@') != none;
  member.halfOperator = w[8].find('%') != none;
  keepMember(std::move(member));
}

void ircParser::keepMember(channelMember member) {
  // Past memberLimit, further members are dropped without a report.
  if (roster.size() >= memberLimit) return;
  roster.add(std::move(member));
}

bool ircParser::handleCommand(const std::string& line) {
  std::string::size_type b1 = line.find(' ');
  std::string::size_type b2 = blankAfter(line, b1);
  if (b2 == none) return false;
  std::string::size_type b3 = blankAfter(line, b2);
  std::string command = between(line, b1, b2);
  if (command == "PRIVMSG") {
    // The one message of a flood: read in place, copying only what the listener is given.
    if (b3 == none) return false;
    std::string target = strip(between(line, b2, b3));
    std::string text = strip(viewAfter(line, b3));
    const std::string_view prefix(line.data(), b1);
    std::string from = nickOfPrefix(prefix);
    std::string address = addressOfPrefix(prefix);
    // Only a message addressed to our own nick is private. Every other target is reported as a
    // channel message.
    if (target == ownNick) {
      listener->privateMessage(from, address, text);
    } else {
      listener->channelMessage(from, address, text);
    }
    return true;
  }
  std::string prefix = line.substr(0, b1);
  std::string rest = restAfter(line, b2);

  if (command == "NOTICE") {
    listener->serverCallback(serverEvent::notice, strip(rest));
  } else if (command == "NICK") {
    listener->serverCallback(serverEvent::nickChange,
                             nickOfPrefix(prefix) + " " + strip(rest));
  } else if (command == "PART") {
    // A PART is acted on only when it names our own channel. The member's entry is removed before
    // the listener hears of it.
    if (b3 == none) return false;
    if (strip(between(line, b2, b3)) == channelName) {
      std::string who = nickOfPrefix(prefix);
      removeMember(who);
      listener->channelChangeCallback(channelChange::part, who);
    }
  } else if (command == "JOIN") {
    handleJoin(prefix, rest);
  } else if (command == "QUIT") {
    // A quit leaves every channel, so the member is removed whatever channel this is.
    std::string who = nickOfPrefix(prefix);
    removeMember(who);
    listener->channelChangeCallback(channelChange::quit, who + " " + strip(rest));
  } else if (command == "MODE") {
    return handleMode(line, prefix);
  } else if (command == "TOPIC") {
    if (b3 == none) return false;
    listener->channelChangeCallback(channelChange::topic,
                                    nickOfPrefix(prefix) + " " + strip(restAfter(line, b3)));
  } else if (command == "PONG") {
    // ":server PONG server :token": the token is the last word.
    const std::string::size_type lastBlank = rest.rfind(' ');
    listener->pongArrived(strip(lastBlank == none ? rest : rest.substr(lastBlank + 1)));
  } else if (command != "INVITE") {
    return false;
  }
  return true;
}

void ircParser::handleJoin(const std::string& prefix, const std::string& rest) {
  // A JOIN to any other channel is ignored.
  if (strip(rest) != channelName) return;
  prefixParts parts = splitPrefix(prefix);
  std::string who = parts.nick;
  // Our own join asks for the WHO list. Its 352 replies fill the roster, and its 315 moves the
  // state to joined.
  if (who == ownNick) {
    send("WHO " + channelName + "\r\n");
    return;
  }
  channelMember member;
  member.nick = std::move(parts.nick);
  member.user = std::move(parts.user);
  member.host = std::move(parts.host);
  // A prefix without a host gives an empty address, which the listener's default discards.
  const std::string address = member.host.empty() ? std::string() : member.user + "@" + member.host;
  removeMember(member.nick);
  keepMember(std::move(member));
  listener->memberJoined(who, address);
}

// ":bob!b@h MODE #chan +vo carol dave" gives the modes "+vo" and the arguments "carol" and "dave".
// A MODE with no word after the modes returns false and is reported raw.
bool ircParser::handleMode(const std::string& line, const std::string& prefix) {
  std::string::size_type b1 = line.find(' ');
  std::string::size_type b2 = blankAfter(line, b1);
  std::string::size_type b3 = blankAfter(line, b2);
  std::string::size_type b4 = blankAfter(line, b3);
  if (b4 == none) return false;
  const std::string modes = strip(between(line, b3, b4));
  // "+vv bob carol": each mode letter that takes a nick takes the next word; extra blanks between
  // or after the words separate nothing.
  const std::vector<std::string> arguments = splitString(restAfter(line, b4), ' ');
  // The listener gets everything after the command, such as "#chan +vo carol dave".
  listener->channelModeCallback(nickOfPrefix(prefix), restAfter(line, b2));
  size_t next = 0;
  bool plus = true;
  for (char letter : modes) {
    if (letter == '+' || letter == '-') {
      plus = letter == '+';
      continue;
    }
    if (!modeTakesArgument(letter, plus)) continue;
    // When the arguments run out, the remaining letters are not applied.
    if (next >= arguments.size()) break;
    applyMemberMode(letter, plus, arguments[next++]);
  }
  return true;
}

// These letters take an argument whether set or unset. A limit ('l') takes one only when it is
// set.
bool ircParser::modeTakesArgument(char letter, bool plus) {
  switch (letter) {
    case 'v': case 'o': case 'h': case 'b': case 'e': case 'I': case 'k':
      return true;
    case 'l':
      return plus;
    default:
      return false;
  }
}

void ircParser::applyMemberMode(char letter, bool plus, const std::string& nick) {
  // Only nicks on the roster change. A ban, an exception, an invite or a key takes its argument
  // but changes no member.
  channelMember* member = roster.find(nick);
  if (member == nullptr) return;
  switch (letter) {
    case 'v':
      member->voice = plus;
      listener->channelChangeCallback(plus ? channelChange::voice : channelChange::devoice, nick);
      break;
    case 'o':
      member->channelOperator = plus;
      listener->channelChangeCallback(plus ? channelChange::op : channelChange::deop, nick);
      break;
    case 'h':
      member->halfOperator = plus;
      listener->channelChangeCallback(plus ? channelChange::halfop : channelChange::dehalfop, nick);
      break;
    default:
      break;
  }
}

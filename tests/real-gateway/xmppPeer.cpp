// The XMPP contact of the real-gateway tests.
#include "tests/real-gateway/xmppPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Bounds the unread input when a peer floods us; the tests exchange a few short stanzas.
constexpr size_t inputLimit = 1 << 20;

// Encodes each group of three bytes as four characters of the standard base64 alphabet and pads a
// short last group with '='. Four input bytes make one full group plus a one-byte group, so eight
// characters ending in "==". An empty input gives an empty string.
std::string base64(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(value >> 18) & 63];
    out += alphabet[(value >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(value >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[value & 63] : '=';
  }
  return out;
}

// Replaces the five characters XML reserves with their entities, so text can sit in element
// content or in either kind of quoted attribute; unescape reverses exactly these five.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Opens a client stream to domain. logIn sends it twice, before authentication and again after
// SASL succeeds, because XMPP restarts the stream at that point.
std::string streamHeader(const std::string& domain) {
  return "<?xml version='1.0'?><stream:stream to='" + escape(domain) + "' xmlns='jabber:client' "
         "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
}

std::string unescape(const std::string& text) {
  static const std::pair<const char*, char> entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
  std::string out;
  // Scans left to right and replaces only the five entities escape writes; any other '&' sequence,
  // such as a numeric character reference, passes through unchanged.
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : entities) {
      if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
        out += c;
        i += std::char_traits<char>::length(entity);
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The value of attribute name in the start tag tag (either quote), or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  // The key starts with a space and ends with the opening quote, so looking up "from" doesn't hit
  // "xfrom='". Single quotes are tried first, and a key with no closing quote falls through to the
  // double-quote form.
  for (char quote : {'\'', '"'}) {
    std::string key = " " + name + "=" + quote;
    size_t at = tag.find(key);
    if (at == std::string::npos) continue;
    size_t start = at + key.size();
    size_t end = tag.find(quote, start);
    if (end != std::string::npos) return unescape(tag.substr(start, end - start));
  }
  return {};
}

}  // namespace

std::string xmppPeer::logIn(const std::string& address, int port, const std::string& user,
                            const std::string& password, const std::string& resource, const std::string& domain) {
  fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  if (fd < 0 || inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    return "cannot connect to the XMPP server at " + address + ":" + std::to_string(port);
  }
  // Each step waits up to readUntil's default five seconds for its reply. The first failure
  // returns its reason and leaves fd set, so disconnect still closes the socket.
  if (!sendRaw(streamHeader(domain)) || !readUntil("</stream:features>")) return "no stream features";
  // The SASL PLAIN message: an empty authorization identity, then the user and the password, each
  // preceded by a NUL byte.
  std::string credentials = std::string(1, '\0') + user + std::string(1, '\0') + password;
  if (!sendRaw("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>" + base64(credentials) +
               "</auth>") ||
      !readUntil("<success")) {
    return "the XMPP server refused " + user + "'s password";
  }
  if (!sendRaw(streamHeader(domain)) || !readUntil("</stream:features>")) return "no features after authentication";
  // Only the closing </jid> of the bind result is awaited; the bound JID itself is not kept.
  if (!sendRaw("<iq type='set' id='bind1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>" +
               escape(resource) + "</resource></bind></iq>") ||
      !readUntil("</jid>")) {
    return "no resource bound";
  }
  if (!setAvailable()) return "cannot send presence";
  return {};
}

bool xmppPeer::setAway(const std::string& status) {
  return sendRaw("<presence><show>away</show><status>" + escape(status) + "</status></presence>");
}

bool xmppPeer::setAvailable() { return sendRaw("<presence/>"); }

bool xmppPeer::sendChat(const std::string& to, const std::string& body) {
  return sendRaw("<message type='chat' to='" + escape(to) + "'><body>" + escape(body) + "</body></message>");
}

void xmppPeer::disconnect() {
  if (fd < 0) return;
  sendRaw("<presence type='unavailable'/></stream:stream>");
  // Give the server a moment to see the end of the stream before the socket closes.
  readUntil("</stream:stream>", 1000);
  close(fd);
  fd = -1;
}

void xmppPeer::poll() {
  // Drains everything already readable without waiting, then files the complete messages. A
  // message still arriving stays in input for a later poll.
  while (readSome(0)) {
  }
  fileMessages();
}

bool xmppPeer::sendRaw(const std::string& xml) {
  if (fd < 0) return false;
  size_t sent = 0;
  while (sent < xml.size()) {
    // MSG_NOSIGNAL makes sending on a connection the server has closed return an error instead of
    // raising SIGPIPE. Partial sends resume where they stopped.
    ssize_t n = send(fd, xml.data() + sent, xml.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool xmppPeer::readSome(int waitMs) {
  if (fd < 0) return false;
  pollfd watched{fd, POLLIN, 0};
  // A time-out, a poll error and a closed or failed connection all return false alike.
  if (::poll(&watched, 1, waitMs) <= 0) return false;
  char buffer[4096];
  ssize_t n = recv(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  // Rather than grow past inputLimit, all unread input is dropped, including any partial stanza,
  // and the new bytes start afresh.
  if (input.size() + static_cast<size_t>(n) > inputLimit) input.clear();
  input.append(buffer, static_cast<size_t>(n));
  return true;
}

bool xmppPeer::readUntil(const std::string& needle, int limitMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (true) {
    // Messages are filed before the search, so a chat message that arrives ahead of the needle
    // lands in the inbox instead of being erased with the input before the needle.
    fileMessages();
    size_t at = input.find(needle);
    if (at != std::string::npos) {
      input.erase(0, at + needle.size());
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Each pass waits only for the time still left, so the call ends within about limitMs even if
    // data keeps arriving without the needle.
    if (left.count() <= 0) return false;
    readSome(static_cast<int>(left.count()));
  }
}

// Takes every complete <message ...>...</message> with a body out of the input.
void xmppPeer::fileMessages() {
  while (true) {
    size_t start = input.find("<message");
    if (start == std::string::npos) return;
    size_t tagEnd = input.find('>', start);
    if (tagEnd == std::string::npos) return;
    // A self-closed <message .../> has no body; it is removed and the scan goes on.
    if (input[tagEnd - 1] == '/') {  // an empty message
      input.erase(start, tagEnd + 1 - start);
      continue;
    }
    size_t end = input.find("</message>", tagEnd);
    // A message whose end hasn't arrived stops the scan; it and everything after it stay in input
    // until more bytes come.
    if (end == std::string::npos) return;
    std::string tag = input.substr(start, tagEnd + 1 - start);
    std::string content = input.substr(tagEnd + 1, end - tagEnd - 1);
    input.erase(start, end + std::string("</message>").size() - start);
    size_t bodyStart = content.find("<body>");
    size_t bodyEnd = content.find("</body>");
    // A message with no body, or with its body tags out of order, is removed from input but not
    // filed.
    if (bodyStart == std::string::npos || bodyEnd == std::string::npos || bodyEnd < bodyStart) continue;
    bodyStart += std::string("<body>").size();
    // from is empty when the start tag has no from attribute.
    inbox.push_back({attribute(tag, "from"), unescape(content.substr(bodyStart, bodyEnd - bodyStart))});
  }
}

// The session's phases: an attempt from the connect to logged in, the link's loss, the waits and
// the attempts to come back, the take-over of a session still open on the gateway.
#include "gateway/gatewaySession.h"

#include "platform/clock.h"
#include "platform/frameWake.h"
#include "gateway/gatewayAddress.h"
#include "platform/trace.h"

namespace {

const char* const controlChannel = "&bitlbee";
const char* const lostText = "Lost the gateway. ";
// Before the first login: the gateway of the login file could not be reached yet.
const char* const unreachableText = "Gateway unreachable. ";
const char* const givenUpText = "The gateway refused the password; not trying again";
const char* const lostForGoodText = "Lost the connection to the gateway";
const char* const takenOverText = "Another client took over this session";
const char* const untrustedText = "The gateway's certificate is not trusted";
// Short enough for the red line with its key.
const char* const changedText = "The gateway's certificate has CHANGED";
// The root certificates: Debian's bundle, refreshed by the build, and the user's own roots (a
// self-run authority; the demo's).
const char* const rootBundleFile = "/ca-certificates.crt";
const char* const ownRootsFile = "/ca-extra.crt";
// What the gateway says to the connection whose session another connection took over.
const char* const transferredLine = "ERROR :Transferring session to a new connection";

}  // namespace

gatewaySession::gatewaySession(ircListener& listener, sessionEvents& events) : listener(listener), events(events) {}

void gatewaySession::keepLoggedIn(const sessionDetails& details) { rejoin = details; }

loginState gatewaySession::state() const {
  switch (current) {
    case sessionPhase::loggedIn:
      return loginState::loggedIn;
    case sessionPhase::readingAccountList:
      return loginState::readingAccountList;
    case sessionPhase::refused:
      return loginState::refused;
    default:
      return loginState::notLoggedIn;
  }
}

bool gatewaySession::attemptRunning() const {
  return current == sessionPhase::connecting || current == sessionPhase::identifying ||
         current == sessionPhase::registering || current == sessionPhase::readingAccountList;
}

void gatewaySession::startLogin(const sessionDetails& details) {
  if (attemptRunning() || current == sessionPhase::loggedIn) return;
  start(details, sessionPhase::identifying);
}

void gatewaySession::startRegistration(const sessionDetails& details) {
  if (attemptRunning() || current == sessionPhase::loggedIn) return;
  start(details, sessionPhase::registering);
}

void gatewaySession::start(const sessionDetails& details, sessionPhase answer) {
  attempt = details;
  firstAnswer = answer;
  attemptIsRejoin = rejoin && answer == sessionPhase::identifying && rejoin->server == details.server &&
                    rejoin->port == details.port && rejoin->nick == details.nick &&
                    rejoin->password == details.password;
  refusalReason = loginRefusal::none;
  identifyAccepted = false;
  takingOver = false;
  question.reset();
  current = sessionPhase::connecting;
  heardAtMs = platform::nowMs();
  connection = std::make_unique<ircClient>(details.server, details.port, controlChannel, details.nick, &listener,
                                           securityOf(details));
  tellLinkText();
  connection->start();
  if (!connection->isOpen()) {
    dropConnection();
    failAttempt("");
  }
}

tlsSettings gatewaySession::securityOf(const sessionDetails& details) const {
  tlsSettings settings;
  settings.security = details.security;
  if (details.security == linkSecurity::plain) return settings;
  settings.rootFiles = {certificateFolder + rootBundleFile, certificateFolder + ownRootsFile};
  settings.trustedFingerprint = trustStore(certificateFolder).trusted(details.server, details.port);
  return settings;
}

std::string gatewaySession::addressText(const sessionDetails& details) {
  return gatewayAddress{details.server, details.port, details.security}.text();
}

void gatewaySession::tryNow() {
  if (current == sessionPhase::certificateRefused) {
    // The same attempt again: the question comes back unless the certificate is trusted now.
    platform::traceLine("Trying the gateway again");
    start(attempt, firstAnswer);
    return;
  }
  if (current != sessionPhase::waiting && current != sessionPhase::takenOver) return;
  if (!rejoin) return;
  platform::traceLine("Trying the gateway again");
  lost = true;
  start(*rejoin, sessionPhase::identifying);
}

bool gatewaySession::trustCertificate() {
  if (current != sessionPhase::certificateRefused || !question) return false;
  if (!trustStore(certificateFolder).trust(attempt.server, attempt.port, question->fingerprint)) {
    platform::traceFormat("Could not write %s", trustStore(certificateFolder).pathOf(attempt.server, attempt.port).c_str());
    return false;
  }
  platform::traceFormat("Trusting the certificate %s of %s", question->fingerprint.c_str(), addressText(attempt).c_str());
  start(attempt, firstAnswer);
  return true;
}

void gatewaySession::poll() {
  if (connection) {
    const bool heard = connection->poll();
    dropEndedConnection();
    if (attemptRunning()) watchAttempt(heard);
    if (current == sessionPhase::loggedIn && connection) {
      if (!connection->isOpen()) {
        loseLink("The link to the gateway is lost");
      } else if (connection->silentTooLong()) {
        loseLink("The gateway did not answer the keep-alive: the link is lost");
      }
    }
  }
  if (current == sessionPhase::waiting) {
    if (schedule.attemptDue()) {
      platform::traceLine("Trying the gateway again");
      start(*rejoin, sessionPhase::identifying);
      return;
    }
    // The countdown's next whole second, or the attempt.
    platform::wakeBy(platform::nowMs() + schedule.nextChangeInMs());
    tellLinkText();
  }
}

void gatewaySession::dropEndedConnection() {
  if (!connection) return;
  if (current == sessionPhase::refused || current == sessionPhase::givenUp) {
    connection->quit();
    dropConnection();
  } else if (current == sessionPhase::takenOver) {
    dropConnection();
  }
}

// An attempt's progress after the client's poll: the next step, or its failure.
void gatewaySession::watchAttempt(bool heard) {
  if (heard) heardAtMs = platform::nowMs();
  if (current == sessionPhase::connecting) {
    if (connection->joined()) {
      joined();
    } else if (!connection->isOpen()) {
      connectionEnded();
    }
    return;
  }
  if (current == sessionPhase::identifying && identifyAccepted && !takingOver) afterAcceptance();
  const char* what = current == sessionPhase::registering ? "Unable to create account" : "Unable to connect";
  if (!connection->isOpen()) {
    dropConnection();
    failAttempt(std::string(what) + ": the connection was closed\n");
    return;
  }
  // Root's answer to identify or register is one line: it must come within the limit however the
  // gateway trickles; the account list is waited for as long as it keeps coming.
  const uint32_t since = current == sessionPhase::readingAccountList ? heardAtMs : askedAtMs;
  if (platform::nowMs() - since > answerLimitMs) {
    connection->quit();
    dropConnection();
    failAttempt(std::string(what) + ": the gateway did not answer in time\n");
    return;
  }
  platform::wakeBy(since + answerLimitMs + 1);
}

void gatewaySession::connectionEnded() {
  question = connection->certificateRefused();
  dropConnection();
  if (!question) {
    // The client reported why (no such host, refused, no welcome ...).
    failAttempt("");
    return;
  }
  // Nothing was sent: the user decides whether this certificate is the gateway's. No attempt
  // follows by itself, not even on the reconnect schedule. The login file's gateway counts as not
  // reached yet, as when it cannot be reached: the start-up goes on without it, and a login
  // after the user's answer is a return (the accounts are switched on then).
  if (attemptRetried()) lost = true;
  current = sessionPhase::certificateRefused;
  platform::traceFormat("Certificate of %s not trusted (%s): %s", addressText(attempt).c_str(),
                        question->reasons.c_str(), question->fingerprint.c_str());
  events.attemptFailed(std::string(question->changed ? changedText : untrustedText) + " (" + question->reasons + ")\n");
  tellLinkText();
  events.certificateQuestionRaised(*question, addressText(attempt));
}

void gatewaySession::joined() {
  platform::traceLine("In Chan:");
  for (const channelMember& member : connection->members()) platform::traceLine(member.nick);
  current = firstAnswer;
  heardAtMs = platform::nowMs();
  askedAtMs = heardAtMs;
  sendControl((current == sessionPhase::registering ? "register " : "identify ") + attempt.password);
}

void gatewaySession::afterAcceptance() {
  current = sessionPhase::readingAccountList;
  heardAtMs = platform::nowMs();
  events.accountListStarts();
  sendControl("account list");
}

bool gatewaySession::rootSaid(const std::string& text) {
  switch (recogniseRootAnswer(text)) {
    case rootAnswer::accepted:
      if (current == sessionPhase::identifying) {
        // The account list is asked for after this read, so that a take-over question in the
        // same burst is answered first and the list is the taken-over session's.
        identifyAccepted = true;
        return true;
      }
      if (current == sessionPhase::registering) {
        // The gateway switches an account on again by itself when its IM server went away: first
        // after 5 s, then after three times the last wait, at most 5 minutes apart.
        for (const char* command : {"set auto_connect false", "set auto_reconnect true",
                                    "set display_namechanges true", "set auto_reconnect_delay 5*3<300", "save"}) {
          sendControl(command);
        }
        finishLogin();
        return true;
      }
      return false;
    case rootAnswer::accountListEnd:
      if (current != sessionPhase::readingAccountList) return false;
      finishLogin();
      return true;
    case rootAnswer::refused:
      if (current != sessionPhase::identifying && current != sessionPhase::registering) return false;
      refusalReason = refusalOf(text);
      refuse();
      return true;
    case rootAnswer::takeOverQuestion:
      // Only the login of this connection may take over a session still open on the gateway (a
      // link that died without a close); at any other time the question is not for this client.
      if (current != sessionPhase::identifying && current != sessionPhase::readingAccountList) return false;
      takingOver = true;
      events.takingOverSession();
      sendControl("yes");
      return false;
    case rootAnswer::takenOver:
      if (!takingOver) return false;
      takingOver = false;
      heardAtMs = platform::nowMs();
      // An account list asked for before the move may be lost in it: ask again.
      if (current == sessionPhase::readingAccountList) {
        events.accountListStarts();
        sendControl("account list");
      }
      return false;
    case rootAnswer::other:
      return false;
  }
  return false;
}

void gatewaySession::serverLine(const std::string& line) {
  if (line != transferredLine || current != sessionPhase::loggedIn) return;
  platform::traceLine("Another client took over the session");
  current = sessionPhase::takenOver;
  lost = true;
  events.linkWentDown();
  events.linkSecured(false);
  tellLinkText();
}

void gatewaySession::finishLogin() {
  const bool returning = lost;
  current = sessionPhase::loggedIn;
  everLoggedIn = true;
  schedule.linkBack();
  lost = false;
  events.loggedIn(returning, firstAnswer == sessionPhase::registering);
  tellLinkText();
  events.linkSecured(encrypted());
}

void gatewaySession::refuse() {
  // The gateway's own reason when it gave one: a wrong password is no failure to connect.
  std::string text;
  if (firstAnswer == sessionPhase::registering) {
    text = "Unable to create account, username may be taken";
  } else {
    text = refusalText(refusalReason, attempt.nick);
    if (text.empty()) text = "Unable to connect!";
  }
  if (lost) {
    // A password that worked before and is refused now will not work on the next attempt either.
    current = sessionPhase::givenUp;
    schedule.attemptRefused();
  } else {
    current = sessionPhase::refused;
  }
  events.attemptFailed(text + "\n");
  tellLinkText();
}

void gatewaySession::failAttempt(const std::string& text) {
  if (!text.empty()) events.attemptFailed(text);
  if (attemptRetried()) {
    // The gateway could not be reached (at start-up from the login file, or on a return): the
    // next attempt follows on the schedule.
    if (!lost) {
      lost = true;
      schedule.linkLost();
    } else {
      schedule.attemptFailed();
    }
    current = sessionPhase::waiting;
    tellLinkText();
    return;
  }
  // No connection at all means nothing was refused: notLoggedIn, as before any attempt.
  current = text.empty() ? sessionPhase::idle : sessionPhase::refused;
  tellLinkText();
}

void gatewaySession::loseLink(const char* why) {
  platform::traceLine(why);
  // A silent link may still be open; nothing is said into it, the gateway ends that session itself.
  dropConnection();
  lost = true;
  events.linkWentDown();
  events.linkSecured(false);
  if (rejoin) {
    schedule.linkLost();
    current = sessionPhase::waiting;
  } else {
    current = sessionPhase::idle;
  }
  tellLinkText();
}

void gatewaySession::quit() {
  // Leaving on purpose: nothing is lost and nothing is tried again.
  if (connection) connection->quit();
  dropConnection();
  current = sessionPhase::idle;
  lost = false;
  tellLinkText();
}

void gatewaySession::dropConnection() { connection.reset(); }

bool gatewaySession::sendControl(const std::string& text) {
  if (!connection) return false;
  return connection->sendPrivmsg(controlChannel, text);
}

void gatewaySession::tellLinkText() {
  std::string text;
  bool canTryNow = false;
  if (current == sessionPhase::certificateRefused && question) {
    text = question->changed ? changedText : untrustedText;
    canTryNow = true;
  } else if (lost) {
    switch (current) {
      case sessionPhase::waiting:
        text = (everLoggedIn ? lostText : unreachableText) + countdownText(schedule.remainingMs());
        canTryNow = true;
        break;
      case sessionPhase::givenUp:
        text = givenUpText;
        break;
      case sessionPhase::takenOver:
        text = takenOverText;
        canTryNow = rejoin.has_value();
        break;
      case sessionPhase::idle:
        text = lostForGoodText;
        break;
      default:
        text = (everLoggedIn ? lostText : unreachableText) + countdownText(0);
        break;
    }
  }
  if (linkTextTold && text == linkText && canTryNow == tryNowTold) return;
  linkTextTold = true;
  linkText = text;
  tryNowTold = canTryNow;
  events.linkTextChanged(text, canTryNow);
}

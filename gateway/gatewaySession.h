// The session with the gateway: one attempt at a time from the connect to logged in (identify or
// register, then the account list), the link's life after it, and the attempts to come back after
// growing waits. Every wait is a phase that poll() advances; nothing here blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gateway/loginState.h"
#include "gateway/reconnectSchedule.h"
#include "gateway/rootAnswer.h"
#include "gateway/trustStore.h"
#include "irc/ircClient.h"
#include "tls/certificateQuestion.h"
#include "tls/tlsSettings.h"

class ircListener;

// Where and as whom to log in.
struct sessionDetails {
  std::string server;
  int32_t port = 0;
  std::string nick;
  std::string password;
  linkSecurity security = linkSecurity::plain;
};

enum class sessionPhase {
  idle,                // nothing started, or ended on purpose
  connecting,          // lookup, connect, welcome and channel join
  identifying,         // "identify" sent, root's answer awaited
  registering,         // "register" sent, root's answer awaited
  readingAccountList,  // identified; the lines of "account list" are arriving
  loggedIn,
  refused,             // this attempt failed: refused, no answer in time, or closed
  waiting,             // the link was lost (or never came up); the next attempt is due later
  givenUp,             // the gateway refused the password on a return: no more attempts
  takenOver,           // another client took this session over; not taken back by itself
  certificateRefused,  // the gateway's certificate did not verify and is not trusted: nothing was
                       // sent; no attempt follows until the user trusts it or tries again
};

// What the session tells the gateway object, which shows it.
class sessionEvents {
 public:
  // A failure of an attempt, for the status text in red (ends with a line feed).
  virtual void attemptFailed(const std::string& text) = 0;
  // identify was accepted: the account list is about to be read again.
  virtual void accountListStarts() = 0;
  // Logged in; returning is true when the link had been lost before, registered when the
  // attempt registered a new nick (no account list was read).
  virtual void loggedIn(bool returning, bool registered) = 0;
  // A link that was up is gone: nobody can be reached until it is back.
  virtual void linkWentDown() = 0;
  // The line about the link changed (empty while the link is up); canTryNow says whether an
  // attempt can be started at once (tryNow).
  virtual void linkTextChanged(const std::string& text, bool canTryNow) = 0;
  // This connection answered yes to taking over a session still open on the gateway.
  virtual void takingOverSession() {}
  // The link came up (encrypted says whether through TLS) or went down (false).
  virtual void linkSecured(bool encrypted) { (void)encrypted; }
  // The attempt stopped at a certificate the user has to decide on.
  virtual void certificateQuestionRaised(const certificateQuestion& question, const std::string& gateway) {
    (void)question;
    (void)gateway;
  }
  virtual ~sessionEvents() = default;
};

class gatewaySession {
 public:
  // How long identify and register wait in silence for root's answer before the attempt counts
  // as failed. The gateway answers within milliseconds; this only ends a wait that never will.
  static constexpr uint32_t defaultAnswerLimitMs = 30000;

  gatewaySession(ircListener& listener, sessionEvents& events);

  // From now on a link that was up and is lost, or an attempt that fails to get through, is tried
  // again with these details after growing waits; a refused password ends the attempts.
  void keepLoggedIn(const sessionDetails& details);
  // Start an attempt; ignored while one runs or the session is up. A refused or failed attempt
  // may be followed by a new one.
  void startLogin(const sessionDetails& details);
  void startRegistration(const sessionDetails& details);
  // Advances the attempt or the link; call once a frame.
  void poll();
  // Ends the session on purpose: QUIT goes out when a connection is open; nothing is tried again.
  void quit();
  // While waiting for the next attempt (or after a take-over, or a refused certificate): try at once.
  void tryNow();
  // Trusts the certificate that stopped the last attempt (written to the trust file) and makes
  // the attempt again; false when no certificate waits or the file could not be written.
  bool trustCertificate();
  // The certificate that stopped the last attempt, while no other attempt has started.
  const std::optional<certificateQuestion>& pendingCertificate() const { return question; }
  // The link is up and encrypted.
  bool encrypted() const { return current == sessionPhase::loggedIn && connection && connection->encrypted(); }
  // Where the roots and the trust files are (the plug-in folder; "." once the run has entered it).
  void setCertificateFolder(const std::string& folder) { certificateFolder = folder; }

  // Root's lines in the control channel during the login; true when the session took the line.
  bool rootSaid(const std::string& text);
  // A line the client did not recognise (ERROR from the server among them).
  void serverLine(const std::string& line);

  // Sends text to the control channel; false when no connection takes it.
  bool sendControl(const std::string& text);

  ircClient* client() const { return connection.get(); }
  sessionPhase phase() const { return current; }
  // The state the screens and the trace know (numbered as "STATUS:" prints it).
  loginState state() const;
  // An attempt runs: connecting, identifying, registering or reading the account list.
  bool attemptRunning() const;
  loginRefusal refusal() const { return refusalReason; }
  // A link that was up (or a login file's) is gone and not back yet.
  bool linkLost() const { return lost; }
  const reconnectSchedule& reconnects() const { return schedule; }

  // Test seams: the chance in the reconnect waits; the limit of each wait for root's answer.
  void setReconnectChance(reconnectSchedule::randomSource source) { schedule = reconnectSchedule(std::move(source)); }
  void setAnswerLimitMs(uint32_t ms) { answerLimitMs = ms; }

 private:
  void start(const sessionDetails& details, sessionPhase firstAnswer);
  // The connection is joined: identify or register.
  void joined();
  void afterAcceptance();
  void finishLogin();
  // An attempt that did not get through (text: why, for the status text; may be empty).
  void failAttempt(const std::string& text);
  void refuse();
  void loseLink(const char* why);
  // After a callback changed the phase: a refused or taken-over connection goes (never inside
  // the client's own read).
  void dropEndedConnection();
  void dropConnection();
  void tellLinkText();
  void watchAttempt(bool heard);
  // The connection closed before the login: a certificate question, or a failure.
  void connectionEnded();
  tlsSettings securityOf(const sessionDetails& details) const;
  static std::string addressText(const sessionDetails& details);
  // The attempt may be tried again on the schedule: a return, or the login file's details.
  bool attemptRetried() const { return rejoin && (lost || attemptIsRejoin); }

  ircListener& listener;
  sessionEvents& events;
  std::unique_ptr<ircClient> connection;
  sessionPhase current = sessionPhase::idle;
  // The phase the joined connection goes on to: identifying or registering.
  sessionPhase firstAnswer = sessionPhase::identifying;
  sessionDetails attempt;
  std::optional<sessionDetails> rejoin;
  reconnectSchedule schedule;
  loginRefusal refusalReason = loginRefusal::none;
  uint32_t answerLimitMs = defaultAnswerLimitMs;
  uint32_t heardAtMs = 0;
  // When identify or register went out.
  uint32_t askedAtMs = 0;
  bool lost = false;
  bool everLoggedIn = false;
  bool attemptIsRejoin = false;
  bool identifyAccepted = false;
  // This connection answered yes to taking over an open session; the account list waits for the move.
  bool takingOver = false;
  std::optional<certificateQuestion> question;
  std::string certificateFolder = ".";
  std::string linkText;
  bool linkTextTold = false;
  bool tryNowTold = false;
};

// The one client of the BitlBee gateway: login and registration, the roster, conversations
// and IM account commands. Its operations live in bitlbeeLogin.cpp, bitlbeeRoster.cpp,
// bitlbeeConversations.cpp, bitlbeeHistory.cpp, bitlbeePresence.cpp and bitlbeeAccounts.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/accountAddCommand.h"
#include "gateway/accountRecord.h"
#include "gateway/accountsListener.h"
#include "gateway/contactRecord.h"
#include "gateway/contactsView.h"
#include "gateway/loginState.h"
#include "gateway/conversationView.h"
#include "gateway/departedConversations.h"
#include "gateway/presenceNote.h"
#include "gateway/linkListener.h"
#include "gateway/reconnectSchedule.h"
#include "gateway/rosterIndex.h"
#include "text/textLayout.h"
#include "text/wideText.h"
#include "irc/ircClient.h"
#include "irc/ircListener.h"

struct accountNotice;

class bitlbee : public ircListener {
 public:
  static constexpr uint32_t black = 0x000000FF;
  static constexpr uint32_t red = 0xFF0000FF;
  static constexpr uint32_t contactNickColour = 0x085400FF;
  static constexpr uint32_t ownNickColour = 0x163C9DFF;

  // How long identify and registerAccount wait in silence for each answer of the gateway before
  // the attempt counts as refused. The gateway answers within milliseconds; this only ends the
  // wait when it never will (a different gateway version, a stuck connection).
  static constexpr uint32_t defaultAnswerLimitMs = 30000;
  static constexpr uint32_t keepAliveIntervalMs = 20000;
  static constexpr uint32_t contactRemovalDelayMs = 5000;
  // The gateway answers WHOIS within milliseconds; a presence line waits no longer than this for
  // the away text.
  static constexpr uint32_t awayTextWaitMs = 2000;
  // More contacts than anyone has: a gateway that keeps sending joins cannot grow the roster for ever.
  static constexpr size_t contactLimit = 10000;
  // Likewise for the lines of an account list.
  static constexpr size_t listedAccountLimit = 1000;

  // app/ builds the program's one object and hands it to the screens that need it.
  bitlbee() = default;
  // Deletes the client without sending QUIT.
  ~bitlbee() override;
  bitlbee(const bitlbee&) = delete;
  bitlbee& operator=(const bitlbee&) = delete;

  // Login and registration (bitlbeeLogin.cpp).
  void login(const std::string& server, int32_t port, const std::string& nick,
             const std::string& password);
  // login refuses to start while the last attempt stands refused; this one starts a new attempt
  // with other details (the user typed them after the refusal).
  void loginAfterRefusal(const std::string& server, int32_t port, const std::string& nick,
                         const std::string& password);
  // A refused registration may be followed by another one.
  void registerNick(const std::string& server, int32_t port, const std::string& nick,
                    const std::string& password);
  void poll();
  void quit();
  // Sends text to the control channel; false when there is no client or the line did not go out.
  bool controlCommand(const std::string& text);

  // The ircListener callbacks.
  void serverCallback(serverEvent kind, const std::string& text) override;
  void channelMsgCallback(const std::string& from, const std::string& text) override;
  void channelModeCallback(const std::string& setter, const std::string& modeText) override;
  void channelChangeCallback(channelChange kind, const std::string& text) override;  // roster
  void privateMsgCallback(const std::string& from, const std::string& text) override;
  void memberListEnded() override;  // roster

  // The roster (bitlbeeRoster.cpp).
  void setContactsView(contactsView* view);
  void redoContactsBox();
  // The same for a message from a contact already marked unread (nothing in the roster changed).
  void unreadContactWroteAgain();

  // Conversations (bitlbeeConversations.cpp).
  // The conversation area and the new-message mark; told at once which conversation is shown.
  void setConversationView(conversationView* view);
  // Redraws the whole screen while a blocking connect keeps the main loop from drawing.
  void setScreenRedraw(std::function<void()> redraw);
  void sendMessage(const wideText& text);
  // The same for a line typed while the conversation with typedFor was shown (empty: the status
  // text): it goes to that contact, or is shown as not sent when the contact is gone.
  void sendMessage(const wideText& text, const wideText& typedFor);
  // -1 shows the status text; returns the nick of the conversation now shown (empty otherwise).
  wideText selectConversation(int32_t index);
  void openConversation(const wideText& nick);
  void updateUnread(int32_t delta);

  // IM accounts (bitlbeeAccounts.cpp).
  void setAccountsListener(accountsListener* listener);
  void addAccount(accountType type, const wideText& user, const wideText& password);
  // An XMPP account: "account add jabber", then, once the gateway has answered with the new
  // account's tag, its server settings, "account <tag> on" and "save". False (with a red status
  // text, nothing sent) when a typed value cannot be sent unchanged (xmppAccount.h).
  bool addXmppAccount(const wideText& address, const wideText& password, const wideText& server);
  // index -1 switches on every account.
  void accountOn(int32_t index);

  // The link to the gateway (bitlbeeLink.cpp).
  // From now on a link that was up and is lost is logged in to again with these details, as at
  // start-up, after growing waits; a refused password ends the attempts.
  void keepLoggedIn(const std::string& server, int32_t port, const std::string& nick, const std::string& password);
  // Told what to show about the link whenever that changes (and once a second during a countdown).
  void setLinkListener(linkListener* listener);
  // Asked at every step of a blocking wait (connecting, logging in, registering); true ends the
  // wait at once, the attempt then ends as a deliberate quit would (QUIT sent when a connection is
  // open) and loginState is notLoggedIn.
  void setStopCheck(std::function<bool()> check) { stopCheck = std::move(check); }
  // A link that was up is gone and not back yet.
  bool linkLost() const { return lost; }
  const reconnectSchedule& reconnects() const { return schedule; }
  // Test seam: the chance in the reconnect waits.
  void setReconnectChance(reconnectSchedule::randomSource source) { schedule = reconnectSchedule(std::move(source)); }

  // Test seam: the limit of each wait for the gateway's answer.
  void setAnswerLimitMs(uint32_t ms) { answerLimitMs = ms; }

  loginState currentLoginState() const { return loginStateNow; }
  // Why the gateway refused the last login or registration; none when it did not refuse it.
  loginRefusal lastRefusal() const { return refusalReason; }
  const std::vector<accountRecord>& accounts() const { return accountList; }
  // Sorted by nick (rosterOrder.h).
  const std::list<contactRecord>& contacts() const { return roster; }
  // platform::nowMs of the last keep-alive; 0 = no keep-alive.
  uint32_t keepAliveStamp() const { return keepAliveAt; }
  // The contact whose conversation is on screen; empty = the status text.
  const wideText& currentNick() const { return shownNick; }
  const textLayout& statusText() const { return statusLayout; }
  // The layout the conversation area shows.
  const textLayout* shownConversation() const { return shownLayout; }
  int32_t unreadTotal() const { return unreadCount; }
  const wideText& ownNick() const { return ownNickText; }
  // The conversations of swept contacts, for when they come back.
  const departedConversations& departed() const { return departedStore; }

  // The connection to the gateway; empty before a login and after it ended.
  std::unique_ptr<ircClient> client;

 private:
  // The texts of the message being filed (fileMessage), kept for their room.
  struct messageTexts {
    wideText nick;
    std::string plain;
    wideText line;
    wideText nickColumn;
  };
  messageTexts messageScratch;
  // bitlbeeLogin.cpp
  bool connectClient(const std::string& server, int32_t port, const std::string& nick);
  void identify(const std::string& password);
  void registerAccount(const std::string& password);
  // Waits while loginState is state; false when the gateway was silent for the answer limit or the
  // connection closed, in which case the attempt has been ended with failureText.
  bool waitWhileLoginState(loginState state, const std::string& failureText);
  void endRefusedAttempt(const std::string& text);
  // Polls the client and drops it (no keep-alive any more) when the server closed the connection.
  void pollClient();
  // Reads everything that has arrived, until loginState is no longer waitingIn; true when anything
  // arrived. Drops the client as pollClient does.
  bool readClient(loginState waitingIn);
  void dropClosedClient();
  void dropClient();
  void traceMembers();
  // The status text gets text; the area is told when the status text is on screen.
  void showStatusText(const wideText& text, uint32_t colour);

  // bitlbeeConversations.cpp
  // Shows the contact's conversation, or the status text for none, and clears its unread mark.
  void showConversationOf(contactRecord* contact);
  // The wire target of a line typed for typedFor: the control channel, a contact's nick bytes,
  // or none when that contact is gone.
  std::optional<std::string> wireTarget(const wideText& typedFor);
  void showLayout(textLayout* layout);
  void addToShown(const wideText& text, uint32_t colour);
  // A message from a contact, or from a stranger who then joins the roster; false when it cannot
  // be filed (the gateway's own user, or a full roster).
  bool fileMessage(const std::string& from, const std::string& text);

  // bitlbeeHistory.cpp
  // Appends to a layout within the history budget; tells the view when what it shows changed.
  void addText(textLayout& layout, const wideText& text, uint32_t colour);
  // A new roster record in its sorted place, with the conversation it had when it was swept.
  std::list<contactRecord>::iterator addContact(const wideText& nick, const std::string& wireNick,
                                                channelPresence state);
  // Removes a swept contact, keeping a conversation that holds messages.
  void removeContact(std::list<contactRecord>::iterator contact);

  // bitlbeePresence.cpp
  // Runs the presence rule for a channel event before it changes the contact's state.
  void notePresence(contactRecord& contact, presenceEvent event);
  void addPresenceLine(contactRecord& contact, presenceChange change, std::string_view awayText);
  // Away texts: the WHOIS answer lines, and the lines whose answer did not come in time.
  void whoisLine(const std::string& line);
  void finishAwayWaits();

  // bitlbeeRoster.cpp
  std::list<contactRecord>::iterator findContact(const wideText& nick);
  void renameContact(const std::string& text);
  void sweepContacts();

  // bitlbeeAccounts.cpp
  void accountListLine(const std::string& text);
  void accountNoticeArrived(const accountNotice& notice, const std::string& text);
  void notifyAccounts();
  // Root's answer to an XMPP "account add": sends the settings waiting for the new tag.
  void finishXmppAccount(const std::string& tag);

  // bitlbeeLink.cpp
  bool stopRequested() const { return stopCheck && stopCheck(); }
  // Ends a login or registration attempt that a stop check cut short.
  void abandonAttempt();
  // After a login or registration: the link is up when it left a client logged in.
  void noteLinkUp();
  // Notices a closed, failed or silent link, tries again when the wait is over, keeps the listener told.
  void watchLink();
  void loseLink();
  void tryAgain();
  void tellLinkState();
  void markEverythingUnreachable();

  uint32_t answerLimitMs = defaultAnswerLimitMs;
  loginState loginStateNow = loginState::notLoggedIn;
  std::vector<accountRecord> accountList;
  std::list<contactRecord> roster;
  // Every record of the roster under its nick.
  rosterIndex contactsByNick;
  uint32_t keepAliveAt = 0;
  wideText shownNick;
  // Wide enough for the conversation area; keeps at most 2 x historyBudget::lineLimit lines.
  textLayout statusLayout{62, historyBudget::lineLimit};
  textLayout* shownLayout = &statusLayout;
  // At least the bytes all layouts hold together (each addition counts, a removal does not):
  // the layouts are walked to trim them only when this passes the history budget.
  size_t storedBytesAtMost = statusLayout.storedBytes();
  // Whether a contact may have a removal or an away text pending: the walks of the roster that
  // finish them run only then, not at every frame of a quiet session.
  bool sweepPending = false;
  bool awayWaitsPending = false;
  int32_t unreadCount = 0;
  wideText ownNickText;
  accountsListener* accountsListenerPtr = nullptr;
  // The settings of the XMPP account added last, until the gateway names its tag.
  std::optional<std::vector<std::string>> xmppSettingsWaiting;
  contactsView* contactsViewPtr = nullptr;
  conversationView* conversationViewPtr = nullptr;
  std::function<void()> screenRedraw;
  departedConversations departedStore;

  struct loginDetails {
    std::string server;
    int32_t port = 0;
    std::string nick;
    std::string password;
  };
  std::optional<loginDetails> rejoin;
  reconnectSchedule schedule;
  linkListener* linkListenerPtr = nullptr;
  std::function<bool()> stopCheck;
  bool linkUp = false;
  bool lost = false;
  // The gateway itself refused the last identify or register (not a time-out or a closed link).
  bool refusedByGateway = false;
  loginRefusal refusalReason = loginRefusal::none;
  bool attemptAbandoned = false;
  // This connection answered yes to taking over an open session: its contacts come in the
  // channel's member list, not as joins.
  bool takingOver = false;
};

// The one client of the BitlBee gateway: the facade over the session (gatewaySession.h), the
// roster, conversations and IM account commands. Its operations live in bitlbeeSession.cpp,
// bitlbeeRoster.cpp, bitlbeeConversations.cpp, bitlbeeHistory.cpp, bitlbeePresence.cpp and
// bitlbeeAccounts.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gateway/accountAddCommand.h"
#include "gateway/accountRecord.h"
#include "gateway/accountRetries.h"
#include "gateway/accountsListener.h"
#include "gateway/contactRecord.h"
#include "gateway/contactsView.h"
#include "gateway/loginState.h"
#include "gateway/conversationView.h"
#include "gateway/departedConversations.h"
#include "gateway/presenceNote.h"
#include "gateway/linkListener.h"
#include "gateway/outbox.h"
#include "gateway/gatewaySession.h"
#include "gateway/reconnectSchedule.h"
#include "gateway/rosterIndex.h"
#include "text/textLayout.h"
#include "text/wideText.h"
#include "irc/ircClient.h"
#include "irc/ircListener.h"
#include "gateway/securityListener.h"
#include "tls/tlsSettings.h"

struct accountNotice;

class bitlbee : public ircListener, private sessionEvents {
 public:
  static constexpr uint32_t black = 0x000000FF;
  // Refusals and errors: a red dark enough to read at 4.5:1 or more on the page.
  static constexpr uint32_t red = 0xC00000FF;
  static constexpr uint32_t contactNickColour = 0x085400FF;
  static constexpr uint32_t ownNickColour = 0x163C9DFF;

  static constexpr uint32_t contactRemovalDelayMs = 5000;
  // The gateway answers WHOIS within milliseconds; a presence line waits no longer than this for
  // the away text.
  static constexpr uint32_t awayTextWaitMs = 2000;
  // More contacts than anyone has: a gateway that keeps sending joins cannot grow the roster for ever.
  static constexpr size_t contactLimit = 10000;
  // Strangers (who write without being in the channel) have places of their own beside the
  // contacts' (addStranger says who makes room).
  static constexpr size_t strangerLimit = 200;
  // The times and marks at the start of rows: 6.3:1 against white, and apart from the presence
  // lines' grey.
  static constexpr uint32_t stampColour = 0x606060FF;
  // Likewise for the lines of an account list.
  static constexpr size_t listedAccountLimit = 1000;

  // app/ builds the program's one object and hands it to the screens that need it.
  bitlbee();
  // Deletes the client without sending QUIT.
  ~bitlbee() override;
  bitlbee(const bitlbee&) = delete;
  bitlbee& operator=(const bitlbee&) = delete;

  // Login and registration (bitlbeeSession.cpp). Each starts an attempt that poll() carries on;
  // loginAttemptRunning() says when it has ended, currentLoginState() how. An attempt is not
  // started while another runs or the session is up.
  // With security tls the link is TLS, and a certificate that does not verify (and is not the one
  // the user trusted) stops the attempt before anything is sent.
  void login(const std::string& server, int32_t port, const std::string& nick,
             const std::string& password, linkSecurity security = linkSecurity::plain);
  // The same after a refusal, with the details the user typed then.
  void loginAfterRefusal(const std::string& server, int32_t port, const std::string& nick,
                         const std::string& password, linkSecurity security = linkSecurity::plain);
  // A refused registration may be followed by another one.
  void registerNick(const std::string& server, int32_t port, const std::string& nick,
                    const std::string& password, linkSecurity security = linkSecurity::plain);
  // Advances the session and the time-based rules (sweep, away texts); once a frame. Never waits.
  void poll();
  void quit();
  bool loginAttemptRunning() const { return session.attemptRunning(); }
  // While waiting for the next attempt to reach the gateway (or after another client took the
  // session over): try at once.
  void tryNow() { session.tryNow(); }
  // Memory runs low: gives back the oldest lines of all conversations and the status text together
  // (the newest stay), and holds the history to what is left, at least historyBudget::lowestBytes,
  // until restoreHistoryBudget. Says so in the shown conversation. Returns the bytes given back.
  size_t giveBackOldestHistory();
  // Memory is plentiful again: the history may grow to its whole budget.
  void restoreHistoryBudget() { historyLimit = historyBudget::totalBytes; }
  // The certificate that stopped the last attempt (securityListener.h): trusts it for this
  // gateway and tries again; false when none waits or the trust file could not be written.
  bool trustCertificate() { return session.trustCertificate(); }
  const std::optional<certificateQuestion>& pendingCertificate() const { return session.pendingCertificate(); }
  // The link is up and encrypted.
  bool linkEncrypted() const { return session.encrypted(); }
  // Told of the link's encryption and of certificates to decide on; several may listen.
  void addSecurityListener(securityListener* listener);
  void removeSecurityListener(securityListener* listener);
  // Where the root certificates and the trust files are (default ".": the plug-in folder).
  void setCertificateFolder(const std::string& folder) { session.setCertificateFolder(folder); }
  // Sends text to the control channel; false when there is no client or the line did not go out.
  bool controlCommand(const std::string& text);

  // The ircListener callbacks.
  void serverCallback(serverEvent kind, const std::string& text) override;
  void channelMsgCallback(const std::string& from, const std::string& text) override;
  void channelModeCallback(const std::string& setter, const std::string& modeText) override;
  void channelChangeCallback(channelChange kind, const std::string& text) override;  // roster
  void privateMsgCallback(const std::string& from, const std::string& text) override;
  void memberListEnded() override;  // roster
  void pongArrived(const std::string& token) override;  // conversations
  // The same with the sender's address, as the parser reports them: the address tells people apart.
  void privateMessage(const std::string& from, const std::string& address, const std::string& text) override;
  void channelMessage(const std::string& from, const std::string& address, const std::string& text) override;
  void memberJoined(const std::string& nick, const std::string& address) override;  // roster

  // The roster (bitlbeeRoster.cpp).
  void setContactsView(contactsView* view);
  void redoContactsBox();
  // The same for a message from a contact already marked unread (nothing in the roster changed).
  void unreadContactWroteAgain();

  // Conversations (bitlbeeConversations.cpp).
  // The conversation area and the new-message mark; told at once which conversation is shown.
  void setConversationView(conversationView* view);
  void sendMessage(const wideText& text);
  // The same for a line typed for the contact with this number (0: the gateway's own text, whose
  // lines are commands for the control channel). A line for a contact goes out at once or waits
  // in the outbox until it can; its row shows which.
  void sendMessage(const wideText& text, uint32_t typedFor);
  // -1 shows the status text; returns the nick of the conversation now shown (empty otherwise).
  wideText selectConversation(int32_t index);
  // The number of the contact whose conversation is shown; 0 for the status text.
  uint32_t currentContactId() const { return shownId; }
  // The contact with this number, or null when it is gone.
  const contactRecord* contactById(uint32_t id);
  // While the chat line is open for a contact, that contact stays listed (0: none).
  void holdContact(uint32_t id) {
    heldId = id;
    sweepPending = true;
  }
  const outbox& outgoing() const { return outgoingLines; }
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
  // The menu's actions on one account (index into accounts()); false when it has no tag the
  // gateway knows it by, or the index is outside the list. Switching on sends "account <tag> on";
  // removing sends "account <tag> del" and drops the record once the gateway says it is deleted.
  bool switchAccountOnAgain(size_t index);
  bool removeAccount(size_t index);
  // New details for an XMPP account the gateway knows: its address, password and server settings
  // under its tag, then "account <tag> on" and "save". False (with a red status text, nothing
  // sent) as addXmppAccount when a value cannot be sent unchanged, or for an account without a tag.
  bool fixXmppAccount(size_t index, const wideText& address, const wideText& password, const wideText& server);
  // What is left of this client's wait before it switches the account on again; none when it
  // does not wait for that account.
  std::optional<uint32_t> accountRetryInMs(size_t index) const;
  // Test seam: the chance in the waits before an account is switched on again.
  void setAccountRetryChance(reconnectSchedule::randomSource source) { retries = accountRetries(std::move(source)); }

  // The link to the gateway (bitlbeeSession.cpp).
  // From now on a link that was up and is lost, or a login with these details that cannot reach
  // the gateway, is tried again after growing waits; a refused password ends the attempts.
  void keepLoggedIn(const std::string& server, int32_t port, const std::string& nick, const std::string& password,
                    linkSecurity security = linkSecurity::plain);
  // Told what to show about the link whenever that changes (and once a second during a countdown).
  void setLinkListener(linkListener* listener);
  // A link that was up is gone and not back yet.
  bool linkLost() const { return session.linkLost(); }
  const reconnectSchedule& reconnects() const { return session.reconnects(); }
  // Test seams: the chance in the reconnect waits; the limit of each wait for the gateway's answer.
  void setReconnectChance(reconnectSchedule::randomSource source) { session.setReconnectChance(std::move(source)); }
  void setAnswerLimitMs(uint32_t ms) { session.setAnswerLimitMs(ms); }

  loginState currentLoginState() const { return session.state(); }
  // Why the gateway refused the last login or registration; none when it did not refuse it.
  loginRefusal lastRefusal() const { return session.refusal(); }
  const std::vector<accountRecord>& accounts() const { return accountList; }
  // Sorted by nick (rosterOrder.h).
  const std::list<contactRecord>& contacts() const { return roster; }
  // The contact whose conversation is on screen; empty = the status text.
  const wideText& currentNick() const { return shownNick; }
  const textLayout& statusText() const { return statusLayout; }
  // The layout the conversation area shows.
  const textLayout* shownConversation() const { return shownLayout; }
  int32_t unreadTotal() const { return unreadCount; }
  const wideText& ownNick() const { return ownNickText; }
  // The conversations of swept contacts, for when they come back.
  const departedConversations& departed() const { return departedStore; }

  // The connection to the gateway; none before a login and after it ended.
  ircClient* client() const { return session.client(); }

 private:
  // The texts of the message being filed (fileMessage), kept for their room.
  struct messageTexts {
    wideText nick;
    std::string plain;
    wideText line;
    wideText nickColumn;
  };
  messageTexts messageScratch;
  // bitlbeeSession.cpp: what the session tells.
  void attemptFailed(const std::string& text) override;
  void accountListStarts() override;
  void loggedIn(bool returning, bool registered) override;
  void linkWentDown() override;
  void linkTextChanged(const std::string& text, bool canTryNow) override;
  void takingOverSession() override { takingOver = true; }
  void linkSecured(bool encrypted) override;
  void certificateQuestionRaised(const certificateQuestion& question, const std::string& gateway) override;
  // The status text gets text; the area is told when the status text is on screen.
  void showStatusText(const wideText& text, uint32_t colour);

  // bitlbeeConversations.cpp
  // Shows the contact's conversation, or the status text for none, and clears its unread mark.
  void showConversationOf(contactRecord* contact);
  // Sends what waits in the outbox and can go now, then a PING to confirm it.
  void sendOutbox();
  // The row of a line in the outbox shows its state.
  void showDelivery(const outgoingLine& line);
  // Whether the gateway reaches the contact now.
  bool reachable(const contactRecord& contact);
  void showLayout(textLayout* layout);
  void addToShown(const wideText& text, uint32_t colour);
  // A message from a contact, or from a stranger who then joins the roster; false when it cannot
  // be filed (the gateway's own user, or a full roster).
  bool fileMessage(const std::string& from, const std::string& address, const std::string& text);

  // bitlbeeHistory.cpp
  // The status text's layout, every contact's conversation and the departed ones.
  std::vector<textLayout*> everyLayout();
  // Appends to a layout within the history budget; tells the view when what it shows changed.
  // A line begun this way starts with the time and mark (one cell) in grey.
  void addText(textLayout& layout, const wideText& text, uint32_t colour, char32_t mark = U'\u00A0');
  // A new roster record in its sorted place, with the conversation it had when it was swept.
  std::list<contactRecord>::iterator addContact(const wideText& nick, const std::string& wireNick,
                                                const std::string& address, channelPresence state);
  // The strangers listed now (forgetting those who joined the channel or went).
  size_t strangersListed();
  // A stranger's record in one of the strangers' places; end when every place is in use.
  std::list<contactRecord>::iterator addStranger(const wideText& nick, const std::string& wireNick,
                                                 const std::string& address);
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
  // The contact the gateway reaches by this nick now; end when none.
  std::list<contactRecord>::iterator findContact(const wideText& nick);
  void contactJoined(const std::string& wireNick, const std::string& address);
  // The record of the person with this nick and address (end when the roster has none): found by
  // address, else by nick when the addresses do not disagree. Whoever held the nick before and
  // is someone else loses it; the person found is given it.
  std::list<contactRecord>::iterator personFor(const wideText& nick, const std::string& wireNick,
                                               const std::string& address);
  // The contact is reached by this nick from now on (moved to its sorted place); a record that held
  // the nick loses it.
  void giveNick(std::list<contactRecord>::iterator contact, const wideText& nick, const std::string& wireNick);
  // The gateway gave the contact's nick to someone else: it counts as gone until it joins again.
  void loseNick(std::list<contactRecord>::iterator contact);
  // Whether a name may stand for a contact: a plausible nick that is neither the gateway's own
  // user nor the user's.
  bool mayBeContact(const std::string& wireNick) const;
  // The contact list's name for the record, and for every record whose name looks alike.
  void nameContact(std::list<contactRecord>::iterator contact);
  void forgetName(std::list<contactRecord>::iterator contact);
  void renameContact(const std::string& text);
  void sweepContacts();

  // bitlbeeAccounts.cpp
  void accountListLine(const std::string& text);
  void accountNoticeArrived(const accountNotice& notice, const std::string& text);
  void notifyAccounts();
  // Root's answer to an XMPP "account add": sends the settings waiting for the new tag.
  void finishXmppAccount(const std::string& tag);
  // Root's other words about account commands (after they were shown): the tag of an added
  // XMPP account, a refusal, a deletion.
  void rootAccountAnswer(const std::string& text, bool refusal);
  // The user asked for the account of this address to log in (askedToLogIn).
  void askLogIn(const std::string& name);
  // Once a frame while logged in: switches on the accounts whose wait is over.
  void retryAccounts();

  void markEverythingUnreachable();

  gatewaySession session;
  std::vector<accountRecord> accountList;
  std::list<contactRecord> roster;
  // Every record of the roster under its nick, address and number.
  rosterIndex contactsByNick;
  // How many of the roster's names share each look-alike key, and the record that had a key
  // alone (the one to change when a second name like it comes).
  std::unordered_map<wideText, uint32_t> namesAlike;
  std::unordered_map<wideText, std::list<contactRecord>::iterator> aloneUnder;
  uint32_t lastContactId = 0;
  // The strangers' numbers, oldest first (some may have joined the channel or gone since).
  std::list<uint32_t> strangerOrder;
  wideText shownNick;
  uint32_t shownId = 0;
  // The contact the chat line is open for; kept in the roster meanwhile.
  uint32_t heldId = 0;
  outbox outgoingLines;
  // The token of the last PING that confirms sent lines; 0 while none is unanswered.
  uint32_t confirmToken = 0;
  uint32_t lastConfirmToken = 0;
  // The address of the sender of the message being handled (see privateMessage).
  std::string senderAddress;
  // Wide enough for the conversation area; keeps at most 2 x historyBudget::lineLimit lines.
  textLayout statusLayout = conversationLayout();
  textLayout* shownLayout = &statusLayout;
  // At least the bytes all layouts hold together (each addition counts, a removal does not):
  // the layouts are walked to trim them only when this passes the history budget.
  size_t storedBytesAtMost = statusLayout.storedBytes();
  // The history budget in force: the whole one, or less after memory ran low.
  size_t historyLimit = historyBudget::totalBytes;
  // Whether a contact may have a removal or an away text pending: the walks of the roster that
  // finish them run only then, not at every frame of a quiet session.
  bool sweepPending = false;
  bool awayWaitsPending = false;
  int32_t unreadCount = 0;
  wideText ownNickText;
  accountsListener* accountsListenerPtr = nullptr;
  // The settings of the XMPP account added last, until the gateway names its tag.
  std::optional<std::vector<std::string>> xmppSettingsWaiting;
  std::string xmppAddressWaiting;
  // The tag of the account whose "del" went out, until the gateway answers.
  std::optional<std::string> deletionWaiting;
  accountRetries retries;
  // The addresses of the accounts the user added, fixed or switched on from the menu, until they
  // log in or sign off: the listener hears when they log in.
  std::vector<std::string> askedToLogIn;
  contactsView* contactsViewPtr = nullptr;
  conversationView* conversationViewPtr = nullptr;
  departedConversations departedStore;

  linkListener* linkListenerPtr = nullptr;
  std::vector<securityListener*> securityListeners;
  std::string linkTextNow;
  bool canTryNowNow = false;
  // This connection answered yes to taking over an open session: its contacts come in the
  // channel's member list, not as joins.
  bool takingOver = false;
};

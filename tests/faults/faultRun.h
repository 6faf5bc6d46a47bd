// Shared pieces of the fault suite: a scripted gateway that logs alice in, the controller steps
// that answer a contact, and the figures every scenario prints about the host's run.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

namespace faults {

// The gateway's own voice in the control channel.
inline const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

// Standing answers that log alice in with the password "secret" and one jabber account; the WHO
// list holds root, alice and whoMembers.
void answerLogin(scriptedIrcServer& server, const std::vector<std::string>& whoMembers = {});
// Two of them: the gateway's answer to identify, and the account list with its end.
std::string passwordAccepted();
std::string accountListAnswer();
// How many bytes those answers are in all.
size_t loginAnswerBytes(const std::vector<std::string>& whoMembers = {});

// A contact that joins the control channel and is voiced (available); nick is sent as given.
std::string joinWithVoice(const std::string& nick);

// A plug-in run with alice's login file for host and the chord keyboard.
void prepareRun(pluginRun& run, const std::string& host);

// Chord keyboard: from the contacts list to the chat input, type "b", send it, back to the list.
inline constexpr const char* answerWithB = "1 cross\n1\n1 left\n1\n1 left\n1\n1 start\n1\n10\n1 l\n1\n5\n";
// Opens the menu from the contacts list, goes down from the XMPP row it opens on past the
// keyboard row to the quit row and quits.
inline constexpr const char* quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";

// The run ended by itself, cleanly, before its time-out.
void expectCleanEnd(const processResult& result);

// Prints what the run cost: wall time, CPU time and peak resident memory of the host process.
void printFigures(const std::string& scenario, const processResult& result);

// A nick as the gateway sends it (its bytes), with why a table of nicks holds it.
struct nickRow {
  const char* why;
  std::string nick;
};

// Every line the client sent that is a message to someone other than the control channel.
std::vector<std::string> messagesToContacts(const std::vector<std::string>& sent);

inline size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace faults

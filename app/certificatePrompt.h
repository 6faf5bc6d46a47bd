// Puts the certificate question on screen when the gateway raises one (the login from the file,
// a return after a lost link, the first-run form) and carries out the user's answer: trusting
// writes the gateway's trust file and tries again at once; cancelling leaves the attempt stopped
// (triangle on the contacts screen asks again).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "gateway/securityListener.h"
#include "ui/trustForm.h"

class bitlbee;
class windowManager;

enum class certificateAnswer { none, trusted, cancelled };

class certificatePrompt : public securityListener {
 public:
  certificatePrompt(bitlbee& gateway, windowManager& windows);
  ~certificatePrompt() override;
  certificatePrompt(const certificatePrompt&) = delete;
  certificatePrompt& operator=(const certificatePrompt&) = delete;

  void certificateQuestionRaised(const certificateQuestion& question, const std::string& gateway) override;

  // While the form is up it takes the frame's buttons: true then (the windows get none).
  bool takeFrame(const padFrame& pad);
  bool open() const { return form != nullptr; }
  // What the user answered last (none while the form is up or before any question).
  certificateAnswer lastAnswer() const { return answer; }

 private:
  void close();

  bitlbee& gateway;
  windowManager& windows;
  std::unique_ptr<trustForm> form;
  certificateAnswer answer = certificateAnswer::none;
};

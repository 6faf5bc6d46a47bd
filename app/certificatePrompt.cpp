// The certificate question's life on screen: shown over every window, answered, closed.
#include "app/certificatePrompt.h"

#include "gateway/bitlbee.h"
#include "graphics/renderList.h"
#include "platform/trace.h"
#include "ui/windowManager.h"

// Registered for its whole life; the destructor removes it before closing any form.
certificatePrompt::certificatePrompt(bitlbee& gateway, windowManager& windows) : gateway(gateway), windows(windows) {
  gateway.addSecurityListener(this);
}

certificatePrompt::~certificatePrompt() {
  gateway.removeSecurityListener(this);
  close();
}

// A new question replaces any form still up; the answer is none until the user decides.
void certificatePrompt::certificateQuestionRaised(const certificateQuestion& question, const std::string& address) {
  close();
  answer = certificateAnswer::none;
  form = std::make_unique<trustForm>(question, address);
  platform::traceLine(question.changed ? "Showing the changed certificate" : "Showing the untrusted certificate");
  addToRenderList(form.get());
  windows.showKeyHint(form->keyHint());
}

// True whenever a form was up, also on the frame that answers; a failed trustCertificate still
// leaves the answer trusted.
bool certificatePrompt::takeFrame(const padFrame& pad) {
  if (!form) return false;
  const trustStep step = form->handleInput(pad);
  if (step == trustStep::deciding) return true;
  close();
  if (step == trustStep::trusted) {
    answer = certificateAnswer::trusted;
    platform::traceLine("The user trusts the certificate");
    if (!gateway.trustCertificate()) platform::traceLine("The certificate could not be trusted");
  } else {
    answer = certificateAnswer::cancelled;
    platform::traceLine("The user did not trust the certificate");
  }
  return true;
}

// Does nothing without a form, so the destructor and a new question may call it; the form leaves
// the render list before it is freed.
void certificatePrompt::close() {
  if (!form) return;
  removeFromRenderList(form.get());
  form.reset();
  windows.refreshKeyHint();
  // Whatever the panel covered is drawn again.
  redrawWholeScreen();
}

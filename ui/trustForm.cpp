// The certificate question's panel: its text, its drawing, its two keys.
#include "ui/trustForm.h"

#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "text/textConversions.h"

namespace {
constexpr int panelX = 42;
constexpr int panelY = 40;
constexpr int border = 2;
constexpr int margin = 6;
constexpr uint32_t borderColour = 0x4A5160FF;

// Cross, circle and select must all be up before an answer is taken.
constexpr padButtons answerButtons{padButton::cross, padButton::circle, padButton::select};
constexpr padButtons cancelButtons{padButton::circle, padButton::select};

// The fingerprint in lines of 16 pairs.
std::string fingerprintLines(const std::string& fingerprint) {
  std::string lines;
  // With two-character pairs and a one-character separator, each 48 characters hold 16 pairs, and
  // the 47 taken leave out the separator after the 16th pair.
  for (size_t at = 0; at < fingerprint.size(); at += 48) {
    lines += "  " + fingerprint.substr(at, 47) + "\n";
  }
  return lines;
}
}  // namespace

trustForm::trustForm(const certificateQuestion& question, const std::string& gateway) {
  const std::string title = question.changed ? "WARNING: the gateway's certificate has CHANGED\n"
                                             : "The gateway's certificate is not trusted\n";
  // A long host name is cut, so that the panel's lines all fit.
  std::string shownGateway = gateway.size() > 54 ? gateway.substr(0, 51) + "..." : gateway;
  std::string body = "Gateway: " + shownGateway + "\n";
  // When no reasons are given, the line reads "not acceptable".
  body += "It is " + (question.reasons.empty() ? std::string("not acceptable") : question.reasons) + ".\n";
  if (question.changed) {
    body += "It is not the certificate you trusted before: someone may be\nbetween you and the gateway.\n";
  }
  body += "Nothing was sent. Trust it only if this fingerprint is the\ngateway's (ask whoever runs it):\n";
  body += "SHA-256:\n" + fingerprintLines(question.fingerprint);
  // The middle dot is UTF-8 and goes through fromUtf8 with the rest.
  const std::string keys = "CROSS: trust it for this gateway · CIRCLE/SELECT: cancel";
  // For a changed certificate the title and the keys are drawn in the warning colour.
  layout.addText(fromUtf8(title), question.changed ? warningColour : textColour);
  layout.addText(fromUtf8(body), textColour);
  layout.addText(fromUtf8(keys), question.changed ? warningColour : textColour);
  // plainText holds the same words without colours.
  plainText = title + body + keys;

  // The panel is the text's area plus a border and a margin on each side: 60 columns, for example,
  // give 360 + 16 = 376 pixels.
  const int width = columns * 6 + 2 * (border + margin);
  const int height = rows * 10 + 3 + 2 * (border + margin);
  surface = createTextSurface(width, height, "certificate question");
  if (surface != nullptr) source = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
  setPosition(panelX, panelY);
}

void trustForm::draw() {
  if (surface == nullptr) return;
  // The panel is painted once, and later frames only copy the surface.
  if (!drawn) {
    SDL_Rect whole{0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
    // The colour's top byte is red, then green, then blue; its low byte is ignored and the border
    // is drawn opaque.
    SDL_FillRect(surface, &whole, SDL_MapRGBA(surface->format, borderColour >> 24, (borderColour >> 16) & 0xFF,
                                               (borderColour >> 8) & 0xFF, 0xFF));
    SDL_Rect inside{border, border, static_cast<Uint16>(surface->w - 2 * border),
                    static_cast<Uint16>(surface->h - 2 * border)};
    SDL_FillRect(surface, &inside, SDL_MapRGBA(surface->format, 0xFF, 0xFF, 0xFF, 0xFF));
    // The text is drawn onto its own transparent surface and then copied inside the margin, so the
    // white shows through the transparent pixels.
    SDL_Surface* textPart = createTextSurface(columns * 6, rows * 10 + 3, "certificate question text");
    if (textPart != nullptr) {
      drawTextLayout(layout, textPart, true, 0);
      SDL_Rect at{border + margin, border + margin, 0, 0};
      SDL_BlitSurface(textPart, nullptr, surface, &at);
      SDL_FreeSurface(textPart);
    }
    drawn = true;
  }
  drawable::draw();
}

trustStep trustForm::handleInput(const padFrame& pad) {
  if (!released) {
    // Until all three buttons are up, nothing is decided, so a press that opened the question
    // cannot answer it.
    released = !pad.anyHeld(answerButtons);
    return trustStep::deciding;
  }
  // Cross is checked first, so it wins over a cancel button pressed in the same frame.
  if (pad.pressed(padButton::cross)) return trustStep::trusted;
  if (pad.pressedFromRest(cancelButtons)) return trustStep::cancelled;
  return trustStep::deciding;
}

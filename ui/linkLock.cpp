// The lock mark: a three-cell text area redrawn when the link's encryption changes.
#include "ui/linkLock.h"

#include "text/textConversions.h"

linkLock::linkLock() : textArea(columns, 1, nullptr) { setLayout(&mark); }

void linkLock::linkSecured(bool nowEncrypted) {
  if (nowEncrypted == encrypted) return;
  encrypted = nowEncrypted;
  mark.clear();
  if (encrypted) mark.addText(fromUtf8("TLS"), colour);
  clearSurface();
}

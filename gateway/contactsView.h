// What the gateway object tells the contacts screen when the roster changes.
#pragma once

#include <list>

#include "gateway/contactRecord.h"
#include "text/wideText.h"

class contactsView {
 public:
  // The roster, a contact's channelState or an unread mark changed.
  virtual void redoContactsBox() = 0;
  // A message came from a contact already marked unread: told as a change like any other, though
  // nothing the view shows changed. A view that knows may skip the work of a change.
  virtual void unreadContactWroteAgain() { redoContactsBox(); }
  virtual void contactRenamed(const wideText& oldNick, const wideText& newNick) = 0;
  // The roster the view reads from now on, read-only (owned and changed by the gateway object).
  virtual void setContacts(const std::list<contactRecord>* roster) = 0;
  virtual ~contactsView() = default;
};

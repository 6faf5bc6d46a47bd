// The lock mark in the status strip: "TLS" while the link to the gateway is up and encrypted,
// nothing otherwise (a plain link, or none).
#pragma once

#include <cstdint>

#include "gateway/securityListener.h"
#include "text/textLayout.h"
#include "ui/textArea.h"

class linkLock : public textArea, public securityListener {
 public:
  static constexpr int32_t columns = 3;
  static constexpr uint32_t colour = 0x087A2EFF;

  linkLock();
  ~linkLock() override = default;

  void linkSecured(bool encrypted) override;
  bool shown() const { return encrypted; }

 private:
  textLayout mark{columns, 1};
  bool encrypted = false;
};

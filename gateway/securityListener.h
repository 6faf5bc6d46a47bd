// What the gateway object tells about the link's encryption: whether the link that is up is
// encrypted (the lock in the status strip), and a certificate the user must decide on.
#pragma once

#include <string>

#include "tls/certificateQuestion.h"

class securityListener {
 public:
  // The link came up (encrypted or plain) or went down (encrypted false).
  virtual void linkSecured(bool encrypted) { (void)encrypted; }
  // The gateway's certificate did not verify and was not trusted: the attempt stopped before the
  // login; gateway.trustCertificate() trusts it and tries again. gateway names it ("ircs://h:p").
  virtual void certificateQuestionRaised(const certificateQuestion& question, const std::string& gateway) {
    (void)question;
    (void)gateway;
  }
  virtual ~securityListener() = default;
};

// One TLS client session over a tlsTransport, with mbedTLS: the handshake advanced a bounded step
// at a time (never a wait), the server's certificate checked against the root certificates of the
// bundle files and the host name, then records in and out. The roots are held only during the
// handshake. mbedTLS gathers its randomness from the system's default source; a console port adds
// its own (mbedtls_entropy_add_source) where the desktop has getrandom.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tcpSocket.h"
#include "tls/tlsTransport.h"

enum class handshakeProgress {
  pending,  // waiting for the server's records, or out of this step's time: call again
  done,     // the session is up; peerCertificate() tells whether it may be trusted
  failed,   // no TLS session: failureText() says why
};

// The server's certificate as the handshake found it.
struct peerCertificate {
  uint32_t verifyFlags = 0;   // MBEDTLS_X509_BADCERT_* bits; 0 when it verified
  std::string fingerprint;    // SHA-256 of the certificate's DER bytes (tls/trustVerdict.h)
};

class tlsSession {
 public:
  // The most of one handshake step's computing per call (a key exchange on a slow processor may
  // take longer alone; a step is never cut).
  static constexpr uint32_t stepBudgetUs = 4000;
  // Bigger bundle files are not a bundle.
  static constexpr size_t largestRootFile = 4 * 1024 * 1024;

  explicit tlsSession(tlsTransport& transport);
  ~tlsSession();
  tlsSession(const tlsSession&) = delete;
  tlsSession& operator=(const tlsSession&) = delete;

  // Reads the root certificates of the files (PEM; a missing file adds none) and sets up a client
  // session that checks the certificate against hostName. false, with failureText(), when nothing
  // could be set up; a session without any root still runs (no certificate verifies then).
  bool start(const std::string& hostName, const std::vector<std::string>& rootFiles);
  // Advances the handshake as far as the records that have arrived allow, within the budget.
  handshakeProgress handshake();
  const peerCertificate& peer() const { return certificate; }
  size_t rootCount() const { return roots; }

  // Application data once the handshake is done; the same statuses as the socket's.
  platform::ioResult send(const char* bytes, size_t count);
  platform::ioResult receive(char* buffer, size_t room);
  // Says goodbye (close_notify) when the transport takes it at once; the session is over then.
  void close();

  const std::string& failureText() const { return failure; }

  struct parts;

 private:
  void fail(int code, const char* what);
  void handshakeDone();

  tlsTransport& transport;
  std::unique_ptr<parts> state;
  peerCertificate certificate;
  std::string failure;
  size_t roots = 0;
  // What an unfinished write was asked to send: it must be asked again with the same length.
  size_t pendingWrite = 0;
  bool up = false;
};

// The mbedTLS client session: set-up, the stepwise handshake, the certificate's fingerprint, and
// the record layer over the transport's non-blocking calls.
#include "tls/tlsSession.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/sha256.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <chrono>

#include "platform/regularFile.h"
#include "tls/trustVerdict.h"

// The mbedTLS contexts are kept in one allocation and freed in reverse order of set-up. The config
// holds the addresses of random and roots, and ssl holds the config's, which is why copying is
// deleted.
struct tlsSession::parts {
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context random;
  mbedtls_x509_crt roots;
  mbedtls_ssl_config config;
  mbedtls_ssl_context ssl;

  parts() {
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&random);
    mbedtls_x509_crt_init(&roots);
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
  }
  ~parts() {
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_x509_crt_free(&roots);
    mbedtls_ctr_drbg_free(&random);
    mbedtls_entropy_free(&entropy);
  }
  parts(const parts&) = delete;
  parts& operator=(const parts&) = delete;
};

namespace {

// wouldBlock becomes WANT_WRITE, so the handshake step or write returns to its caller and is
// retried later instead of failing.
int sendRecords(void* context, const unsigned char* bytes, size_t count) {
  const platform::ioResult sent = static_cast<tlsTransport*>(context)->send(reinterpret_cast<const char*>(bytes), count);
  if (sent.status == platform::ioStatus::done) return static_cast<int>(sent.count);
  if (sent.status == platform::ioStatus::wouldBlock) return MBEDTLS_ERR_SSL_WANT_WRITE;
  return MBEDTLS_ERR_NET_SEND_FAILED;
}

// A closed transport returns 0, which mbedTLS reads as end of stream. A failure falls out of the
// switch to RECV_FAILED.
int receiveRecords(void* context, unsigned char* buffer, size_t room) {
  const platform::ioResult got = static_cast<tlsTransport*>(context)->receive(reinterpret_cast<char*>(buffer), room);
  switch (got.status) {
    case platform::ioStatus::done:
      return static_cast<int>(got.count);
    case platform::ioStatus::wouldBlock:
      return MBEDTLS_ERR_SSL_WANT_READ;
    case platform::ioStatus::closed:
      return 0;
    case platform::ioStatus::failed:
      break;
  }
  return MBEDTLS_ERR_NET_RECV_FAILED;
}

bool wouldWait(int code) { return code == MBEDTLS_ERR_SSL_WANT_READ || code == MBEDTLS_ERR_SSL_WANT_WRITE; }

uint64_t steadyMicros() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

tlsSession::tlsSession(tlsTransport& transport) : transport(transport) {}

tlsSession::~tlsSession() = default;

// Dropping the contexts makes every later call see no session: handshake() returns failed, and
// send and receive return failed because up is false.
void tlsSession::fail(int code, const char* what) {
  char text[128];
  mbedtls_strerror(code, text, sizeof text);
  failure = std::string(what) + ": " + text;
  up = false;
  state.reset();
}

// start may be called again. It replaces the contexts, which frees the previous ones, and clears
// the previous certificate, failure and root count.
bool tlsSession::start(const std::string& hostName, const std::vector<std::string>& rootFiles) {
  state = std::make_unique<parts>();
  up = false;
  pendingWrite = 0;
  certificate = {};
  failure.clear();
  roots = 0;
  for (const std::string& path : rootFiles) {
    regularFileText file = readRegularFile(path, largestRootFile);
    if (file.status != regularFileStatus::read || file.text.empty()) continue;
    // PEM is parsed with its terminating NUL counted; the certificates that do not parse are left
    // out and the others kept.
    (void)mbedtls_x509_crt_parse(&state->roots, reinterpret_cast<const unsigned char*>(file.text.c_str()),
                                 file.text.size() + 1);
  }
  // Counts the certificates parsed. The head of an empty chain has version 0, so with nothing
  // parsed the count stays 0.
  for (const mbedtls_x509_crt* root = &state->roots; root != nullptr && root->version != 0; root = root->next) ++roots;

  static constexpr unsigned char personal[] = "wembo gateway link";
  int code = mbedtls_ctr_drbg_seed(&state->random, mbedtls_entropy_func, &state->entropy, personal, sizeof personal - 1);
  if (code != 0) {
    fail(code, "No randomness for TLS");
    return false;
  }
  code = mbedtls_ssl_config_defaults(&state->config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                     MBEDTLS_SSL_PRESET_DEFAULT);
  if (code != 0) {
    fail(code, "TLS set-up");
    return false;
  }
  // TLS 1.2 at least. The certificate is checked, but its verdict is the caller's: a failure does
  // not end the handshake, so that the fingerprint can be shown and trusted on screen.
  mbedtls_ssl_conf_min_version(&state->config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
  mbedtls_ssl_conf_authmode(&state->config, MBEDTLS_SSL_VERIFY_OPTIONAL);
  mbedtls_ssl_conf_ca_chain(&state->config, &state->roots, nullptr);
  mbedtls_ssl_conf_rng(&state->config, mbedtls_ctr_drbg_random, &state->random);
  code = mbedtls_ssl_setup(&state->ssl, &state->config);
  // The host name is set only when set-up succeeded, and either failure gives the same message.
  if (code == 0) code = mbedtls_ssl_set_hostname(&state->ssl, hostName.c_str());
  if (code != 0) {
    fail(code, "TLS set-up");
    return false;
  }
  // The transport is passed by address to the callbacks, so it has to outlive the session. No
  // receive-with-timeout callback is given.
  mbedtls_ssl_set_bio(&state->ssl, &transport, sendRecords, receiveRecords, nullptr);
  return true;
}

handshakeProgress tlsSession::handshake() {
  if (up) return handshakeProgress::done;
  if (!state) return handshakeProgress::failed;
  // The budget is checked only after a step ends, so a step is never cut. For example, a step
  // taking 5000 µs completes, then the call returns pending if the handshake is not over.
  const uint64_t startedUs = steadyMicros();
  while (state->ssl.state != MBEDTLS_SSL_HANDSHAKE_OVER) {
    const int code = mbedtls_ssl_handshake_step(&state->ssl);
    // A step that waits leaves the handshake state where it was, so the next call resumes the same
    // step.
    if (wouldWait(code)) return handshakeProgress::pending;
    if (code != 0) {
      fail(code, "TLS handshake failed");
      return handshakeProgress::failed;
    }
    if (steadyMicros() - startedUs >= stepBudgetUs && state->ssl.state != MBEDTLS_SSL_HANDSHAKE_OVER) {
      return handshakeProgress::pending;
    }
  }
  handshakeDone();
  return handshakeProgress::done;
}

void tlsSession::handshakeDone() {
  up = true;
  certificate.verifyFlags = mbedtls_ssl_get_verify_result(&state->ssl);
  const mbedtls_x509_crt* peer = mbedtls_ssl_get_peer_cert(&state->ssl);
  if (peer == nullptr) {
    // No certificate at all can never be trusted by its fingerprint.
    certificate.verifyFlags |= MBEDTLS_X509_BADCERT_MISSING;
    certificate.fingerprint.clear();
  } else {
    unsigned char digest[32];
    // The final 0 selects SHA-256 rather than SHA-224, giving the 32-byte digest.
    mbedtls_sha256_ret(peer->raw.p, peer->raw.len, digest, 0);
    certificate.fingerprint = fingerprintText(digest);
  }
  // The roots are needed only to verify: their memory goes back now (the session never
  // renegotiates).
  mbedtls_ssl_conf_ca_chain(&state->config, nullptr, nullptr);
  // The config stops pointing at the chain before it is freed, so it never holds the address of
  // freed certificates.
  mbedtls_x509_crt_free(&state->roots);
}

platform::ioResult tlsSession::send(const char* bytes, size_t count) {
  if (!up || count == 0) return {platform::ioStatus::failed, 0};
  // A record cut short by the transport is finished first, and counts as the length asked then.
  const size_t asked = pendingWrite != 0 ? pendingWrite : count;
  const int code = mbedtls_ssl_write(&state->ssl, reinterpret_cast<const unsigned char*>(bytes), asked);
  if (wouldWait(code)) {
    // For example, a 500-byte write that would block is retried as 500 bytes, even when the next
    // call passes 800.
    pendingWrite = asked;
    return {platform::ioStatus::wouldBlock, 0};
  }
  pendingWrite = 0;
  if (code < 0) {
    fail(code, "TLS send");
    return {platform::ioStatus::failed, 0};
  }
  // The count may be less than asked, and the caller sends the remainder in a later call.
  return {platform::ioStatus::done, static_cast<size_t>(code)};
}

platform::ioResult tlsSession::receive(char* buffer, size_t room) {
  if (!up) return {platform::ioStatus::failed, 0};
  const int code = mbedtls_ssl_read(&state->ssl, reinterpret_cast<unsigned char*>(buffer), room);
  if (code > 0) return {platform::ioStatus::done, static_cast<size_t>(code)};
  if (wouldWait(code)) return {platform::ioStatus::wouldBlock, 0};
  // An orderly close keeps the contexts, unlike a failure, but up is false so later sends and
  // receives fail.
  if (code == 0 || code == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) {
    up = false;
    return {platform::ioStatus::closed, 0};
  }
  fail(code, "TLS receive");
  return {platform::ioStatus::failed, 0};
}

void tlsSession::close() {
  // The notify's result is not checked and the contexts go right after. A notify the transport
  // could not take at once is never sent later.
  if (up) mbedtls_ssl_close_notify(&state->ssl);
  up = false;
  state.reset();
}

#include "league/keys.h"

#include <sodium.h>

#include <cstring>

#include "platform/spool.h"

namespace {

constexpr const char kKeyFileHeading[] = "VORMELIN league secret key (Ed25519 seed, base64)";
constexpr std::size_t kSeedBytes = crypto_sign_SEEDBYTES;
static_assert(crypto_sign_PUBLICKEYBYTES == kPublicKeyBytes);
static_assert(crypto_sign_SECRETKEYBYTES == kSecretKeyBytes);
static_assert(crypto_sign_BYTES == kSignatureBytes);

bool ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::string base64(const unsigned char* bytes, std::size_t count) {
  std::string text(sodium_base64_encoded_len(count, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, count, sodium_base64_VARIANT_ORIGINAL);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Exactly `count` bytes from base64 text with nothing else around it.
bool unbase64(std::string_view text, unsigned char* out, std::size_t count) {
  std::size_t got = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out, count, text.data(), text.size(), nullptr, &got, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  return got == count && end == text.data() + text.size();
}

}  // namespace

std::string public_key_text(const unsigned char (&key)[kPublicKeyBytes]) { return base64(key, kPublicKeyBytes); }

bool parse_public_key(std::string_view text, unsigned char (&out)[kPublicKeyBytes]) {
  if (text.size() != 44 || !ready()) return false;
  unsigned char key[kPublicKeyBytes];
  if (!unbase64(text, key, sizeof key)) return false;
  std::memcpy(out, key, sizeof key);
  return true;
}

std::optional<SigningKey> make_key_file(std::string_view path, std::string* why) {
  if (!ready()) {
    if (why) *why = "libsodium could not be started";
    return std::nullopt;
  }
  unsigned char seed[kSeedBytes];
  randombytes_buf(seed, sizeof seed);
  SigningKey key;
  crypto_sign_seed_keypair(key.public_key, key.secret, seed);
  std::string text = std::string(kKeyFileHeading) + "\n" + base64(seed, sizeof seed) + "\n";
  sodium_memzero(seed, sizeof seed);
  const bool written = spool::create_private(path, text, why);
  sodium_memzero(text.data(), text.size());
  if (!written) return std::nullopt;
  return key;
}

std::optional<SigningKey> read_key_file(std::string_view path, std::string* why) {
  const std::string name(path);
  if (!ready()) {
    if (why) *why = "libsodium could not be started";
    return std::nullopt;
  }
  const auto mode = spool::permissions(path);
  if (!mode) {
    if (why) *why = name + ": missing (make it with vormsysop league keygen)";
    return std::nullopt;
  }
  if ((*mode & 077) != 0) {
    if (why) *why = name + ": others may read it (chmod 600 it, or make a new key)";
    return std::nullopt;
  }
  auto text = spool::read_file(path, 1024, why);
  if (!text) {
    if (why && why->empty()) *why = name + ": missing";
    return std::nullopt;
  }
  std::string_view rest(*text);
  const std::string_view heading = rest.substr(0, rest.find('\n'));
  rest.remove_prefix(std::min(rest.size(), heading.size() + 1));
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
  unsigned char seed[kSeedBytes];
  const bool ok = heading == kKeyFileHeading && unbase64(rest, seed, sizeof seed);
  sodium_memzero(text->data(), text->size());
  if (!ok) {
    if (why) *why = name + ": not a league key file";
    return std::nullopt;
  }
  SigningKey key;
  crypto_sign_seed_keypair(key.public_key, key.secret, seed);
  sodium_memzero(seed, sizeof seed);
  return key;
}

std::string sign_bytes(const SigningKey& key, std::string_view bytes) {
  ready();
  std::string signature(kSignatureBytes, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key.secret);
  return signature;
}

bool signature_fits(const unsigned char (&public_key)[kPublicKeyBytes], std::string_view bytes,
                    std::string_view signature) {
  if (signature.size() != kSignatureBytes || !ready()) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                     public_key) == 0;
}

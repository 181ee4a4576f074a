// A board's signing key (libsodium's Ed25519) and the public keys of its
// peers as the sysop writes them in [peers]: the 32 key bytes in base64
// (44 characters). The secret key file holds one line naming what it is and
// one line with the key's 32-byte seed in base64; it is made with mode 0600
// and never replaced, and one that others may read is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/settings.h"

inline constexpr int kSecretKeyBytes = 64;
inline constexpr int kSignatureBytes = 64;

struct SigningKey {
  unsigned char secret[kSecretKeyBytes] = {};
  unsigned char public_key[kPublicKeyBytes] = {};
};

std::string public_key_text(const unsigned char (&key)[kPublicKeyBytes]);
// False for anything but 44 characters of base64 that give 32 bytes.
bool parse_public_key(std::string_view text, unsigned char (&out)[kPublicKeyBytes]);

// Makes a new key pair and writes its secret to `path` (which must not
// exist yet) with mode 0600.
std::optional<SigningKey> make_key_file(std::string_view path, std::string* why);
// Reads the secret key file.
std::optional<SigningKey> read_key_file(std::string_view path, std::string* why);

// The signature of `bytes` and its check.
std::string sign_bytes(const SigningKey& key, std::string_view bytes);
bool signature_fits(const unsigned char (&public_key)[kPublicKeyBytes], std::string_view bytes,
                    std::string_view signature);

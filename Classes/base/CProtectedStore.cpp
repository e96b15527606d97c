/*
 * Turns a secret into one self-contained text for the key-value store and back again. Saving runs
 * Seal and stores its result; loading checks the prefix and runs Open, or hands a text without the
 * prefix back to SaveSecret. Both directions ask source_ for the key on each call, so a new source
 * takes effect at the next save or load, and values sealed under a different key no longer open.
 */
#include "base/CProtectedStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <vector>

#include "base/Base64.h"
#include "base/CFileSecretKeySource.h"
#include "base/Utils.h"
#include "engine/core/Log.h"

namespace {

constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using EvpCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::unique_ptr<CSecretKeySource> DefaultSource() {
  // The path is worked out when the source is built, so a changed writable folder takes effect
  // once a new source is built, as ResetForTests does.
  return std::make_unique<CFileSecretKeySource>(
      getFilePath(CFileSecretKeySource::kDefaultFileName));
}

}  // namespace

CProtectedStore* CProtectedStore::getInstance() {
  static CProtectedStore* instance = new CProtectedStore();
  return instance;
}

CProtectedStore::CProtectedStore() : source_(DefaultSource()) {}

void CProtectedStore::ResetForTests() { getInstance()->source_ = DefaultSource(); }

std::unique_ptr<CSecretKeySource> CProtectedStore::SetKeySource(
    std::unique_ptr<CSecretKeySource> source) {
  std::unique_ptr<CSecretKeySource> previous = std::move(source_);
  // source_ is not left null here, which Seal and Open rely on when they call it unchecked.
  source_ = source ? std::move(source) : DefaultSource();
  return previous;
}

bool CProtectedStore::IsProtected(const std::string& stored) {
  // A stored text shorter than the prefix, even an empty one, compares unequal and does not throw.
  return stored.compare(0, std::strlen(kPrefix), kPrefix) == 0;
}

std::string CProtectedStore::Seal(const std::string& key, const std::string& secret, bool& ok) {
  ok = false;
  CSecretKeySource::Key k{};
  if (!source_->GetKey(k)) return {};
  // GCM adds no padding, so the sizes simply add up: a 5-byte secret takes 12 + 5 + 16 = 33 bytes
  // before base64.
  std::vector<unsigned char> out(kNonceSize + secret.size() + kTagSize);
  // Each seal draws a new nonce, because repeating one under the same key breaks GCM's secrecy and
  // its tag.
  if (RAND_bytes(out.data(), kNonceSize) != 1) return {};
  EvpCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int len = 0;
  bool good = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k.data(),
                                        out.data()) == 1;
  // A null output buffer marks the input as additional authenticated data: the store key enters
  // the tag but not the output, so Open has to feed the same bytes.
  good = good && EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                                   reinterpret_cast<const unsigned char*>(key.data()),
                                   static_cast<int>(key.size())) == 1;
  good = good && EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &len,
                                   reinterpret_cast<const unsigned char*>(secret.data()),
                                   static_cast<int>(secret.size())) == 1;
  // Completes the tag and writes no text in GCM mode; the tag can be read only after this step.
  good = good && EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + len, &len) == 1;
  good = good && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                                     out.data() + kNonceSize + secret.size()) == 1;
  OPENSSL_cleanse(k.data(), k.size());
  if (!good) return {};
  ok = true;
  return std::string(kPrefix) + Base64Encode(out);
}

bool CProtectedStore::Open(const std::string& key, const std::string& stored,
                           std::string& secret) {
  std::vector<unsigned char> raw;
  // The caller must have checked the prefix, since substr throws on a shorter text. The minimum of
  // 28 bytes keeps textLen from wrapping below zero.
  if (!Base64Decode(stored.substr(std::strlen(kPrefix)), raw) ||
      raw.size() < static_cast<size_t>(kNonceSize + kTagSize)) {
    return false;
  }
  CSecretKeySource::Key k{};
  if (!source_->GetKey(k)) return false;
  const size_t textLen = raw.size() - kNonceSize - kTagSize;
  // The spare byte keeps the output pointer non-null for an empty text; a null one would turn the
  // decryption call into additional data.
  std::vector<unsigned char> plain(textLen + 1);
  EvpCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int len = 0;
  int total = 0;
  bool good = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k.data(),
                                        raw.data()) == 1;
  good = good && EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                                   reinterpret_cast<const unsigned char*>(key.data()),
                                   static_cast<int>(key.size())) == 1;
  good = good && EVP_DecryptUpdate(ctx.get(), plain.data(), &len, raw.data() + kNonceSize,
                                   static_cast<int>(textLen)) == 1;
  total = len;
  // The expected tag must be set before the final call, which compares it.
  good = good && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                                     raw.data() + kNonceSize + textLen) == 1;
  good = good && EVP_DecryptFinal_ex(ctx.get(), plain.data() + total, &len) == 1;
  OPENSSL_cleanse(k.data(), k.size());
  // The decrypted bytes are unverified until the final call succeeds, so the caller's string stays
  // unchanged on failure.
  if (good) secret.assign(reinterpret_cast<const char*>(plain.data()), textLen);
  OPENSSL_cleanse(plain.data(), plain.size());
  return good;
}

bool CProtectedStore::SaveSecret(const std::string& key, const std::string& secret) {
  // Needs no key, and LoadSecret reads the empty text back as no secret.
  if (secret.empty()) return saveDataByKeyValue(key, "");
  bool ok = false;
  const std::string sealed = Seal(key, secret, ok);
  if (!ok) {
    engine::log("protected store: the value for %s could not be protected; not stored",
                key.c_str());
    return false;
  }
  return saveDataByKeyValue(key, sealed);
}

std::string CProtectedStore::LoadSecret(const std::string& key) {
  const std::string stored = loadDataByKey(key);
  if (stored.empty()) return {};
  if (!IsProtected(stored)) {
    // Written in the clear by an older client: take it and protect it from now on.
    engine::log("protected store: a plain value under %s is protected now", key.c_str());
    // The result is not needed: without a key the plain text stays stored, is still returned, and
    // the next load tries again.
    SaveSecret(key, stored);
    return stored;
  }
  std::string secret;
  if (!Open(key, stored, secret)) {
    engine::log("protected store: the value under %s cannot be opened (damaged or another key)",
                key.c_str());
    return {};
  }
  return secret;
}

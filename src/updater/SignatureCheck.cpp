/*
 * Checks an Ed25519 signature made over a file's SHA-512 digest, using OpenSSL. The constructor
 * loads the key and starts the digest, addData feeds each piece as it arrives, and verify finishes
 * the digest and checks the signature against it. Key and Digest are unique_ptr aliases whose
 * deleters free the OpenSSL objects on every return path.
 */
#include "SignatureCheck.h"

#include "SetupPublicKey.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Digest = std::unique_ptr<EVP_MD_CTX, DigestFree>;

// Yields null when the buffer cannot be made, when the text holds no PEM public key, or when the
// key is of another type, so an RSA key counts as no key too.
Key loadEd25519Key(const QByteArray& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    Key key(bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr);
    BIO_free(bio);
    // A text that is no key leaves OpenSSL's error queue filled; nothing else reads it.
    ERR_clear_error();
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

struct SignatureCheck::Context
{
    Key key;
    Digest digest{EVP_MD_CTX_new()};
};

SignatureCheck::SignatureCheck(const QByteArray& publicKeyPem)
    : d(std::make_unique<Context>())
{
    d->key = loadEd25519Key(publicKeyPem);
    EVP_DigestInit_ex(d->digest.get(), EVP_sha512(), nullptr);
}

SignatureCheck::~SignatureCheck() = default;

bool SignatureCheck::isUsableKey(const QByteArray& publicKeyPem)
{
    return loadEd25519Key(publicKeyPem) != nullptr;
}

QByteArray SignatureCheck::builtInKey()
{
    return QByteArray(SetupPublicKey::pem);
}

void SignatureCheck::addData(const char* data, qint64 size)
{
    EVP_DigestUpdate(d->digest.get(), data, size_t(size));
}

bool SignatureCheck::verify(const QByteArray& signature)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    // The digest is finished before the checks below, so even a call that fails on them leaves the
    // object spent.
    EVP_DigestFinal_ex(d->digest.get(), digest, &digestSize);
    // A 63- or 65-byte signature fails here without OpenSSL being asked.
    if (!d->key || signature.size() != signatureSize)
        return false;
    // Ed25519 hashes what it signs itself: no digest is named here.
    Digest verifier(EVP_MD_CTX_new());
    const bool verified =
        EVP_DigestVerifyInit(verifier.get(), nullptr, nullptr, nullptr, d->key.get()) == 1
        && EVP_DigestVerify(verifier.get(),
                            reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), digest, digestSize)
               == 1;
    ERR_clear_error();
    return verified;
}

/*
 * Wraps an OpenSSL digest context: the constructor starts it for SHA-256, addData feeds it and
 * result finishes it. Context frees the OpenSSL context when the Sha256 is destroyed.
 */
#include "Sha256.h"

#include <openssl/evp.h>

struct Sha256::Context
{
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256()
    : d(std::make_unique<Context>())
{
    EVP_DigestInit_ex(d->md, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::addData(const char* data, qint64 size)
{
    EVP_DigestUpdate(d->md, data, size_t(size));
}

QByteArray Sha256::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(d->md, digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

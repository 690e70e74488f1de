/*
 * Makes Ed25519 signatures with OpenSSL over the SHA-512 digest of the data. The key is either the
 * PEM private key from the test signing folder or a freshly generated one. A key that cannot be
 * read, or a signing call that fails, gives an empty signature rather than an error.
 */
#include "TestSigning.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

QByteArray readKeyFile(const char* name)
{
    // A file that cannot be opened reads as empty bytes.
    QFile file(QStringLiteral(KORVELIND_TEST_SIGNING_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray signWith(EVP_PKEY* key, const QByteArray& bytes)
{
    QByteArray digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int digestSize = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()),
               reinterpret_cast<unsigned char*>(digest.data()), &digestSize, EVP_sha512(), nullptr);
    // The buffer was sized for the largest digest; it is cut to SHA-512's actual length.
    digest.resize(int(digestSize));
    // Ed25519 signatures are always 64 bytes, so the buffer holds exactly one.
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest type is passed because Ed25519 signs in one shot; the input is the SHA-512 digest,
    // not the raw bytes.
    const bool signedOk =
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1
        && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                          reinterpret_cast<const unsigned char*>(digest.constData()),
                          size_t(digest.size()))
               == 1;
    EVP_MD_CTX_free(context);
    return signedOk ? signature : QByteArray();
}

} // namespace

namespace TestSigning {

QByteArray publicKey()
{
    return readKeyFile("test-public.pem");
}

QByteArray sign(const QByteArray& bytes)
{
    const QByteArray pem = readKeyFile("test-private.pem");
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    const QByteArray signature = key ? signWith(key, bytes) : QByteArray();
    EVP_PKEY_free(key);
    return signature;
}

QByteArray signWithStrangerKey(const QByteArray& bytes)
{
    // A new key on each call, so its signatures never verify against publicKey().
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    const QByteArray signature = key ? signWith(key, bytes) : QByteArray();
    EVP_PKEY_free(key);
    return signature;
}

} // namespace TestSigning

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// Checks a detached Ed25519 signature of a file against a public key, with OpenSSL. The
// signature covers the file's SHA-512 digest (as scripts/sign-setup.sh makes it), so the file
// is fed piece by piece as it arrives and never held whole in memory.
class SignatureCheck
{
public:
    // An Ed25519 signature is always this long.
    static constexpr int signatureSize = 64;

    // `publicKeyPem`: an Ed25519 public key in PEM form; any other text loads no key, and
    // then no signature verifies.
    explicit SignatureCheck(const QByteArray& publicKeyPem);
    ~SignatureCheck();
    SignatureCheck(const SignatureCheck&) = delete;
    SignatureCheck& operator=(const SignatureCheck&) = delete;

    // True when the text is an Ed25519 public key in PEM form.
    static bool isUsableKey(const QByteArray& publicKeyPem);
    // The key built into the program (a build setting); empty when the build has none.
    static QByteArray builtInKey();

    void addData(const char* data, qint64 size);
    // True when `signature` is the key's signature of everything added; the object is spent
    // afterwards.
    bool verify(const QByteArray& signature);

private:
    struct Context;
    std::unique_ptr<Context> d;
};

#pragma once

#include <QByteArray>

// Signatures as scripts/sign-setup.sh makes them (Ed25519 over the SHA-512 digest), with the
// test key pair of tests/updater/signing or with a second key of no one's.
namespace TestSigning {

// The test key's public half (PEM), the one test builds carry.
QByteArray publicKey();
QByteArray sign(const QByteArray& bytes);
// The signature of `bytes` by a freshly made key that no program trusts.
QByteArray signWithStrangerKey(const QByteArray& bytes);

} // namespace TestSigning

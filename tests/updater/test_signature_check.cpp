/*
 * Tests SignatureCheck, which is fed a file's bytes in pieces through addData and then judged
 * against a detached signature by verify, along with its static isUsableKey. verify_data builds
 * each signature from the same 300000-plus-"setup" bytes that verify rebuilds, so only the good
 * row may pass. ecPublicKey supplies a real key of the wrong type, to show that such a key is
 * neither usable nor able to verify anything.
 */
#include "SignatureCheck.h"
#include "TestSigning.h"

#include <QtTest>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// An elliptic-curve public key in PEM form: a key, but not one for Ed25519.
QByteArray ecPublicKey()
{
    // A new P-256 key is made on each call and written as PEM into a memory BIO.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QByteArray pem(data, int(size));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

} // namespace

class SignatureCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void verify_data();
    void verify();
    void usableKeys();
};

void SignatureCheckTest::verify_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("verified");
    // These bytes must match the ones verify builds, or the good row would fail.
    const QByteArray file = QByteArray(300000, 'm') + "setup";
    const QByteArray good = TestSigning::sign(file);
    QByteArray flipped = good;
    // Flips the lowest bit of byte 10.
    flipped[10] = char(flipped[10] ^ 1);
    QTest::newRow("signed by the key") << good << true;
    QTest::newRow("signature of other bytes") << TestSigning::sign(file + "x") << false;
    QTest::newRow("one bit flipped") << flipped << false;
    QTest::newRow("truncated") << good.left(40) << false;
    QTest::newRow("longer") << good + "\n" << false;
    QTest::newRow("by a stranger's key") << TestSigning::signWithStrangerKey(file) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void SignatureCheckTest::verify()
{
    QFETCH(QByteArray, signature);
    QFETCH(bool, verified);
    const QByteArray file = QByteArray(300000, 'm') + "setup";
    // The 300005 bytes go in as four 70000-byte pieces, then 20005 bytes at offset 280000, where
    // qMin cuts the last piece short.
    SignatureCheck check(TestSigning::publicKey());
    // Fed piece by piece, as a download arrives.
    for (int at = 0; at < file.size(); at += 70000)
        check.addData(file.constData() + at, qMin(70000, int(file.size()) - at));
    QCOMPARE(check.verify(signature), verified);
}

void SignatureCheckTest::usableKeys()
{
    QVERIFY(SignatureCheck::isUsableKey(TestSigning::publicKey()));
    QVERIFY(!SignatureCheck::isUsableKey(ecPublicKey()));
    QVERIFY(!SignatureCheck::isUsableKey(QByteArray()));
    QVERIFY(!SignatureCheck::isUsableKey("-----BEGIN PUBLIC KEY-----\nnot base64\n"
                                         "-----END PUBLIC KEY-----\n"));
    // No signature verifies without a usable key, not even one made for that key's bytes.
    const QByteArray file = "setup";
    // An unusable key still builds a check, but its verify must return false.
    SignatureCheck check(ecPublicKey());
    check.addData(file.constData(), file.size());
    QVERIFY(!check.verify(TestSigning::sign(file)));
}

QTEST_APPLESS_MAIN(SignatureCheckTest)
#include "test_signature_check.moc"

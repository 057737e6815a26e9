/*
 * Turns clear passwords into libsodium hash strings and checks typed passwords against a stored
 * text that is either such a hash or still clear. isHash tells the two forms apart by their
 * prefix, and verify refuses whatever lacks it, so a clear row has to go through matchesClear.
 * verifyNothing runs a real verify against a throwaway hash. The work starts with ensureInit,
 * since libsodium must be initialised before use.
 */
#include "session/Password.h"

#include <sodium.h>

#include <QByteArray>

#include <atomic>
#include <stdexcept>

namespace session {

namespace {

void ensureInit()
{
    // The static runs sodium_init once, on the first call, even with several threads. A result of
    // 1 means it was already initialised, so a negative one alone is failure.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("The password library could not start.");
}

// Atomic, so that verifications running on several threads are each counted.
std::atomic<quint64> g_verifications {0};

}  // namespace

QString hash(const QString& clear)
{
    ensureInit();
    QByteArray utf8 = clear.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before rc is looked at, so the copy is cleared on the throwing path too.
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    if (rc != 0)
        throw std::runtime_error("The password could not be hashed.");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool verify(const QString& stored, const QString& typed)
{
    // Leaves before the count and the costly work: a clear or empty stored text does not raise
    // verificationCount.
    if (!isHash(stored))
        return false;
    ensureInit();
    ++g_verifications;
    const QByteArray encoded = stored.toLatin1();
    QByteArray utf8 = typed.toUtf8();
    const int rc = crypto_pwhash_str_verify(encoded.constData(), utf8.constData(),
                                            static_cast<unsigned long long>(utf8.size()));
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return rc == 0;
}

void verifyNothing(const QString& typed)
{
    // A hash of a random password, made once with the same costs as every stored hash.
    static const QString dummy = [] {
        ensureInit();
        unsigned char random[24];
        randombytes_buf(random, sizeof random);
        // Base64 turns the 24 random bytes into 32 printable characters.
        const QString text = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toBase64());
        sodium_memzero(random, sizeof random);
        return hash(text);
    }();
    // The answer is dropped: the call is made for its cost, and verify counts it like a real one.
    verify(dummy, typed);
}

quint64 verificationCount()
{
    return g_verifications.load();
}

bool matchesClear(const QString& stored, const QString& typed)
{
    // Without this, an empty typed text would match an empty stored one, as their digests are
    // equal.
    if (stored.isEmpty())
        return false;
    ensureInit();
    // Both texts are reduced to digests of equal length first, so the comparison takes the
    // same time whatever the texts and their lengths.
    QByteArray a = stored.toUtf8();
    QByteArray b = typed.toUtf8();
    unsigned char da[crypto_generichash_BYTES];
    unsigned char dbytes[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.constData()),
                       static_cast<unsigned long long>(a.size()), nullptr, 0);
    crypto_generichash(dbytes, sizeof dbytes, reinterpret_cast<const unsigned char*>(b.constData()),
                       static_cast<unsigned long long>(b.size()), nullptr, 0);
    sodium_memzero(a.data(), static_cast<size_t>(a.size()));
    sodium_memzero(b.data(), static_cast<size_t>(b.size()));
    const bool same = sodium_memcmp(da, dbytes, sizeof da) == 0;
    sodium_memzero(da, sizeof da);
    sodium_memzero(dbytes, sizeof dbytes);
    return same;
}

}  // namespace session

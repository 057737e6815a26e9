/*
 * Hashes passwords with libsodium's Argon2id and checks typed ones against stored hashes. Both
 * directions pass through ensureInit first, then work on a UTF-8 copy of the password that is
 * overwritten as soon as the library call returns.
 */
#include "shell/Password.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace password {

namespace {

void ensureInit()
{
    // The static makes the start run once, even with several threads; sodium_init returns 1 when
    // already started, so only negatives fail.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("The password library could not start.");
}

}  // namespace

QString hash(const QString& clear)
{
    ensureInit();
    QByteArray utf8 = clear.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before rc is examined, so the throwing path leaves no copy either.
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
    if (!isHash(stored))
        return false;
    ensureInit();
    const QByteArray encoded = stored.toLatin1();
    QByteArray utf8 = typed.toUtf8();
    const int rc = crypto_pwhash_str_verify(encoded.constData(), utf8.constData(),
                                            static_cast<unsigned long long>(utf8.size()));
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return rc == 0;
}

}  // namespace password

#pragma once
// Password hashes: salted Argon2id (libsodium) in its standard encoded form, which carries
// its own salt and cost settings. Clear passwords never leave these functions.
#include <QString>

namespace session {

// The encoded hash of a password. Throws std::runtime_error when the library fails.
QString hash(const QString& clear);

// True when the stored text is a hash this module wrote.
bool isHash(const QString& stored);

// Verifies a typed password against a stored hash, in constant time.
bool verify(const QString& stored, const QString& typed);

// Costs what verify() costs and answers nothing: a sign-in that found no hash to verify (an
// unknown or inactive user) spends it, so its refusal takes as long as a wrong password's.
void verifyNothing(const QString& typed);

// How many hash verifications ran in this process (verify and verifyNothing).
quint64 verificationCount();

// Compares a password still stored in clear (a row written before hashing) with the typed
// one, case-sensitively and in constant time. An empty stored text matches nothing.
bool matchesClear(const QString& stored, const QString& typed);

}  // namespace session

#pragma once
// Password hashes: salted Argon2id (libsodium) in its standard encoded form, which carries
// its own salt and cost settings. Clear passwords never leave these functions.
#include <QString>

namespace password {

// The encoded hash of a password. Throws std::runtime_error when the library fails.
QString hash(const QString& clear);

// True when the stored text is a hash this module wrote.
bool isHash(const QString& stored);

// Verifies a typed password against a stored hash, in constant time.
bool verify(const QString& stored, const QString& typed);

// Compares a password still stored in clear (a row written before hashing) with the typed
// one, case-sensitively and in constant time. An empty stored text matches nothing.
bool matchesClear(const QString& stored, const QString& typed);

}  // namespace password

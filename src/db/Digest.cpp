// The digest of a statement's rows (digestRows): every value of every row, kinds and lengths
// told apart, hashed once at the end; on SQLite read through the native reader, otherwise
// through the driver, every value as its text.
#include "db/Internal.h"

#include <QCryptographicHash>
#include <QSqlRecord>

#include <string>

namespace db {

using namespace internal;

RowsDigest digestRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    // Each value goes in with its kind and, for texts, its length, so that no two different
    // results give the same stream of bytes; the stream is hashed once, at the end. It is a
    // standard string, to which a byte appends inline, where a QByteArray calls out for each.
    std::string stream;
    RowsDigest result;
    const auto addBytes = [&stream](char kind, const char* data, qint64 size) {
        stream += kind;
        stream.append(reinterpret_cast<const char*>(&size), sizeof size);
        stream.append(data, size_t(size));
    };
    sqlite3_stmt* statement = prepareNative(database, sql, params);
    if (statement) {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (result.rows++ == 0)
                result.firstValue = sqlite3_column_type(statement, 0) == SQLITE_NULL
                                        ? QVariant()
                                        : QVariant(qint64(sqlite3_column_int64(statement, 0)));
            const int columns = sqlite3_column_count(statement);
            stream += 'R';
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_NULL: stream += 'N'; break;
                case SQLITE_INTEGER: {
                    const qint64 v = sqlite3_column_int64(statement, i);
                    stream += 'I';
                    stream.append(reinterpret_cast<const char*>(&v), sizeof v);
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(statement, i);
                    stream += 'F';
                    stream.append(reinterpret_cast<const char*>(&v), sizeof v);
                    break;
                }
                default: {
                    const char* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
                    addBytes('T', data, sqlite3_column_bytes(statement, i));
                    break;
                }
                }
            }
        }
        finishNative(statement, rc);
    } else {
        QSqlQuery q = exec(database, sql, params);
        while (q.next()) {
            if (result.rows++ == 0)
                result.firstValue = q.value(0);
            const int columns = q.record().count();
            stream += 'R';
            for (int i = 0; i < columns; ++i) {
                const QVariant v = q.value(i);
                if (v.isNull()) {
                    stream += 'N';
                } else {
                    const QByteArray text = v.toString().toUtf8();
                    addBytes('T', text.constData(), text.size());
                }
            }
        }
    }
    result.digest = QCryptographicHash::hash(QByteArrayView(stream.data(), qsizetype(stream.size())), QCryptographicHash::Sha1);
    return result;
}

}  // namespace db

#pragma once
// Records the document and label operations a window calls, and stops them, for as long as it
// lives.
#include "reports/Documents.h"

#include <QString>
#include <QVariantList>
#include <vector>

struct DocumentCall {
    QString operation;
    QVariantList args;
};

class DocumentRecorder {
public:
    DocumentRecorder()
    {
        previous_ = reports::setDocumentInterceptor([this](const QString& op, const QVariantList& args) {
            calls.push_back({op, args});
            return true;
        });
    }
    ~DocumentRecorder() { reports::setDocumentInterceptor(std::move(previous_)); }
    DocumentRecorder(const DocumentRecorder&) = delete;
    DocumentRecorder& operator=(const DocumentRecorder&) = delete;

    // The operations called, in order.
    QStringList operations() const
    {
        QStringList names;
        for (const auto& call : calls) names << call.operation;
        return names;
    }

    std::vector<DocumentCall> calls;

private:
    reports::DocumentInterceptor previous_;
};

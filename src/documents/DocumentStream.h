#pragma once

#include <QByteArray>
#include <QString>

#include "documents/BodyCodec.h"

class QTextDocument;

// A stream that is not a readable document.
class DocumentStreamError : public BodyError {
public:
    using BodyError::BodyError;
};

namespace DocumentStream {

QByteArray Save(const QTextDocument& doc);
void Load(const QByteArray& stream, QTextDocument& doc);
QString PlainText(const QByteArray& stream);
QString PlainTextOfBody(const QByteArray& body);

}  // namespace DocumentStream

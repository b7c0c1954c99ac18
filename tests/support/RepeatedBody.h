#pragma once

#include <QByteArray>

// A stored body (BodyCodec's container) whose content is head followed by count copies of one
// byte: a small body that expands to gigabytes. It is compressed piece by piece, so making it
// never holds the content.
QByteArray RepeatedBody(const QByteArray& head, char byte, qint64 count);

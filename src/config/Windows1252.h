#pragma once

#include <QByteArray>
#include <QString>

// The Western single-byte code page, used wherever the program means single-byte text. The five
// codes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the code points
// of the same number, so every byte survives a decode and encode.
namespace Windows1252 {

// Characters outside the code page become '?'.
QByteArray Encode(QStringView text);
// True when every character of the text has a byte in the code page.
bool CanEncode(QStringView text);
QString Decode(const QByteArray& bytes);

}  // namespace Windows1252

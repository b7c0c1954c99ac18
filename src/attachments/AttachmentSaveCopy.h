#pragma once

#include <QByteArray>
#include <QString>

// Writes a copy of an attachment where the user chose: the stored bytes, or the linked file's
// content. The file of that name is replaced in one step once the copy is complete, so a
// failure leaves it as it was. Throws std::runtime_error naming the file and the reason.
namespace AttachmentSaveCopy {

void WriteBytes(const QString& target, const QByteArray& bytes);
// A linked file that is gone, or no regular file (a FIFO would never end), is refused.
void CopyFile(const QString& source, const QString& target);

}  // namespace AttachmentSaveCopy

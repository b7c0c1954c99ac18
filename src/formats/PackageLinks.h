#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

// Word XML (.docx) and OpenDocument (.odt) files are ZIP packages whose parts may name files
// outside the package: a picture linked instead of embedded (r:link to a relationship with
// TargetMode="External", xlink:href="file:///..."). LibreOffice reads such a file while it
// converts the document and embeds its bytes, so a document could carry any local file into
// the collection. These links are taken out of a copy of the package before it is converted.
// Hyperlinks stay: nothing reads their targets.
namespace PackageLinks {

// Takes the links out of the package at path, which is changed in place: every relationship
// with TargetMode="External" but hyperlinks (Word XML), and every xlink:href outside a
// hyperlink that names anything but a part of the package (OpenDocument). Both kinds are
// taken out of any package, whatever its name says, as LibreOffice goes by the content. A
// file that is no ZIP archive at all (a Word 97 file) is left as it is. False with the
// reason in error (when given) when the package or one of its parts cannot be read or written.
bool StripExternal(const QString& path, QString* error = nullptr);

// One part of a package with those links taken out; nullopt when it is no well-formed XML.
// A part without such links comes back as it was.
std::optional<QByteArray> StripRelationships(const QByteArray& relationshipsPart);
std::optional<QByteArray> StripOpenDocumentLinks(const QByteArray& xmlPart,
                                                 const QSet<QString>& packageParts);

}  // namespace PackageLinks

#pragma once

#include <QTextDocument>
#include <memory>

// A document that shows and keeps only what it was given. QTextDocument on its own reads a
// file by its name for every picture, style sheet or background it has no resource for (an
// <img src="/home/me/private.txt">, a file: address, a CSS background-image, a picture name
// of a stored document whose bytes are missing), and its picture drawing loads such a file
// directly when nothing else is found. This one reads nothing by name: a resource is what was
// added to it (addResource, DocumentStream::AddPicture) or what the content itself carries (a
// data: address that decodes as a picture); any other picture is drawn as a small placeholder
// and has no bytes, so saving the document stores nothing for it.
//
// Every document the program makes is one of these, and every text editor shows one, so that
// no content can make the program read, show or store a file it names.
class SelfContainedDocument : public QTextDocument {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelfContainedDocument)
public:
    explicit SelfContainedDocument(QObject* parent = nullptr);

    // A copy of source as QTextDocument::clone makes it (content, root frame, title, page size,
    // default font and text options, the bytes of its pictures), reading nothing by name.
    static std::unique_ptr<SelfContainedDocument> CopyOf(const QTextDocument& source);

    // The bytes a data: address carries ("data:[type][;base64],payload"); empty for any other
    // address.
    static QByteArray CarriedBytes(const QUrl& dataAddress);
    // Whether bytes decode as a picture; only such bytes are taken as one.
    static bool DecodesAsPicture(const QByteArray& bytes);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

#pragma once

#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

// Lays out and draws a document's pictures from the pictures the document holds, never from a
// file: Qt's own picture drawing loads the file a picture is named after when the document has
// no resource of that name. A picture the document does not hold is drawn as a placeholder.
class ResourcePictureHandler final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit ResourcePictureHandler(QObject* parent = nullptr);

    // Draws doc's pictures with a handler of this kind from now on, also after its layout is
    // replaced. The layout is not made here: a document without one stays without.
    static void InstallOn(QTextDocument& doc);

    // The picture doc holds under name, decoded; null when it holds none.
    static QImage PictureOf(QTextDocument& doc, const QString& name);

    QSizeF intrinsicSize(QTextDocument* doc, int positionInDocument,
                         const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc,
                    int positionInDocument, const QTextFormat& format) override;

private:
    static void RegisterOn(QTextDocument& doc);
    // The picture to show: the one doc holds, else the placeholder.
    static QImage ShownPicture(QTextDocument& doc, const QTextFormat& format);
};

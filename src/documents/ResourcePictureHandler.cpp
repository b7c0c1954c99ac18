#include "documents/ResourcePictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace {

// What Qt shows for a picture it cannot find; drawn here where the style's is not at hand.
QImage placeholder() {
    static const QImage picture = [] {
        QImage shown(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (!shown.isNull())
            return shown;
        QImage drawn(16, 16, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setPen(Qt::gray);
        painter.drawRect(2, 1, 11, 13);
        return drawn;
    }();
    return picture;
}

// The resolution pictures are laid out for on screen, as Qt takes it.
qreal screenDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return qRound(screen->logicalDotsPerInchY());
    return 100;
}

}  // namespace

ResourcePictureHandler::ResourcePictureHandler(QObject* parent) : QObject(parent) {}

void ResourcePictureHandler::InstallOn(QTextDocument& doc) {
    // Made lazily by Qt, a layout is announced as it comes; making one here would have every
    // change of a document that is never shown laid out.
    QObject::connect(&doc, &QTextDocument::documentLayoutChanged, &doc,
                     [&doc] { RegisterOn(doc); });
}

void ResourcePictureHandler::RegisterOn(QTextDocument& doc) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    layout->registerHandler(QTextFormat::ImageObject, new ResourcePictureHandler(layout));
}

QImage ResourcePictureHandler::PictureOf(QTextDocument& doc, const QString& name) {
    if (name.isEmpty())
        return {};
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    switch (resource.typeId()) {
        case QMetaType::QImage:
            return resource.value<QImage>();
        case QMetaType::QPixmap:
            return resource.value<QPixmap>().toImage();
        case QMetaType::QByteArray:
            return QImage::fromData(resource.toByteArray());
        default:
            return {};
    }
}

QImage ResourcePictureHandler::ShownPicture(QTextDocument& doc, const QTextFormat& format) {
    const QImage picture = PictureOf(doc, format.toImageFormat().name());
    return picture.isNull() ? placeholder() : picture;
}

// As Qt's own: a missing width or height follows the picture's proportions, and a paint
// device (a printer) scales from screen resolution to its own.
QSizeF ResourcePictureHandler::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    const int width = qRound(image.width());
    const int height = qRound(image.height());
    QSize size(width, height);
    if (!hasWidth || !hasHeight) {
        const QImage picture = ShownPicture(*doc, format);
        const qreal pictureWidth = picture.width() / picture.devicePixelRatio();
        const qreal pictureHeight = picture.height() / picture.devicePixelRatio();
        if (!hasWidth)
            size.setWidth(hasHeight ? qRound(height * (pictureWidth / pictureHeight))
                                    : int(pictureWidth));
        if (!hasHeight)
            size.setHeight(hasWidth ? qRound(width * (pictureHeight / pictureWidth))
                                    : int(pictureHeight));
    }
    if (const QPaintDevice* device = doc->documentLayout()->paintDevice())
        size *= device->logicalDpiY() / screenDpi();
    return size;
}

void ResourcePictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc,
                                        int, const QTextFormat& format) {
    const QImage picture = ShownPicture(*doc, format);
    painter->drawImage(rect, picture, picture.rect());
}

/*
 * Shows the snapshot in a scroll area between the zoom buttons and the Save and Cancel buttons. It
 * keeps the picture's height-to-width ratio, so each zoom step picks a new height and derives the
 * width from it. On Save it asks the prompter for a file name, chooses JPEG or BMP from the filter
 * picked, writes through SnapshotFile, reports the outcome and closes. The captions start as
 * built-in English and are replaced by the language pack's texts where the pack has them.
 */
#include "snapshots/SnapshotPreview.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/Localizer.h"
#include "config/ui/Prompter.h"
#include "snapshots/SnapshotFile.h"
#include "widgets/StretchedPicture.h"

namespace {

// Makes a named push button from a UTF-8 caption; the ampersand in the caption marks its shortcut
// letter.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* made = new QPushButton(QString::fromUtf8(caption), parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

}  // namespace

SnapshotPreview::SnapshotPreview(const QImage& picture, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("FrmCapture"));
    setWindowTitle(QStringLiteral("Snapshot"));
    auto* zoomInButton = button("btnZoomin", "Zoom &In", this);
    auto* zoomOutButton = button("btnZoomout", "Zoom &Out", this);
    auto* group = new QGroupBox(QStringLiteral("Preview"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* scroller = new QScrollArea(group);
    scroller->setObjectName(QStringLiteral("ScrollBox1"));
    scroller->setAlignment(Qt::AlignCenter);
    // Made without a parent, because setWidget hands it to the scroll area, which then owns and
    // deletes it.
    m_view = new StretchedPicture(picture);
    m_view->setObjectName(QStringLiteral("img1"));
    scroller->setWidget(m_view);
    auto* saveButton = button("btnSave", "&Save...", this);
    // Enter anywhere in the dialog presses Save.
    saveButton->setDefault(true);
    auto* cancelButton = button("btnCancel", "&Cancel", this);

    auto* top = new QHBoxLayout;
    top->addWidget(zoomInButton);
    top->addWidget(zoomOutButton);
    top->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(scroller);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group, 1);
    layout->addLayout(bottom);
    resize(640, 480);

    connect(zoomInButton, &QPushButton::clicked, this, &SnapshotPreview::zoomIn);
    connect(zoomOutButton, &QPushButton::clicked, this, &SnapshotPreview::zoomOut);
    connect(saveButton, &QPushButton::clicked, this, &SnapshotPreview::save);
    connect(cancelButton, &QPushButton::clicked, this, &SnapshotPreview::reject);

    // A picture with no width keeps the ratio 1, so showAtHeight never divides by zero; e.g. an
    // 800x600 picture gives 0.75.
    m_ratio = picture.width() > 0 ? double(picture.height()) / picture.width() : 1.0;
    // The scroll area is not set to resize its widget, so the view's own size is the zoom level.
    m_view->resize(picture.size());
    localize(group, saveButton, cancelButton);
}

// Made for one showing, so its texts are set as it is made.
void SnapshotPreview::localize(QGroupBox* group, QPushButton* saveButton,
                               QPushButton* cancelButton) {
    ApplyConfiguredFont(this);
    Localizer::SetTextIfAny(this, QStringLiteral("FrmCapture.caption"));
    // The zoom buttons are not kept as members, so they are looked up again by their object names.
    Localizer::SetTextIfAny(findChild<QPushButton*>(QStringLiteral("btnZoomin")),
                            QStringLiteral("FrmCapture.btnZoomin.caption"));
    Localizer::SetTextIfAny(findChild<QPushButton*>(QStringLiteral("btnZoomout")),
                            QStringLiteral("FrmCapture.btnZoomout.caption"));
    Localizer::SetTextIfAny(group, QStringLiteral("FrmCapture.GroupBox1.caption"));
    Localizer::SetTextIfAny(saveButton, QStringLiteral("btn_Save"));
    Localizer::SetTextIfAny(cancelButton, QStringLiteral("btn_Cancel"));
}

QSize SnapshotPreview::shownSize() const {
    return m_view->size();
}

void SnapshotPreview::zoomIn() {
    // The limits are tested on the width, even though each step is computed on the height.
    if (m_view->width() >= kWidestZoom)
        return;
    // A picture one pixel high would never grow by half of it.
    showAtHeight(std::max(int(m_view->height() * 1.5), m_view->height() + 1));
}

void SnapshotPreview::zoomOut() {
    if (m_view->width() <= kNarrowestZoom)
        return;
    // Truncation can lose a pixel over a round trip: a height of 301 becomes 200, and zooming back
    // in gives 300.
    const int height = int(m_view->height() / 1.5);
    // Never down to nothing, from where no zooming in could bring the picture back.
    if (height >= 1)
        showAtHeight(height);
}

void SnapshotPreview::showAtHeight(int height) {
    // The width follows from the ratio and is truncated: at ratio 0.75, a height of 450 gives a
    // width of 600.
    m_view->resize(int(height / m_ratio), height);
}

void SnapshotPreview::save() {
    // Receives the index of the filter chosen, counted in the filter string's order: 0 for JPEG, 1
    // for BMP.
    int filter = 0;
    const QString typed = m_prompter.saveFileName(
        this, QString(), QString(), QStringLiteral("Jpge(*.jpg);;Bitmaps (*.bmp)"), &filter);
    if (typed.isEmpty())
        return;
    const SnapshotFile::Kind kind =
        filter == 1 ? SnapshotFile::Kind::Bitmap : SnapshotFile::Kind::Jpeg;
    // The extension follows the filter chosen, not the extension in the typed name.
    const QString path = SnapshotFile::NameFor(typed, kind);
    const bool saved = SnapshotFile::Save(m_view->picture(), path, kind);
    // The failure names the file where the text has a place for it.
    const QString text = saved ? ReadTranslation(QStringLiteral("SaveOK"))
                               : FormatTranslation(ReadTranslation(QStringLiteral("SaveFail")),
                                                   {QDir::toNativeSeparators(path)});
    m_prompter.message(this, QStringLiteral("Folionest"), text, Prompter::Icon::None);
    // The dialog is accepted only when the file was written, so the caller can tell a save from a
    // failure.
    done(saved ? Accepted : Rejected);
}

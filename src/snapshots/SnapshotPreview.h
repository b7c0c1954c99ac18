#pragma once

#include <QDialog>
#include <QImage>

class Prompter;
class QGroupBox;
class QPushButton;
class StretchedPicture;

// The snapshot's preview: the picture one screen pixel per picture pixel at first, zoomed in
// and out by half steps, and saved as a JPEG or BMP file. Its texts come from the language pack
// where it has them.
class SnapshotPreview : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnapshotPreview)
public:
    // Zooming in stops at this width, zooming out at this one.
    static constexpr int kWidestZoom = 3000;
    static constexpr int kNarrowestZoom = 50;

    SnapshotPreview(const QImage& picture, Prompter& prompter, QWidget* parent = nullptr);

    // The size the picture is shown at.
    QSize shownSize() const;

public slots:
    void zoomIn();
    void zoomOut();
    // Asks for a file, saves and tells how it went, then closes; a cancelled file dialog
    // leaves the preview open.
    void save();

private:
    void localize(QGroupBox* group, QPushButton* saveButton, QPushButton* cancelButton);
    void showAtHeight(int height);

    Prompter& m_prompter;
    StretchedPicture* m_view = nullptr;
    double m_ratio = 1.0;  // height / width
};

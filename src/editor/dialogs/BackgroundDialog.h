#pragma once

#include <QColor>
#include <QImage>
#include <optional>

#include "editor/DocumentBackground.h"
#include "editor/PictureFile.h"
#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

// The document background: a colour, and a picture with its position, shown on a sample.
class BackgroundDialog final : public EditorDialog {
    Q_OBJECT
public:
    BackgroundDialog(QWidget* parent, Prompter& prompter);

    // The background now; picture is the current picture decoded (null for none).
    void setBackground(const DocumentBackground& background, const QImage& picture);
    QColor color() const { return m_color; }
    DocumentBackground::Position position() const;
    // The picture file opened in the dialog, if one was.
    const std::optional<PictureFile>& openedPicture() const { return m_opened; }
    // False when the picture was cleared or none was ever chosen.
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void localize() override;

private:
    void chooseColor();
    void openPicture();
    void clearPicture();
    void showSample();

    Prompter& m_prompter;
    QColor m_color;
    QImage m_picture;
    std::optional<PictureFile> m_opened;
    QLabel* m_colorLabel;
    QPushButton* m_colorButton;
    QGroupBox* m_pictureGroup;
    QPushButton* m_open;
    QPushButton* m_clear;
    QGroupBox* m_positionGroup;
    QButtonGroup* m_positions;
    QLabel* m_sample;
};

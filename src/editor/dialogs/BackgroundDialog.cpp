/*
 * Edits a document background: a colour, an optional picture and how that picture is placed, with
 * a preview redrawn after every change. The caller seeds it with setBackground, runs it with OK
 * and Cancel, and then reads color(), position(), hasPicture() and openedPicture(). The colour and
 * file dialogs run through the given Prompter. m_picture is the decoded image that drives the
 * preview and hasPicture(), while m_opened holds only a file read during this showing; clearing
 * resets both.
 */
#include "editor/dialogs/BackgroundDialog.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/ui/Prompter.h"

namespace {

using Position = DocumentBackground::Position;

// One radio choice: the position it stands for, its translation key and the object name of its
// button.
struct PositionChoice {
    Position position;
    const char* key;
    const char* objectName;
};

// This order is the order of the radio buttons from top to bottom, and each position's int value
// becomes its button's id in m_positions.
constexpr PositionChoice kPositions[] = {
    {Position::None, "back_None", "rbNone"},
    {Position::Stretched, "back_FullWindow", "rbFullWindow"},
    {Position::FixedTiles, "back_FixedTiles", "rbFixedTiles"},
    {Position::Tiles, "back_Tiles", "rbTiles"},
    {Position::Centered, "back_Center", "rbCenter"},
};

constexpr QSize kSampleSize(260, 150);

}  // namespace

BackgroundDialog::BackgroundDialog(QWidget* parent, Prompter& prompter)
    : EditorDialog(parent, "frmBackground"),
      m_prompter(prompter),
      m_colorLabel(new QLabel(this)),
      m_colorButton(new QPushButton(this)),
      m_pictureGroup(new QGroupBox(this)),
      m_open(new QPushButton(m_pictureGroup)),
      m_clear(new QPushButton(m_pictureGroup)),
      m_positionGroup(new QGroupBox(this)),
      m_positions(new QButtonGroup(this)),
      m_sample(new QLabel(this)) {
    m_colorButton->setObjectName(QStringLiteral("btnColor"));
    m_open->setObjectName(QStringLiteral("btnOpen"));
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setFixedSize(kSampleSize);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_colorLabel->setBuddy(m_colorButton);

    auto* positions = new QVBoxLayout(m_positionGroup);
    for (const PositionChoice& choice : kPositions) {
        auto* button = new QRadioButton(m_positionGroup);
        button->setObjectName(QLatin1String(choice.objectName));
        // Because the id is the enum's int value, position() can turn checkedId() straight back
        // into a Position.
        m_positions->addButton(button, int(choice.position));
        positions->addWidget(button);
    }
    auto* picture = new QHBoxLayout(m_pictureGroup);
    picture->addWidget(m_open);
    picture->addWidget(m_clear);

    auto* grid = new QGridLayout;
    grid->addWidget(m_colorLabel, 0, 0);
    grid->addWidget(m_colorButton, 0, 1);
    grid->addWidget(m_pictureGroup, 1, 0, 1, 2);
    grid->addWidget(m_positionGroup, 2, 0, 1, 2);
    grid->addWidget(m_sample, 0, 2, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(makeOkCancelButtons());

    connect(m_colorButton, &QPushButton::clicked, this, &BackgroundDialog::chooseColor);
    connect(m_open, &QPushButton::clicked, this, &BackgroundDialog::openPicture);
    connect(m_clear, &QPushButton::clicked, this, &BackgroundDialog::clearPicture);
    connect(m_positions, &QButtonGroup::idClicked, this, &BackgroundDialog::showSample);
    // Checking None first means a button is always checked, so checkedId() is never -1, even
    // before setBackground runs.
    m_positions->button(int(Position::None))->setChecked(true);
    showSample();
    refreshTexts();
}

void BackgroundDialog::setBackground(const DocumentBackground& background, const QImage& picture) {
    m_color = background.color;
    m_picture = picture;
    // When there is no picture, the stored position is ignored and None is checked, so the radio
    // buttons agree with position().
    m_positions->button(int(picture.isNull() ? Position::None : background.position))
        ->setChecked(true);
    showSample();
}

DocumentBackground::Position BackgroundDialog::position() const {
    return m_picture.isNull() ? Position::None : Position(m_positions->checkedId());
}

void BackgroundDialog::chooseColor() {
    QColorDialog dialog(m_color.isValid() ? m_color : QColor(Qt::white), this);
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // Takes the selected colour and falls back to the current colour when no selected colour was
    // set.
    m_color = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    showSample();
}

void BackgroundDialog::openPicture() {
    const QString path = m_prompter.openFileName(this, Text("back_Title"), QString(),
                                                 PictureFile::FileFilter(Text("flt_Pictures")));
    if (path.isEmpty())
        return;
    std::optional<PictureFile> file = PictureFile::Read(path);
    if (!file) {
        m_prompter.message(this, Text("back_Title"), Text("ErrorLoadingImageFile"),
                           Prompter::Icon::Error);
        return;
    }
    // The preview image is decoded from the file's bytes, and the file itself is kept in m_opened
    // for the caller.
    m_picture = QImage::fromData(file->bytes());
    m_opened = std::move(file);
    // A picture placed as None would not show, so a newly opened picture moves the choice to
    // Tiles; any other choice is kept.
    if (m_positions->checkedId() == int(Position::None))
        m_positions->button(int(Position::Tiles))->setChecked(true);
    showSample();
}

void BackgroundDialog::clearPicture() {
    m_picture = QImage();
    m_opened.reset();
    m_positions->button(int(Position::None))->setChecked(true);
    showSample();
}

// The sample shows the colour and the picture placed as chosen, under a line of text.
void BackgroundDialog::showSample() {
    QPixmap sample(kSampleSize);
    sample.fill(m_color.isValid() ? m_color : QColor(Qt::white));
    QPainter painter(&sample);
    const QRect area(QPoint(0, 0), kSampleSize);
    if (!m_picture.isNull()) {
        // Fixed tiles and tiles look the same here: both fill the sample with a brush tiled from
        // its top-left corner.
        switch (position()) {
            case Position::None:
                break;
            case Position::Stretched:
                painter.drawImage(area, m_picture);
                break;
            case Position::FixedTiles:
            case Position::Tiles:
                painter.fillRect(area, QBrush(m_picture));
                break;
            case Position::Centered: {
                QRect placed(QPoint(0, 0), m_picture.size());
                // A centred picture keeps its own size, so a large one is cropped on every side.
                // For example, a 400x200 image centred on the sample's centre (129, 74) is drawn
                // from (-70, -25).
                placed.moveCenter(area.center());
                painter.drawImage(placed, m_picture);
                break;
            }
        }
    }
    painter.setPen(Qt::black);
    // The sample line is drawn in black with 8-pixel margins and word wrap, over whatever colour
    // and picture lie beneath it.
    painter.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::TextWordWrap,
                     Text("SampleText"));
    painter.end();
    m_sample->setPixmap(sample);
    // Every change passes through here, so Clear is kept enabled exactly while a picture is
    // present.
    m_clear->setEnabled(!m_picture.isNull());
    QPixmap swatch(24, 14);
    // With no colour set, the swatch is transparent and the colour button shows an empty icon.
    swatch.fill(m_color.isValid() ? m_color : QColor(Qt::transparent));
    m_colorButton->setIcon(QIcon(swatch));
}

void BackgroundDialog::localize() {
    setWindowTitle(Text("back_Title"));
    m_colorLabel->setText(Text("back_Color"));
    m_colorButton->setText(QString());
    m_pictureGroup->setTitle(Text("back_Background"));
    m_open->setText(Text("btn_Open"));
    m_clear->setText(Text("btn_Clear"));
    m_positionGroup->setTitle(Text("back_Position"));
    for (const PositionChoice& choice : kPositions)
        m_positions->button(int(choice.position))->setText(Text(choice.key));
    // The preview is redrawn because its sample line is translated text.
    showSample();
}

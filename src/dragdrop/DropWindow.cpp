/*
 * Implements the floating drop window: a frameless, translucent tool window with no parent, so it
 * stays visible while the main window is hidden. Drops reach it through an AnyDropTarget set on
 * the window itself; text and file lists are stored and then announced to the main window by a
 * synchronous custom event, and the main window reads them back through the getters. The mouse
 * handlers let the whole window be dragged, a double-click asks to open or hide the main window,
 * and the context menu forwards its items as signals.
 */
#include "dragdrop/DropWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/Localizer.h"
#include "dragdrop/AnyDropTarget.h"

namespace {

// About 0.71, as a fraction of fully opaque.
constexpr double kOpacity = 180.0 / 255.0;
const QColor kMoneyGreen(0xc0, 0xdc, 0xc0);

}  // namespace

DropWindow::DropWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_mainWindow(mainWindow),
      m_dropTarget(new AnyDropTarget(this)),
      m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("FrmDrag"));
    setFixedSize(kSide, kSide);
    setWindowOpacity(kOpacity);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kMoneyGreen);
    setPalette(colours);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("img1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setProperty("fixedText", true);  // a picture, no caption
    picture->setPixmap(QApplication::windowIcon().pixmap(20, 20));
    // The picture and the panel let presses through, so a press anywhere on the window reaches
    // this widget's own mouse handlers and starts a move.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    (new QVBoxLayout(panel))->setContentsMargins(2, 2, 2, 2);
    panel->layout()->addWidget(picture);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_menu->setObjectName(QStringLiteral("pm1"));
    // Each menu item emits the given signal of this window directly when triggered; the object
    // name is set for the localizer to find.
    const auto item = [this](const char* name, const QString& text, void (DropWindow::*signal)()) {
        QAction* action = m_menu->addAction(text, this, signal);
        action->setObjectName(QString::fromLatin1(name));
    };
    item("Show1", tr("Open/&Hide Folionest"), &DropWindow::showHideRequested);
    m_menu->addSeparator();
    item("About1", tr("&About"), &DropWindow::aboutRequested);
    m_menu->addSeparator();
    item("Exit1", tr("E&xit"), &DropWindow::exitRequested);

    m_dropTarget->setHandledTarget(this);
    // Only text and file drops are taken; position and modifiers are not used.
    connect(m_dropTarget, &AnyDropTarget::textDropped, this,
            [this](const QPoint&, Qt::KeyboardModifiers, const QString& text) { takeText(text); });
    connect(m_dropTarget, &AnyDropTarget::filesDropped, this,
            [this](const QPoint&, Qt::KeyboardModifiers, const QStringList& files) {
                takeFiles(files);
            });
}

// With a screen at x 0 that is 1920 wide this gives x 1920 − 240 = 1680 and y 30, so the 32-pixel
// window lies fully on the screen.
QPoint DropWindow::PlaceOn(const QRect& screen) {
    return {screen.x() + screen.width() - screen.width() / 8, screen.y() + kTop};
}

void DropWindow::applyTexts() {
    ApplyConfiguredFont(this);
    Localizer::ApplyComponentTexts(this);
}

void DropWindow::showEvent(QShowEvent* event) {
    // Every show puts the window back on the primary screen, so a place reached by dragging lasts
    // only until the window is hidden.
    QWidget::showEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(PlaceOn(screen->geometry()));
    applyTexts();
}

void DropWindow::takeText(const QString& text) {
    // Stored first because sendEvent is delivered at once and the main window reads droppedText()
    // while handling it; without a main window the text is kept but nobody is told.
    m_droppedText = text;
    if (m_mainWindow) {
        QEvent handOver{QEvent::Type(kTextDropped)};
        QCoreApplication::sendEvent(m_mainWindow, &handOver);
    }
}

void DropWindow::takeFiles(const QStringList& files) {
    m_droppedFiles = files;
    if (m_mainWindow) {
        QEvent handOver{QEvent::Type(kFilesDropped)};
        QCoreApplication::sendEvent(m_mainWindow, &handOver);
    }
}

// Dragging the window anywhere moves it: the desktop's own move where it offers one.
void DropWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The press point relative to the window's top left; a press inside the frameless window never
    // gives a negative offset.
    m_pressOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    // When the platform moves the window itself, the offset is set to (−1, −1) so that
    // mouseMoveEvent does not move it a second time.
    if (windowHandle() && windowHandle()->startSystemMove())
        m_pressOffset = QPoint(-1, -1);
}

void DropWindow::mouseMoveEvent(QMouseEvent* event) {
    // With an offset of (10, 12) and the cursor at (500, 300), the window's top left goes to (490,
    // 288).
    if ((event->buttons() & Qt::LeftButton) && m_pressOffset != QPoint(-1, -1))
        move(event->globalPosition().toPoint() - m_pressOffset);
}

void DropWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit showHideRequested();
}

void DropWindow::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}

#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class AnyDropTarget;
class QAction;
class QMenu;

// The small translucent window that floats above all others near the top right of the screen,
// also while the main window is hidden in the tray. Text or files dropped on it are handed to
// the main window with the events it knows (sent: the main window deals with them at once, or
// keeps them until a box open at the moment has closed); its menu opens or hides the main
// window, shows the About window and ends the program.
class DropWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropWindow)
public:
    static constexpr int kSide = 32;
    static constexpr int kTop = 30;
    // The event numbers the main window answers: text dropped, files dropped.
    static constexpr int kTextDropped = 1126;
    static constexpr int kFilesDropped = 1127;

    explicit DropWindow(QWidget* mainWindow);

    const QString& droppedText() const { return m_droppedText; }
    const QStringList& droppedFiles() const { return m_droppedFiles; }
    QMenu* menu() const { return m_menu; }
    // Where each show puts the window: an eighth of the screen's width from its right edge.
    static QPoint PlaceOn(const QRect& screen);
    void applyTexts();

    void takeText(const QString& text);
    void takeFiles(const QStringList& files);

signals:
    void showHideRequested();
    void aboutRequested();
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QWidget> m_mainWindow;
    AnyDropTarget* m_dropTarget;
    QMenu* m_menu;
    QString m_droppedText;
    QStringList m_droppedFiles;
    QPoint m_pressOffset;
};

#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture stretched to the widget's size with its proportions kept, centred.
class StretchedPicture : public QWidget {
    Q_OBJECT
public:
    explicit StretchedPicture(const QImage& picture, QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

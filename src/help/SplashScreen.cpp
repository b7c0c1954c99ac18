/*
 * Builds a frameless, always-on-top window holding the shared name, version and build labels and a
 * loading line, on a plain styled background.
 */
#include "help/SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "help/VersionLabels.h"

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmSlp"));
    const VersionLabels labels = VersionLabels::Make(this);
    auto* loading = new QLabel(QStringLiteral("Now Loading..."), this);
    loading->setObjectName(QStringLiteral("lblLoading"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    for (QLabel* label : {labels.product, labels.version, labels.build, loading})
        layout->addWidget(label);
    setStyleSheet(
        QStringLiteral("SplashScreen { background: #f7f3e8; border: 1px solid #8a7f5a; }"));
    // Needed so the style sheet's background and border are painted on this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    // Gives a fixed starting size.
    resize(360, 180);
}

/*
 * Builds the frameless, always-on-top splash window, which stacks the product name, the version
 * and build texts and a loading line vertically.
 */
#include "extras/SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "config/VersionInfo.h"

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmSlp"));
    // Starts from the program's built-in version record; ReadFileVersion then reads the running
    // executable's file into it.
    FixedVersionRecord record = OwnVersionRecord();
    ReadFileVersion(QCoreApplication::applicationFilePath(), record);
    const VersionTexts texts = FormatVersionText(record);

    auto* product = new QLabel(QStringLiteral("Folionest"), this);
    product->setObjectName(QStringLiteral("lblProduct"));
    QFont big = product->font();
    // The product name is shown at twice the label's default point size and in bold.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(texts.version, this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* build = new QLabel(texts.build, this);
    build->setObjectName(QStringLiteral("lblBuild"));
    auto* loading = new QLabel(QStringLiteral("Now Loading..."), this);
    loading->setObjectName(QStringLiteral("lblLoading"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    for (QLabel* label : {product, version, build, loading}) layout->addWidget(label);
    setStyleSheet(
        QStringLiteral("SplashScreen { background: #f7f3e8; border: 1px solid #8a7f5a; }"));
    // Without this attribute the style sheet's background and border would not be painted on this
    // plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    // This is a starting size; the layout may still enlarge the window to fit the labels.
    resize(360, 180);
}

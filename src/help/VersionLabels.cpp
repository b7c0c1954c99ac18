/*
 * Makes three labels owned by parent. The version and build texts start from OwnVersionRecord and
 * are passed through ReadFileVersion with the running executable's path before being formatted.
 */
#include "help/VersionLabels.h"

#include <QCoreApplication>
#include <QLabel>

#include "config/VersionInfo.h"

VersionLabels VersionLabels::Make(QWidget* parent) {
    FixedVersionRecord record = OwnVersionRecord();
    ReadFileVersion(QCoreApplication::applicationFilePath(), record);
    const VersionTexts texts = FormatVersionText(record);

    auto* product = new QLabel(QStringLiteral("Folionest"), parent);
    product->setObjectName(QStringLiteral("lblProduct"));
    QFont big = product->font();
    // The name is set at twice the default point size, in bold.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(texts.version, parent);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* build = new QLabel(texts.build, parent);
    build->setObjectName(QStringLiteral("lblBuild"));
    return {product, version, build};
}

#pragma once

class QLabel;
class QWidget;

// The program's name in large bold type, its version and its build, read from the executable,
// as the splash and the About window show them.
struct VersionLabels {
    QLabel* product;
    QLabel* version;
    QLabel* build;

    static VersionLabels Make(QWidget* parent);
};

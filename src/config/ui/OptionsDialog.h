#pragma once

#include <QDialog>

#include "config/AppPaths.h"

class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;
struct OptionValues;

// The options dialog: the settings of config.ini on four pages (General, Interface, Backup,
// Accessories), reached through the group bar on the left. Each dialog shows the file as it is
// when the dialog is made; OK makes the attachment folder, then stores every setting it shows
// and accepts. Nothing is stored otherwise.
class OptionsDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsDialog)
public:
    enum Page { General, Interface, Backup, Accessories };

    OptionsDialog(const AppPaths& paths, Prompter& prompter, QWidget* parent = nullptr);

    Page currentPage() const;
    void showPage(Page page);

public slots:
    void accept() override;

private:
    void buildGroupBar();
    QWidget* buildGeneralPage();
    QWidget* buildInterfacePage();
    QWidget* buildBackupPage();
    QWidget* buildAccessoriesPage();
    void localize();
    void load(const OptionValues& values);
    void connectRules();
    void showPlanUnit(int plan);
    void browseInto(QLineEdit* edit);
    bool makeTempFolder();
    OptionValues collect() const;

    AppPaths m_paths;
    Prompter& m_prompter;

    QLabel* m_groupCaption = nullptr;
    QListWidget* m_groupItems = nullptr;
    QStackedWidget* m_pages = nullptr;

    QCheckBox* m_maximize = nullptr;
    QCheckBox* m_minimizeToTray = nullptr;
    QCheckBox* m_optimize = nullptr;
    QCheckBox* m_allowCompress = nullptr;
    QGroupBox* m_compressGroup = nullptr;
    QButtonGroup* m_compressLevels = nullptr;
    QCheckBox* m_allowHints = nullptr;
    QSpinBox* m_hintTime = nullptr;

    QComboBox* m_language = nullptr;
    QComboBox* m_charset = nullptr;
    QComboBox* m_font = nullptr;
    // DFont as read: a face this machine lacks is kept, not blanked by the empty box.
    QString m_storedFont;
    QComboBox* m_fontSize = nullptr;
    QCheckBox* m_useUnicode = nullptr;

    QCheckBox* m_autoBack = nullptr;
    QGroupBox* m_backupGroup = nullptr;
    QLineEdit* m_backDir = nullptr;
    QComboBox* m_plan = nullptr;
    QSpinBox* m_days = nullptr;
    QLabel* m_planUnit = nullptr;
    QSpinBox* m_backKeep = nullptr;

    QSpinBox* m_maxAccess = nullptr;
    QLineEdit* m_tempDir = nullptr;
    QCheckBox* m_clearTempDir = nullptr;
};

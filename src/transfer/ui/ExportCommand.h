#pragma once

#include <QObject>
#include <QString>

#include "transfer/ui/TransferParts.h"

// Export: writes the document the editor shows, unsaved changes included, to a file outside
// the collection as RTF, text, Word-named RTF or a web page. The selected node names the file.
class ExportCommand final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportCommand)
public:
    explicit ExportCommand(const TransferParts& parts, QObject* parent = nullptr);

    // The save dialog's four entries, in Qt's ";;" form.
    static QString Filter();
    void run();

private:
    // The file to write, asked for in the save dialog (offered: the name it starts with), and
    // the chosen format's index; empty when cancelled. A file of that path already there is
    // replaced only when the user says so; otherwise the dialog comes back.
    QString choosePath(const QString& offered, int& index) const;

    TransferParts m_parts;
};

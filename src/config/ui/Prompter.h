#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

// Every message box, question, input box, file or folder dialog and modal dialog of the program
// goes through this seam, so tests can script the answers and see what the user would be shown.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Question, Error };
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;

    // A message box with an OK button. owner may be null (a box without owner window).
    virtual void message(QWidget* owner, const QString& title, const QString& text, Icon icon) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(QWidget* owner, const QString& title, const QString& text, Icon icon) = 0;
    // A question with Yes, No and Cancel.
    virtual Answer choose(QWidget* owner, const QString& title, const QString& text, Icon icon) = 0;
    // A question whose Yes and No both let the caller go on, and which the user may also put
    // off (Cancel, Esc, the box's close button): Cancel then means "not now", the caller stops.
    virtual Answer askOrPutOff(QWidget* owner, const QString& title, const QString& text,
                               Icon icon) {
        return choose(owner, title, text, icon);
    }
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(QWidget* owner, const QString& title,
                                             const QString& label, const QString& initial) = 0;
    // File dialogs; an empty result (list) when cancelled. filter uses Qt's ";;" form.
    virtual QString openFileName(QWidget* owner, const QString& title, const QString& dir,
                                 const QString& filter) = 0;
    virtual QStringList openFileNames(QWidget* owner, const QString& title, const QString& dir,
                                      const QString& filter) = 0;
    // selectedFilter receives the index of the chosen filter entry. The dialog asks before a
    // file of the chosen name is replaced.
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& dir,
                                 const QString& filter, int* selectedFilter) = 0;
    // The same dialog without that question, for a caller that may still add an extension to
    // the chosen name: it asks itself, about the file it will really write.
    virtual QString saveFileNameWithoutReplaceQuestion(QWidget* owner, const QString& title,
                                                       const QString& dir, const QString& filter,
                                                       int* selectedFilter) = 0;
    // A folder browser; an empty text when cancelled.
    virtual QString folder(QWidget* owner, const QString& title, const QString& startDir) = 0;
    // Runs one of the program's own dialogs modally; returns its QDialog result code.
    virtual int runDialog(QDialog& dialog) = 0;
};

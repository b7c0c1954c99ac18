#pragma once

#include <QDialog>

class Prompter;
class QLabel;
class QLineEdit;
class QRadioButton;

// The new-node dialog: a caption (preset or the NewDoc text) and where the node goes.
class NewNodeDialog : public QDialog {
    Q_OBJECT
public:
    enum Placement { SiblingNode = 0, ChildNode = 1 };

    NewNodeDialog(Prompter& prompter, QWidget* parent, const QString& presetCaption = QString());

    // The caption as typed, not trimmed.
    QString caption() const;
    Placement placement() const;

    void accept() override;

private:
    void localize();

    Prompter& m_prompter;
    QString m_preset;
    QLabel* m_captionLabel;
    QLineEdit* m_captionEdit;
    QRadioButton* m_sibling;
    QRadioButton* m_child;
};

/*
 * Builds the frameless About panel: the program icon, the name, version and build labels shared
 * with the splash, and a column of link labels for the web site, suggestion page and support mail.
 * Each link hands its address to the opener passed in, so tests can record it instead of opening
 * it. A mouse press on the panel closes it.
 */
#include "help/AboutDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/Translation.h"
#include "help/ProgramIcon.h"
#include "help/VersionLabels.h"

AboutDialog::AboutDialog(const Settings& settings, UrlOpener opener, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_opener(std::move(opener)) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("About Folionest"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgIcon"));
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    const VersionLabels labels = VersionLabels::Make(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    // The icon comes first, then the three labels from VersionLabels, each centred in the column.
    for (QLabel* label : {picture, labels.product, labels.version, labels.build}) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    // Must exist before the addLink calls below, which append to it.
    m_links = new QVBoxLayout;
    layout->addLayout(m_links);
    addLink("lblWebSite", settings.webSite, QUrl(settings.webSite));
    // An empty translation falls back to the English caption.
    const QString suggest = ReadTranslation(QStringLiteral("lblSuggest.caption"));
    addLink("lblSuggest",
            suggest.isEmpty() ? QStringLiteral("Suggestions and bug reports") : suggest,
            QUrl(settings.suggestUrl));
    addLink("lblMail", settings.supportMail,
            QUrl(QStringLiteral("mailto:") + settings.supportMail));
    setStyleSheet(QStringLiteral(
        "AboutDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfbf4, "
        "stop:1 #e4dcc2); border: 1px solid #8a7f5a; }"));
    // Without this attribute the style sheet's background and border are not painted on a QDialog
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
}

void AboutDialog::addLink(const char* objectName, const QString& caption, const QUrl& target) {
    auto* link = new QLabel(this);
    link->setObjectName(QLatin1String(objectName));
    link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(), caption.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setAlignment(Qt::AlignHCenter);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A failing handler shows nothing.
    connect(link, &QLabel::linkActivated, this,
            [this](const QString& href) { m_opener(QUrl(href, QUrl::StrictMode)); });
    m_links->addWidget(link);
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // The base handling runs first; the panel then closes on any press.
    accept();
}

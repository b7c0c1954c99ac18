#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <vector>

// How deep the elements of an HTML page nest, and how many tags it has, as Qt's HTML importer
// builds them, found without building them. Qt reads every '<' as the start of a tag and keeps
// an element open until a closing tag of its name; br, hr, img, meta, a tag closed by '/' and
// one without a name hold nothing; a p or li directly inside one of its kind, or a p in inline
// elements of a p, ends that one; td and th go into the nearest tr, tr into the nearest table
// or table section, caption and table sections into the nearest table, dd and dt into the
// nearest dl (where there is none, Qt adds a table and row for td and th, a table for tr, and
// puts the others at the top). Where this scan cannot tell how Qt nests (an element name
// written with an entity, a style that may make an inline element a block), it counts the
// deeper way, so the depth it reports is never below Qt's.
class HtmlNesting {
public:
    struct Result {
        int deepest = 0;     // elements around the innermost one, itself included
        qsizetype tags = 0;  // opening and closing tags
    };

    // Stops as soon as the depth passes depthLimit or the tags pass tagLimit.
    static Result Of(QStringView html, int depthLimit, qsizetype tagLimit);

private:
    enum class Kind {
        Other,
        Inline,
        P,
        Li,
        Tr,
        Td,
        Table,
        TableSection,
        Caption,
        Dl,
        Dt,
        Head,
        Body,
    };

    struct Element {
        QString name;
        Kind kind;
        bool styled;  // has a style attribute, which may change how Qt nests around it
    };

    explicit HtmlNesting(QStringView html);

    void scan(int depthLimit, qsizetype tagLimit);
    void readTag();
    void readDeclaration();
    void readClosingTag();
    void readOpeningTag();
    QStringView readWord();
    void skipSpace();
    bool at(char16_t c) const;

    void open(const QString& name, bool styled);
    void placeBeside(Kind kind);
    void push(const QString& name, Kind kind, bool styled);
    // The innermost open element of one of the kinds; -1 when none is open.
    qsizetype innermost(std::initializer_list<Kind> kinds) const;
    qsizetype openParagraph() const;

    QStringView m_html;
    qsizetype m_pos = 0;
    std::vector<Element> m_open;
    bool m_styleSheetSeen = false;
    Result m_result;
};

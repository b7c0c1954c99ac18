/*
 * Scans HTML text once, left to right, keeping a stack of the elements Qt's importer would have
 * open at each point. The stack's size after each push gives the depth, and every opening or
 * closing tag adds to the tag count. scan jumps from one '<' to the next, and readTag tells
 * declarations, closing tags and opening tags apart; the readers move m_pos past the tag. For an
 * opening tag, open classifies the name, placeBeside pops what the element cannot sit inside or
 * adds implied table elements, and push records it.
 */
#include "formats/HtmlNesting.h"

#include <algorithm>

namespace {

bool isSpaceAt(QStringView text, qsizetype pos) {
    return pos < text.size() && text[pos].isSpace();
}

// Elements Qt's importer treats as inline; unknown names count as blocks here, the deeper way.
bool isInlineName(QStringView name) {
    static const char* const kInline[] = {
        "a",    "address", "b",   "big", "cite", "code", "dfn",  "em",
        "font", "html",    "i",   "kbd", "nobr", "s",    "samp", "small",
        "span", "strong",  "sub", "sup", "tt",   "u",    "var",
    };
    return std::any_of(std::begin(kInline), std::end(kInline),
                       [name](const char* known) { return name == QLatin1String(known); });
}

// Elements that hold nothing in Qt's importer.
bool holdsNothing(QStringView name) {
    return name == u"br" || name == u"hr" || name == u"img" || name == u"meta";
}

}  // namespace

HtmlNesting::HtmlNesting(QStringView html) : m_html(html) {}

HtmlNesting::Result HtmlNesting::Of(QStringView html, int depthLimit, qsizetype tagLimit) {
    HtmlNesting nesting(html);
    nesting.scan(depthLimit, tagLimit);
    return nesting.m_result;
}

void HtmlNesting::scan(int depthLimit, qsizetype tagLimit) {
    while (m_pos < m_html.size()) {
        const qsizetype tag = m_html.indexOf(u'<', m_pos);
        if (tag < 0)
            return;
        // m_pos is now just past '<'. Each reader leaves it past the tag's end, or at or past the
        // text's end when the tag is never closed.
        m_pos = tag + 1;
        readTag();
        // Checked after every tag, so a page far past a limit costs no more scanning than its
        // first tag past it.
        if (m_result.deepest > depthLimit || m_result.tags > tagLimit)
            return;
    }
}

void HtmlNesting::readTag() {
    skipSpace();
    if (at(u'!'))
        readDeclaration();
    else if (at(u'/'))
        readClosingTag();
    else
        readOpeningTag();
}

// A comment up to "-->", anything else after "<!" up to '>'.
void HtmlNesting::readDeclaration() {
    ++m_pos;
    if (m_html.sliced(m_pos).startsWith(u"--")) {
        const qsizetype end = m_html.indexOf(u"-->", m_pos + 2);
        // An unclosed comment or declaration runs to the end of the text, so no later '<' is read
        // as a tag.
        m_pos = end < 0 ? m_html.size() : end + 3;
        return;
    }
    const qsizetype end = m_html.indexOf(u'>', m_pos);
    m_pos = end < 0 ? m_html.size() : end + 1;
}

void HtmlNesting::readClosingTag() {
    ++m_result.tags;
    ++m_pos;
    // Lower-cased to match the names that open stores, so "</P>" ends a "p".
    const QString name = readWord().toString().toLower().trimmed();
    const qsizetype end = m_html.indexOf(u'>', m_pos);
    m_pos = end < 0 ? m_html.size() : end + 1;
    // The innermost open element of the name ends, with all inside it; no such element: ignored.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->name == name) {
            // it.base() points one past the match, so std::prev gives the match itself. Erasing
            // from there closes it and everything opened inside it: with html, p and b open,
            // "</p>" leaves only html.
            m_open.erase(std::prev(it.base()), m_open.end());
            return;
        }
    }
}

void HtmlNesting::readOpeningTag() {
    ++m_result.tags;
    const QString name = readWord().toString().toLower();
    bool styled = false;
    // Attributes are read only when a blank follows the name; "<p>" and "<p/>" go straight to the
    // scan for '>'.
    if (isSpaceAt(m_html, m_pos)) {
        while (m_pos < m_html.size()) {
            skipSpace();
            if (at(u'>') || at(u'/'))
                break;
            const QStringView key = readWord();
            // An empty key is a character readWord cannot take, such as '=' or '<'. Leaving the
            // loop keeps it from spinning in place.
            if (key.isEmpty())
                break;
            // A key written with an entity may spell "style".
            styled =
                styled || key.compare(u"style", Qt::CaseInsensitive) == 0 || key.contains(u'&');
            skipSpace();
            if (at(u'=')) {
                ++m_pos;
                skipSpace();
                // Read only to step past the value, its quotes included.
                readWord();
            }
        }
    }
    bool closed = false;
    // Any '/' left before '>' marks the tag as holding nothing, as in "<div/>" or "<br />". Quoted
    // values have already been passed, so a slash inside them does not count.
    for (; m_pos < m_html.size() && m_html[m_pos] != u'>'; ++m_pos)
        closed = closed || m_html[m_pos] == u'/';
    // Steps past '>'. When there is no '>', this leaves m_pos one past the size, which also ends
    // scan's loop.
    ++m_pos;
    // From here on a style sheet may make any element a block.
    if (name == u"style" || name == u"link")
        m_styleSheetSeen = true;
    // A tag with no name, such as "<>", still counts as a tag but opens nothing.
    if (!name.isEmpty() && !closed && !holdsNothing(name))
        open(name, styled);
}

// A word as Qt's importer reads names and values: in double quotes, in single quotes (a quote
// after a backslash does not end it), or up to '>', "/>", '<', '=' or a blank.
QStringView HtmlNesting::readWord() {
    const qsizetype size = m_html.size();
    if (at(u'"')) {
        const qsizetype start = ++m_pos;
        const qsizetype end = m_html.indexOf(u'"', start);
        // No closing quote: the value runs to the end of the text.
        m_pos = end < 0 ? size : end + 1;
        return m_html.sliced(start, (end < 0 ? size : end) - start);
    }
    if (at(u'\'')) {
        const qsizetype start = ++m_pos;
        while (m_pos < size) {
            const QChar c = m_html[m_pos++];
            // m_pos - 2 is the character before this quote. For the first character it is the
            // opening quote itself, so '' ends at once.
            if (c == u'\'' && m_html[m_pos - 2] != u'\\')
                return m_html.sliced(start, m_pos - 1 - start);
        }
        return m_html.sliced(start);
    }
    const qsizetype start = m_pos;
    while (m_pos < size) {
        const QChar c = m_html[m_pos];
        if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() ||
            (c == u'/' && m_pos + 1 < size && m_html[m_pos + 1] == u'>'))
            break;
        ++m_pos;
    }
    return m_html.sliced(start, m_pos - start);
}

void HtmlNesting::skipSpace() {
    while (isSpaceAt(m_html, m_pos) && m_html[m_pos] != QChar::ParagraphSeparator) ++m_pos;
}

bool HtmlNesting::at(char16_t c) const {
    return m_pos < m_html.size() && m_html[m_pos] == c;
}

void HtmlNesting::open(const QString& name, bool styled) {
    static const struct {
        const char* name;
        Kind kind;
    } kKinds[] = {
        {"p", Kind::P},
        {"li", Kind::Li},
        {"tr", Kind::Tr},
        {"td", Kind::Td},
        {"th", Kind::Td},
        {"table", Kind::Table},
        {"thead", Kind::TableSection},
        {"tbody", Kind::TableSection},
        {"tfoot", Kind::TableSection},
        {"caption", Kind::Caption},
        {"dl", Kind::Dl},
        {"dd", Kind::Dt},
        {"dt", Kind::Dt},
        {"head", Kind::Head},
        {"body", Kind::Body},
    };
    // th shares Td and dd shares Dt, so each pair nests the same way.
    Kind kind = isInlineName(name) ? Kind::Inline : Kind::Other;
    for (const auto& entry : kKinds)
        if (name == QLatin1String(entry.name))
            kind = entry.kind;
    // What the new element cannot go into is closed before it is pushed, so deepest counts the
    // element at its final depth.
    placeBeside(kind);
    push(name, kind, styled);
}

// Ends the open elements a new one of the kind does not go into, as Qt's importer does.
void HtmlNesting::placeBeside(Kind kind) {
    // Keeps elements 0 to index. An index of -1, meaning none was found, empties the stack and
    // puts the new element at the top.
    auto keepUpTo = [this](qsizetype index) { m_open.resize(size_t(index + 1)); };
    switch (kind) {
        case Kind::Td:
            if (const qsizetype row = innermost({Kind::Tr}); row >= 0) {
                keepUpTo(row);
            } else {
                // No row is open, so a table and a row are implied and a lone td sits three deep.
                push(QStringLiteral("table"), Kind::Table, false);
                push(QStringLiteral("tr"), Kind::Tr, false);
            }
            break;
        case Kind::Tr:
            if (innermost({Kind::Table}) >= 0)
                keepUpTo(innermost({Kind::Table, Kind::TableSection}));
            else
                push(QStringLiteral("table"), Kind::Table, false);
            break;
        case Kind::TableSection:
        case Kind::Caption:
            keepUpTo(innermost({Kind::Table}));
            break;
        case Kind::Dt:
            keepUpTo(innermost({Kind::Dl}));
            break;
        case Kind::Body:
            while (!m_open.empty() && m_open.back().kind == Kind::Head) m_open.pop_back();
            break;
        case Kind::P:
            if (const qsizetype paragraph = openParagraph(); paragraph >= 0)
                keepUpTo(paragraph - 1);
            break;
        case Kind::Li:
            if (!m_open.empty() && m_open.back().kind == Kind::Li)
                m_open.pop_back();
            break;
        default:
            break;
    }
}

void HtmlNesting::push(const QString& name, Kind kind, bool styled) {
    m_open.push_back({name, kind, styled});
    // deepest is a high-water mark; later pops never lower it.
    m_result.deepest = std::max(m_result.deepest, int(m_open.size()));
}

qsizetype HtmlNesting::innermost(std::initializer_list<Kind> kinds) const {
    for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i)
        if (std::find(kinds.begin(), kinds.end(), m_open[size_t(i)].kind) != kinds.end())
            return i;
    return -1;
}

// The p a new p ends: the one directly around it, or around inline elements around it.
qsizetype HtmlNesting::openParagraph() const {
    for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
        const Element& element = m_open[size_t(i)];
        if (element.kind == Kind::P)
            return i;
        // A styled inline element, or any element once a style sheet is seen, may be a block. The
        // p is then taken as not ended, which counts deeper.
        if (element.kind != Kind::Inline || element.styled || m_styleSheetSeen)
            return -1;
    }
    return -1;
}

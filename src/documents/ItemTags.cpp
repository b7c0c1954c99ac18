#include "documents/ItemTags.h"

namespace ItemTags {

QString TagFromText(const QString& text) {
    if (text.isEmpty())
        return QString();
    return QString(text.constData(), text.size());  // a copy of its own
}

QString TagToText(const QString& tag) {
    if (tag.isEmpty())
        return QString();
    return tag;
}

}  // namespace ItemTags

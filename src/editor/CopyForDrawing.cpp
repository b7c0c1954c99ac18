#include "editor/CopyForDrawing.h"

#include <QAbstractTextDocumentLayout>

#include "documents/SelfContainedDocument.h"

namespace {

// The object types searched for drawing handlers the editor registered.
constexpr int kObjectTypesSearched = 256;

}  // namespace

std::unique_ptr<QTextDocument> CopyForDrawing(const QTextDocument& document) {
    std::unique_ptr<QTextDocument> copy = SelfContainedDocument::CopyOf(document);
    // Objects of the program's own types are drawn by the handlers of the editor's layout.
    const QAbstractTextDocumentLayout* from = document.documentLayout();
    for (int type = QTextFormat::UserObject; type < QTextFormat::UserObject + kObjectTypesSearched;
         ++type) {
        if (auto* handler = dynamic_cast<QObject*>(from->handlerForObject(type)))
            copy->documentLayout()->registerHandler(type, handler);
    }
    return copy;
}

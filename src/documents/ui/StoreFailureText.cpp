/*
 * Turns a caught std::exception into message text according to its dynamic type.
 * SealedContent::SealError and three DbError kinds map to translations; everything else,
 * DbError::Kind::Other included, falls back to what() read as UTF-8.
 */
#include "documents/ui/StoreFailureText.h"

#include "config/Translation.h"
#include "documents/SealedContent.h"
#include "store/DbError.h"

QString StoreFailureText(const std::exception& error) {
    // Its own words would be the codec's; what it means for the user is one thing.
    if (dynamic_cast<const SealedContent::SealError*>(&error))
        return ReadTranslation(QStringLiteral("SealDamaged"));
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        switch (db->kind()) {
            case DbError::Kind::ReadOnly:
                return ReadTranslation(QStringLiteral("DbReadOnly"));
            case DbError::Kind::DiskFull:
                return ReadTranslation(QStringLiteral("DbDiskFull"));
            case DbError::Kind::Busy:
                return ReadTranslation(QStringLiteral("DbBusy"));
            // Falls out of the switch to the generic text below.
            case DbError::Kind::Other:
                break;
        }
    }
    return QString::fromUtf8(error.what());
}

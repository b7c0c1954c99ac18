// Makes the empty collection of a new program folder. An existing file is left as it is,
// so a rebuild never overwrites a user's collection.
#include <QFileInfo>
#include <QString>
#include <cstdio>

#include "store/CollectionDb.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: folionest-mkdb FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    try {
        CollectionDb::CreateEmpty(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folionest-mkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}

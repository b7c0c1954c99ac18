// Settings files: any bytes read as a snapshot; a value set in it is read back after writing
// the file and reading it again, and every other key keeps its value.
#include "FuzzApplication.h"
#include "config/IniSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniSnapshot snapshot(FuzzApplication::bytes(data, size));
    const QString section = QStringLiteral("Option");
    const QStringList keys = snapshot.sectionKeys(section);
    for (const QString& key : keys) snapshot.readInt(section, key, 0);
    snapshot.readDate(section, QStringLiteral("Date"), {});
    snapshot.readBool(QStringLiteral("Style"), QStringLiteral("Option"), false);

    IniSnapshot changed = snapshot;
    const QString value = QStringLiteral("wert é ✓ 42");
    changed.setString(section, QStringLiteral("FuzzKey"), value);
    const IniSnapshot reread(changed.toBytes());
    if (reread.readString(section, QStringLiteral("FuzzKey")) != value)
        FuzzApplication::fail("a value set is not read back");
    for (const QString& key : keys) {
        if (key.compare(QLatin1String("FuzzKey"), Qt::CaseInsensitive) == 0)
            continue;
        if (reread.readString(section, key) != snapshot.readString(section, key))
            FuzzApplication::fail("setting one key changed another");
    }
    return 0;
}

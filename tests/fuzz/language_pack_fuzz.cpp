// Language packs: any file gives texts, palette names and a window font within its ranges.
#include <QFile>
#include <optional>

#include "FuzzApplication.h"
#include "config/LanguagePackInUse.h"
#include "config/LanguagePacks.h"
#include "config/Translation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApplication::ensure("language_pack_fuzz");
    // A new name each time: the texts of a pack are cached by its name, size and date.
    static int round = 0;
    const QString path =
        FuzzApplication::scratchFolder() + QStringLiteral("/pack%1.ini").arg(++round);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            FuzzApplication::fail("the scratch folder cannot be written");
        file.write(FuzzApplication::bytes(data, size));
    }
    std::optional<LanguagePackInUse> languagePack(path);
    for (const char* key : {"mm1", "caption", "1", "40", "msg1"})
        FormatTranslation(ReadTranslation(QLatin1String(key)), {QStringLiteral("a"), "%s"});
    LoadColorNames();
    if (ColorNames().size() != 40)
        FuzzApplication::fail("the palette does not hold forty names");
    const PackFont font = LanguagePacks::ReadPackFont(path);
    if (font.charset < -1 || font.charset > 255 || font.size < 6 || font.size > 72)
        FuzzApplication::fail("the pack's font is outside its ranges");
    languagePack.reset();
    QFile::remove(path);
    return 0;
}

// libFuzzer entry for the RTF reader: any bytes must give a document or an error, never a
// crash, a hang or a huge allocation.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

#include "formats/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "rtf_reader_fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    RtfReader::Options options;
    options.useUnicode = size % 2 == 0;
    RtfReader::Read(rtf, doc, options);
    return 0;
}

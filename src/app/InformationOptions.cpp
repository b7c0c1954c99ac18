/*
 * Answers version and help requests on the command line by printing to the given stream, leaving
 * every other argument to the caller.
 */
#include "app/InformationOptions.h"

#include <cstring>

#include "config/VersionInfo.h"

namespace {
void PrintVersion(std::FILE* out) {
    // The printed numbers come from the program's own version record.
    const FixedVersionRecord record = OwnVersionRecord();
    std::fprintf(out, "Folionest %u.%u.%u (build %u)\n", record.major(), record.minor(),
                 record.release(), record.build());
}

void PrintHelp(std::FILE* out) {
    std::fputs(
        "Usage: folionest [--folder DIR] [--version | --help]\n"
        "Folionest keeps a tree of rich-text documents in one collection file, data/data.fnd\n"
        "in the program folder, or in ~/.local/share/folionest when it is installed. Only one\n"
        "Folionest runs at a time on one collection.\n"
        "\n"
        "  --folder DIR  Keep the collection and the settings in DIR\n"
        "  --version     Print the version and exit\n"
        "  --help        Print this help and exit\n"
        "\n"
        "The collection can also be read and changed from a terminal with folionest-cli.\n",
        out);
}
}  // namespace

bool AnswerInformationOptions(int argc, char* argv[], std::FILE* out) {
    // Scans every argument after the program name, and the first match decides; for example,
    // "--help --version" prints only the help.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            PrintVersion(out);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintHelp(out);
            return true;
        }
    }
    // Nothing was answered, also when argc is 1.
    return false;
}

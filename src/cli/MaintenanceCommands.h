#pragma once

struct CliContext;

// The maintenance commands of folionest-cli.
class MaintenanceCommands {
public:
    // backup DIR: writes the backup archive FLN_BkFile.zip into DIR, made with its parents when
    // missing (as the program makes its automatic backup folder). It only reads the collection,
    // so it may run beside the program. Prints the archive's path.
    static int Backup(CliContext& context);

    // compact: rewrites the collection file compactly; prints its size before and after.
    static int Compact(CliContext& context);

    // restore ARCHIVE: checks the collection in a backup archive, keeps the current collection
    // (whatever its state) as data.fnd.before-restore and puts the restored one in its place,
    // under the collection's lock. Prints what it did.
    static int Restore(CliContext& context);
};

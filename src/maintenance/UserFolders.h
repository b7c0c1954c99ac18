#pragma once

class AppPaths;

// The first start of a program that does not come with a collection (installed, or given a
// folder of its own) makes the settings folder, and the data folder with an empty collection.
// Whatever exists is kept as it is: a newer build opens what an older one left.
void PrepareUserFolders(const AppPaths& paths);

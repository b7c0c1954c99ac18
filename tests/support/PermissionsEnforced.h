#pragma once

// While it lives, file permissions bind the calling thread, and the threads it starts, even when
// the test runs as root: the capabilities that let root read and search any folder and write
// any file are dropped from the thread's effective set, and raised again at the end. A folder
// made unreadable (mode 000) is then unreadable to the code under test, as for any user.
class PermissionsEnforced {
public:
    PermissionsEnforced();
    ~PermissionsEnforced();
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

    // False when root's capabilities could not be dropped: the test has nothing to show then.
    bool holds() const { return m_holds; }

private:
    bool m_holds = true;
    bool m_dropped = false;
};
